/*
 * Replaces files in one step, reads them whole, and does the work around that: finding the file
 * behind a link, clearing leftover temporary files and moving a file aside. Failures come back as
 * false or nullopt, with a text if the caller gave an error pointer; the cleanup just counts what
 * it removed. writeFileAtomically and removeStaleTemporaryFiles share one naming pattern for
 * temporary files, so a change to it must be made in both.
 */
#include "platform/core/files.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
// Both flags work once: the call that finds its flag set clears it and fails.
bool g_failNextRename = false;
bool g_failNextMoveAside = false;

void setError(std::string* error, std::string text) {
    if (error != nullptr)
        *error = std::move(text);
}

// Reads errno, so it must run before any other system call that could overwrite it.
std::string errnoText(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// write() may take fewer bytes than it was given: if it takes 4 of 10, the pointer moves on by 4
// and the loop tries the other 6. An interrupted call wrote nothing and is repeated.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

namespace testhooks {
void failNextAtomicRename(bool fail) {
    g_failNextRename = fail;
}
void failNextMoveAside(bool fail) {
    g_failNextMoveAside = fail;
}
} // namespace testhooks

// The order matters. The content goes to a temporary file and is flushed before the rename, so
// that the final name does not come to point at data still waiting to be written. Until the
// rename, the old file is untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error) {
    // The temporary file must share the target's folder, because rename() cannot move a file
    // between file systems.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // For "dir/save.dat" the template is "dir/.save.dat.tmp-XXXXXX". mkstemp writes its six
    // characters over the X's in tmpl itself, so the real name is known only after the call.
    std::string hidden = path.filename().string();
    hidden.insert(hidden.begin(), '.');
    hidden += ".tmp-XXXXXX";
    std::string tmpl = (folder / hidden).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        setError(error, errnoText("cannot create a temporary file in", folder));
        return false;
    }
    const std::filesystem::path tmp = tmpl;
    // Callers build the text before this runs, since unlink() could change errno.
    auto fail = [&](std::string text) {
        ::unlink(tmp.c_str());
        setError(error, std::move(text));
        return false;
    };
    if (!writeAll(fd, bytes.data(), bytes.size())) {
        // Taken before close(), which could overwrite errno.
        const std::string text = errnoText("cannot write", tmp);
        ::close(fd);
        return fail(text);
    }
    ::fchmod(fd, 0644);
    if (::fsync(fd) != 0) {
        const std::string text = errnoText("cannot flush", tmp);
        ::close(fd);
        return fail(text);
    }
    if (::close(fd) != 0)
        return fail(errnoText("cannot close", tmp));
    if (g_failNextRename) {
        g_failNextRename = false;
        // Leave the temporary file behind, as a crash would.
        setError(error, "simulated failure before replacing " + path.string());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return fail(errnoText("cannot replace", path));
    // The rename is a change to the folder, so the folder is flushed too. The result does not
    // depend on this step, as the new content is already in place under its name.
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return true;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view text, std::string* error) {
    return writeFileAtomically(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        error);
}

// An empty file gives an empty vector, which differs from the nullopt of a failure. The size is
// checked against maxBytes before memory is allocated for it.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path, std::string* error,
                                                       std::uintmax_t maxBytes) {
    std::error_code ec;
    // Opening a FIFO could block, so other kinds of file are turned away first. A missing path
    // passes this test and is reported by file_size below.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        setError(error, "cannot read " + path.string() + ": it is not a regular file");
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        setError(error, "cannot read " + path.string() + ": " + ec.message());
        return std::nullopt;
    }
    if (size > maxBytes) {
        setError(error, "cannot read " + path.string() + ": " + std::to_string(size) +
                            " bytes is more than the " + std::to_string(maxBytes) + " allowed");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, errnoText("cannot open", path));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Fewer bytes than file_size promised means that the file shrank in between.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        setError(error, "cannot read " + path.string() + ": the file changed while it was read");
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> readFileText(const std::filesystem::path& path, std::string* error,
                                        std::uintmax_t maxBytes) {
    auto bytes = readFileBytes(path, error, maxBytes);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

namespace {

const char* fileKindText(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::directory:
        return "a folder";
    case std::filesystem::file_type::fifo:
        return "a FIFO";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return "a device";
    case std::filesystem::file_type::socket:
        return "a socket";
    case std::filesystem::file_type::symlink:
        return "a symbolic link";
    default:
        return "not a regular file";
    }
}

} // namespace

