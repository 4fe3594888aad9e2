#pragma once
// A table of experiment results kept in memory and written whole, as a comma-separated file
// below the desktop folder: a header of column names, then one line per filled row. Every
// field, header included, is followed by ", ".
#include <span>
#include <string>
#include <vector>

class dataSaver {
public:
    /// Rows a table holds at most.
    static constexpr int maxRows = 50000;

    /// An empty table of `attributes.size()` columns named `filename` (below the desktop
    /// folder, without ".csv"; '\' joins folder parts).
    dataSaver(std::string filename, std::vector<std::string> attributes);

    /// Copies `valLine` into row `counter` (columns past its end stay 0) and moves `counter`
    /// on. Refused (false, nothing changes) when the table is full or `valLine` has more
    /// values than the table has columns.
    bool addLine(std::span<const float> valLine);
    bool full() const { return counter >= maxRows; }
    /// The value in a filled row; 0 outside the filled part.
    float value(int row, int column) const;
    int columns() const { return static_cast<int>(attributes.size()); }

    /// The whole file text: the header, then rows 0 .. counter - 1.
    std::string text() const;
    /// Replaces the file with the header and every row filled so far (the table is kept, so
    /// a later save writes them all again). Missing folders are made. False with `error` for a
    /// name that leaves the desktop folder or a failed write; `writtenPath` gets the path.
    bool saveOnFile(const std::string& desktop, std::string* error = nullptr,
                    std::string* writtenPath = nullptr) const;

    /// The column names.
    std::vector<std::string> attributes;
    std::string filename;
    /// Rows filled.
    int counter = 0;

private:
    // Only the filled rows are stored (row-major); the table's capacity is maxRows all the same.
    std::vector<float> m_values;
};
