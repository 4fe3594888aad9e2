#pragma once
// A file written as a stream and put in place only when complete: the text goes to a hidden
// temporary file beside the target (".<name>.tmp-XXXXXX", as the save file's writer names
// them), which is flushed to disk and renamed over the target at commit. Until then the old
// file, if any, is untouched; a run that fails or is interrupted removes the temporary file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

class AtomicOutput {
public:
    AtomicOutput() = default;
    ~AtomicOutput();
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    /// Creates the temporary file for `target`; false with `error` when it cannot.
    bool open(const std::filesystem::path& target, std::string* error);
    bool isOpen() const { return m_file != nullptr; }
    void write(std::string_view text);
    /// Flushes, syncs and renames over the target; false with `error` (the temporary file is
    /// removed, the target untouched) when any of it fails, a write included.
    bool commit(std::string* error);
    /// Removes the temporary file; the target stays as it was.
    void discard();

private:
    std::FILE* m_file = nullptr;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    bool m_failed = false;
};