// Finds the path that a write should replace. Renaming onto a symbolic link would replace the link
// and not its target, so links are followed by hand here. A path that does not exist yet is a
// valid answer, even at the end of a link.
std::optional<std::filesystem::path> replaceableFile(const std::filesystem::path& path, bool followLinks,
                                                     std::string* error) {
    namespace fs = std::filesystem;
    fs::path at = path;
    // As many hops as the system allows before it reports a loop.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(at, ec);
        // Tested before ec, because a missing file can set ec too.
        if (status.type() == fs::file_type::not_found)
            return at;
        if (ec) {
            setError(error, "cannot write " + path.string() + ": " + ec.message());
            return std::nullopt;
        }
        if (status.type() == fs::file_type::regular)
            return at;
        if (status.type() != fs::file_type::symlink || !followLinks) {
            // After at least one hop the message names both the path asked for and the place it
            // led to.
            const std::string what = at == path ? path.string() : path.string() + " leads to " + at.string();
            setError(error,
                     "cannot write " + what + ": it is " + fileKindText(status.type()) +
                         ", not a regular file" +
                         (status.type() == fs::file_type::symlink ? " (name the file it points to)" : ""));
            return std::nullopt;
        }
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) {
            setError(error, "cannot follow the link " + at.string() + ": " + ec.message());
            return std::nullopt;
        }
        // A relative target counts from the link's own folder: "a/link" holding "../b/file" leads
        // to "a/../b/file".
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    setError(error, "cannot write " + path.string() + ": its symbolic links loop");
    return std::nullopt;
}

// Clears what interrupted writes to `path` left behind. The minimum age spares the temporary file
// of a write that may still be running. For "save.dat", ".save.dat.tmp-a1B2c3" matches and
// ".save.dat.tmp-a1" does not.
int removeStaleTemporaryFiles(const std::filesystem::path& path, std::chrono::seconds minimumAge) {
    namespace fs = std::filesystem;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = "." + path.filename().string() + ".tmp-";
    const auto isSuffix = [](std::string_view text) {
        // mkstemp's six letters and digits.
        if (text.size() != 6)
            return false;
        for (const char c : text)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                return false;
        return true;
    };
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || !isSuffix(std::string_view(name).substr(prefix.size())))
            continue;
        // Kept apart from ec, which ends the loop: an entry that cannot be examined is skipped and
        // the scan goes on.
        std::error_code entryError;
        // is_regular_file looks through links, so links need a test of their own.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError))
            continue;
        const auto written = it->last_write_time(entryError);
        if (entryError || now - written < minimumAge)
            continue;
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

// Gives the file the first free numbered name: if "save.dat.damaged-1" is taken, it becomes
// "save.dat.damaged-2". Linking the new name before unlinking the old one means the content has a
// name throughout.
std::optional<std::filesystem::path> moveFileAside(const std::filesystem::path& path, std::string* error) {
    if (g_failNextMoveAside) {
        g_failNextMoveAside = false;
        setError(error, "simulated failure to move " + path.string() + " aside");
        return std::nullopt;
    }
    for (int n = 1; n < 100000; ++n) {
        std::filesystem::path target = path;
        target += ".damaged-" + std::to_string(n);
        // link() fails if the target exists, so an earlier copy is never replaced.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        // Only a taken name moves the loop on to the next number; any other error is settled here.
        if (errno != EEXIST) {
            // Folders without hard links: fall back to a rename onto a name that is free.
            std::error_code ec;
            // rename() would silently replace an existing target, hence the check first.
            if (!std::filesystem::exists(target, ec) && ::rename(path.c_str(), target.c_str()) == 0)
                return target;
            setError(error, errnoText("cannot move aside", path));
            return std::nullopt;
        }
    }
    setError(error, "cannot move aside " + path.string() + ": no free name");
    return std::nullopt;
}

} // namespace engine
