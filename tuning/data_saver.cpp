/*
 * Gathers rows of floats in one flat array and turns them into comma-separated text that replaces
 * the target file as a whole. addLine appends, text formats what is there, and saveOnFile resolves
 * the path, makes the folder and writes, stopping at the first step that fails.
 */
#include "tuning/data_saver.h"

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/math.h"
#include "tuning/experiment_path.h"

dataSaver::dataSaver(std::string name, std::vector<std::string> columnNames)
    : attributes(std::move(columnNames)), filename(std::move(name)) {}

bool dataSaver::addLine(std::span<const float> valLine) {
    if (full() || valLine.size() > attributes.size())
        return false;
    const std::size_t first = m_values.size();
    // Growing by a full row of zeros pads short input and keeps the layout regular: with 3
    // columns, row 2 column 1 is at index 7.
    m_values.resize(first + attributes.size(), 0.0f);
    for (std::size_t c = 0; c < valLine.size(); ++c)
        m_values[first + c] = valLine[c];
    ++counter;
    return true;
}

float dataSaver::value(int row, int column) const {
    if (row < 0 || row >= counter || column < 0 || column >= columns())
        return 0.0f;
    return m_values[static_cast<std::size_t>(row) * attributes.size() + static_cast<std::size_t>(column)];
}

std::string dataSaver::text() const {
    std::string out;
    for (const std::string& a : attributes) {
        out += a;
        out += ", ";
    }
    out += '\n';
    const std::size_t n = attributes.size();
    for (int r = 0; r < counter; ++r) {
        for (std::size_t c = 0; c < n; ++c) {
            out += engine::formatFloat(m_values[static_cast<std::size_t>(r) * n + c]);
            out += ", ";
        }
        out += '\n';
    }
    return out;
}

bool dataSaver::saveOnFile(const std::string& desktop, std::string* error, std::string* writtenPath) const {
    const auto path = experimentFilePath(desktop, filename, error);
    if (!path)
        return false;
    // Set before the folder is made and the file written, so it is filled even when those fail;
    // only the return value tells of success.
    if (writtenPath != nullptr)
        *writtenPath = path->string();
    if (!engine::ensureFolder(path->parent_path().string(), error))
        return false;
    return engine::writeFileAtomically(*path, std::string_view(text()), error);
}
