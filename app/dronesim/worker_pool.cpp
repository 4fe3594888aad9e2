/*
 * Spreads numbered pieces of work over forked processes and gathers their one-line answers by
 * number. The parent fills one pipe with all the piece numbers before forking; the workers draw
 * from it until it is empty and send their answers through a second pipe. Closing the unused pipe
 * ends is what ends both loops, so the order of closing and forking matters. When pipes or
 * processes can't be had, the same work runs in the calling process.
 */
#include "worker_pool.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // A write may be cut short or interrupted by a signal, so the loop goes on with what is
        // left.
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

// The next piece, or -1 when the pipe is empty and closed. Every piece is written as one
// 4-byte number, and reads of a pipe take whole writes of that size.
int nextPiece(int fd) {
    std::int32_t piece = -1;
    for (;;) {
        const ssize_t n = ::read(fd, &piece, sizeof piece);
        if (n == static_cast<ssize_t>(sizeof piece))
            return piece;
        if (n < 0 && errno == EINTR)
            continue;
        return -1;
    }
}

} // namespace

// The affinity mask comes first because a process may be confined to fewer cores than the machine
// has. The count of online processors is the fallback, and 1 the last resort.
int availableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

std::vector<std::string> runInWorkers(int count, int jobs, const std::function<std::string(int)>& work,
                                      const std::function<void(int)>& done) {
    std::vector<std::string> answers(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count <= 0)
        return answers;
    if (jobs > count)
        jobs = count;
    // The whole list goes into the pipe before any worker starts; it must fit.
    constexpr int kMostPieces = 16000;
    // 16000 numbers of 4 bytes are 64000 bytes, just under the 65536 a Linux pipe holds by
    // default. Nobody reads yet while the list is written, so a longer one would block forever.
    if (jobs <= 1 || count > kMostPieces) {
        for (int k = 0; k < count; ++k) {
            answers[static_cast<std::size_t>(k)] = work(k);
            if (done)
                done(k + 1);
        }
        return answers;
    }

    int pieces[2];
    int results[2];
    if (::pipe(pieces) != 0)
        return runInWorkers(count, 1, work, done);
    if (::pipe(results) != 0) {
        ::close(pieces[0]);
        ::close(pieces[1]);
        return runInWorkers(count, 1, work, done);
    }
    for (std::int32_t k = 0; k < count; ++k)
        writeAll(pieces[1], reinterpret_cast<const char*>(&k), sizeof k);
    ::close(pieces[1]);
    // Text still buffered at the fork would be copied into every worker and printed again by each.
    std::fflush(nullptr);

    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(results[0]);
            for (int piece = nextPiece(pieces[0]); piece >= 0; piece = nextPiece(pieces[0])) {
                // Piece 12 with the answer "ok" travels as "12 ok". An oversized answer is cut to
                // the number alone, which the parent stores as empty.
                std::string line = std::to_string(piece) + " " + work(piece) + "\n";
                // One write per answer, under the size the system writes to a pipe at once.
                if (line.size() > 4000)
                    line = std::to_string(piece) + "\n";
                if (!writeAll(results[1], line.data(), line.size()))
                    break;
            }
            // _exit skips the usual flushing and the exit handlers inherited from the parent, so
            // output is flushed by hand.
            std::fflush(nullptr);
            ::_exit(0);
        }
        if (pid > 0)
            workers.push_back(pid);
    }
    ::close(pieces[0]);
    ::close(results[1]);
    if (workers.empty()) {
        ::close(results[0]);
        return runInWorkers(count, 1, work, done);
    }

    std::string pending;
    char buffer[8192];
    int answered = 0;
    for (;;) {
        const ssize_t n = ::read(results[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        // A read may end in the middle of a line; the rest stays in pending until its newline
        // arrives.
        for (std::size_t nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            const std::size_t space = line.find(' ');
            const int piece = std::atoi(line.substr(0, space).c_str());
            if (piece >= 0 && piece < count) {
                answers[static_cast<std::size_t>(piece)] =
                    space == std::string::npos ? "" : line.substr(space + 1);
                if (done)
                    done(++answered);
            }
        }
    }
    ::close(results[0]);
    // Collects each worker's exit status, so that no zombie processes remain.
    for (const pid_t pid : workers) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return answers;
}
