/*
 * Writes a file through a temporary one that replaces the target by rename. The order is open, any
 * number of writes, then commit or discard; the destructor discards what was not committed. A
 * non-empty m_temporary means there is a file to remove, and m_failed carries a write error
 * forward to commit.
 */
#include "atomic_output.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "sim/quoted_text.h"

AtomicOutput::~AtomicOutput() {
    discard();
}

bool AtomicOutput::open(const std::filesystem::path& target, std::string* error) {
    discard();
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string tmpl = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp fills in the X's in place and creates the file for its owner only, hence the wider
    // mode set below.
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        *error = "cannot create a temporary file beside " + quotedForMessage(target.string()) + ": " +
                 std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    m_file = ::fdopen(fd, "wb");
    if (m_file == nullptr) {
        *error = std::string("cannot write: ") + std::strerror(errno);
        ::close(fd);
        ::unlink(tmpl.c_str());
        return false;
    }
    m_target = target;
    m_temporary = tmpl;
    m_failed = false;
    return true;
}

void AtomicOutput::write(std::string_view text) {
    if (m_file != nullptr && !m_failed && std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        m_failed = true;
}

bool AtomicOutput::commit(std::string* error) {
    if (m_file == nullptr) {
        *error = "nothing to write";
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the target
    // incomplete.
    const bool written = !m_failed && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    // Saved because fclose may change errno.
    const int writeErrno = errno;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!written || !closed || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        *error = "cannot write " + quotedForMessage(m_target.string()) + ": " +
                 std::strerror(written && closed ? errno : writeErrno);
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    return true;
}

void AtomicOutput::discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}
