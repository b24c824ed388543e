/*
 * Reads a whole regular file into a string under a size bound and reports the outcome in the
 * returned FileRead. The path is checked by stat before it is opened, and the open descriptor is
 * checked again by fstat, because the name may lead elsewhere by then. Blocks are appended to the
 * output until end of file, and a failure on the way clears it. A process-wide hook can make the
 * open or read step fail with a chosen errno.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace engine {

namespace {

std::function<int(std::string_view, const std::string&)> g_fault;

int Fault(std::string_view step, const std::string& path) { return g_fault ? g_fault(step, path) : 0; }

FileRead Refuse(const std::string& path, const std::string& why, int err = 0) {
    FileRead r;
    r.status = FileRead::Status::Unreadable;
    r.err = err;
    r.error = path + ": " + why;
    return r;
}

// The caller hands in errno as a value, so the string building here cannot change the code that is
// reported.
FileRead Errno(const std::string& path, const char* what, int err) {
    return Refuse(path, std::string(what) + ": " + std::strerror(err), err);
}

// Closes the descriptor on each way out of the reader; -1 means there is nothing to close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

void SetFileReadFault(std::function<int(std::string_view, const std::string&)> hook) { g_fault = std::move(hook); }

FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out) {
    out.clear();
    // A device is not even opened: opening some has effects of its own.
    struct stat pre {};
    // A failing stat is not reported here: the open below then yields the errno that tells Missing
    // from Unreadable.
    if (::stat(path.c_str(), &pre) == 0 && !S_ISREG(pre.st_mode)) return Refuse(path, "not a regular file");
    Fd f;
    if (int e = Fault("open", path)) {
        errno = e;
    } else {
        // Non-blocking: opening a FIFO with no writer would otherwise wait for one.
        f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }
    if (f.fd < 0) {
        int e = errno;
        if (e == ENOENT || e == ENOTDIR) return FileRead{FileRead::Status::Missing, {}, e};
        return Errno(path, "cannot open", e);
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return Errno(path, "cannot examine", errno);
    if (!S_ISREG(st.st_mode)) return Refuse(path, "not a regular file");
    if (uint64_t(st.st_size) > maxBytes)
        return Refuse(path, "too large (" + std::to_string(st.st_size) + " bytes, at most " +
                                std::to_string(maxBytes) + ")");
    try {
        // Only a hint to save regrowth; the loop reads to end of file whatever size was seen.
        out.reserve(size_t(st.st_size));
        char buf[65536];
        for (;;) {
            ssize_t n;
            if (int e = Fault("read", path)) {
                errno = e;
                n = -1;
            } else {
                n = ::read(f.fd, buf, sizeof buf);
            }
            if (n == 0) break;
            if (n < 0) {
                // A signal interrupted the read before it gave data, so what is already held stays
                // valid.
                if (errno == EINTR) continue;
                int e = errno;
                out.clear();
                return Errno(path, "cannot read", e);
            }
            // A file that grows while it is read is held to the same bound.
            if (out.size() + size_t(n) > maxBytes) {
                // With a bound of 100 and 90 bytes held, a block of 20 would make 110 and is
                // refused before it is appended.
                out.clear();
                return Refuse(path, "grew past " + std::to_string(maxBytes) + " bytes while read");
            }
            out.append(buf, size_t(n));
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        // Clearing alone may keep the capacity; this asks for the memory back before the message
        // is built.
        out.shrink_to_fit();
        return Refuse(path, std::string("cannot read: ") + std::strerror(ENOMEM), ENOMEM);
    }
    return FileRead{};
}

}  // namespace engine
