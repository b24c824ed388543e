#include "framework/core/FileMgr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/Application.h"
#include "framework/core/GlobalConfig.h"

namespace fs = std::filesystem;

namespace {

// Constant-initialised, so it outlives every thread that may still be writing at exit.
std::mutex g_writeLock;

std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::span<const uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

std::string FileMgr::FullPath(const std::string& filename) {
    return (fs::path(GlobalConfig::FilePath) / filename).string();
}

std::optional<std::vector<uint8_t>> FileMgr::ReadFile(const std::string& filename) {
    if (GlobalConfig::FilePath.empty()) {
        engine::Debug::Log("发生错误: the data folder is not set");
        return std::nullopt;
    }
    std::string path = FullPath(filename);
    engine::Debug::Log(path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) engine::Debug::Log("发生错误: " + ErrnoText("cannot open", path));
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) out.reserve(size_t(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            engine::Debug::Log("发生错误: " + ErrnoText("cannot read", path));
            ::close(fd);
            return std::nullopt;
        }
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

bool FileMgr::WriteFile(const std::string& filename, std::span<const uint8_t> data, std::string* error) {
    std::lock_guard<std::mutex> lock(g_writeLock);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (GlobalConfig::FilePath.empty()) return fail("the data folder is not set");
    std::string path = FullPath(filename);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText("cannot create", tmp));
    if (!WriteAll(fd, data)) {
        std::string why = ErrnoText("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    if (::fsync(fd) != 0) {
        std::string why = ErrnoText("cannot flush", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    if (::close(fd) != 0) {
        std::string why = ErrnoText("cannot close", tmp);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = ErrnoText("cannot replace", path);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    // The rename itself reaches the disk with the folder.
    int dir = ::open(GlobalConfig::FilePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
