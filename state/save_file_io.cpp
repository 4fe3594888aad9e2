/*
 * Swaps a whole file on disk for new contents in one step, and loads a whole file into memory
 * under a size limit, with plain POSIX calls. A replacement is built under a temporary name in the
 * target's own folder, because rename works only within one file system, and its steps must keep
 * their order: write, flush, close, rename, flush the folder. Both functions report trouble as
 * false plus a message, and the errno for that message is read before a cleanup call can overwrite
 * it.
 */
#include "state/save_file_io.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace save {

namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// The folder is needed for the flush after a rename: "saves/a.dat" gives "saves", "a.dat" gives
// "." and "/a.dat" gives "/", where cutting at the slash would leave an empty name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// A write may take only part of the bytes, so each round goes on from where the last one stopped.
// On false, errno still holds the cause for the caller; an empty span succeeds without a call.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    // O_EXCL with a fresh name, rather than mkstemp, so that the new file gets the usual
    // permissions (0666 less the umask) and not mkstemp's 0600.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The process id keeps two processes apart and the atomic counter keeps the threads of one
        // process apart. A name already taken (EEXIST) just moves on to the next number.
        temporary = fmt::format("{}.tmp.{}.{}", path, ::getpid(), counter.fetch_add(1));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            error = fmt::format("cannot create {}: {}", temporary, ErrnoText(errno));
            return false;
        }
    }
    if (fd < 0) {
        error = fmt::format("cannot create a temporary file beside {}", path);
        return false;
    }
    // For failures after the temporary file exists and before it has been renamed. The message is
    // built by the caller, so it has used errno before unlink runs.
    auto abandon = [&](std::string message) {
        error = std::move(message);
        ::unlink(temporary.c_str());
        return false;
    };
    if (!WriteAll(fd, bytes)) {
        const int saved = errno;
        ::close(fd);
        return abandon(fmt::format("cannot write {}: {}", temporary, ErrnoText(saved)));
    }
    // Without this flush the new name could reach the disk ahead of the contents, and a power loss
    // could leave an empty or partial file at the path.
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        return abandon(fmt::format("cannot flush {} to disk: {}", temporary, ErrnoText(saved)));
    }
    if (::close(fd) != 0) {
        return abandon(fmt::format("cannot close {}: {}", temporary, ErrnoText(errno)));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return abandon(fmt::format("cannot replace {}: {}", path, ErrnoText(errno)));
    }
    // The rename itself reaches the disk only with the folder's entry.
    const std::string folder = FolderOf(path);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error = fmt::format("{} was replaced but its folder {} cannot be opened to flush it: {}", path,
                            folder, ErrnoText(errno));
        return false;
    }
    const int synced = ::fsync(dir);
    const int syncError = errno;
    ::close(dir);
    // Some file systems cannot flush a folder; the rename has happened all the same.
    if (synced != 0 && syncError != EINVAL && syncError != ENOTSUP) {
        error = fmt::format("{} was replaced but its folder {} cannot be flushed: {}", path, folder,
                            ErrnoText(syncError));
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot open {}: {}", path, ErrnoText(errno));
        return false;
    }
    struct stat info {};
    // Asking the open descriptor, not the path, makes the checks and the reads below concern the
    // same file even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = fmt::format("cannot read {}: {}", path, ErrnoText(errno));
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = fmt::format("{} is not a regular file", path);
        ::close(fd);
        return false;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        error = fmt::format("{} has {} bytes, more than the {} allowed", path, info.st_size, maxBytes);
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = fmt::format("cannot read {}: {}", path, ErrnoText(errno));
            ::close(fd);
            return false;
        }
        if (got == 0) {
            break; // the file shrank while being read
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    // One more byte means the file grew past what was checked.
    std::uint8_t extra = 0;
    ssize_t more = 0;
    // If 100 bytes passed the size check and a 101st can be read now, the buffer is only a prefix
    // of the file and is refused.
    do {
        more = ::read(fd, &extra, 1);
    } while (more < 0 && errno == EINTR);
    ::close(fd);
    if (more > 0) {
        error = fmt::format("{} changed while it was being read", path);
        return false;
    }
    return true;
}

} // namespace save
