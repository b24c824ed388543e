/*
 * Reads and writes whole files in the data folder, and checks at set-up that the folder can be
 * used. An unset folder gives an error instead of a path relative to the working directory. Writes
 * pass through WriteFileIn, which fills a temporary file beside the target, flushes it and renames
 * it into place, so a reader finds the old content or the new but not a half-written mix. Failures
 * come back as a status or text, with the temporary file removed.
 */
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

// Reads errno, so it must be called before close or unlink, which may overwrite it.
std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// write may accept less than it is given: if 4 of 10 bytes go out, the next round sends 6 from
// offset 4. A call interrupted by a signal is repeated; on false, errno still holds the cause.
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

engine::FileRead FileMgr::Read(const std::string& filename, std::vector<uint8_t>& out) {
    // Cleared first, so a failed read leaves `out` empty and not with old content.
    out.clear();
    if (GlobalConfig::FilePath.empty()) {
        engine::FileRead r;
        // Unreadable rather than missing, so that ReadFile logs it.
        r.status = engine::FileRead::Status::Unreadable;
        r.error = "the data folder is not set";
        return r;
    }
    std::string bytes;
    engine::FileRead r = engine::ReadRegularFile(FullPath(filename), engine::kMaxTableBytes, bytes);
    if (r.ok()) out.assign(bytes.begin(), bytes.end());
    return r;
}

std::optional<std::vector<uint8_t>> FileMgr::ReadFile(const std::string& filename) {
    if (!GlobalConfig::FilePath.empty()) engine::Debug::Log(FullPath(filename));
    std::vector<uint8_t> out;
    engine::FileRead r = Read(filename, out);
    if (r.ok()) return out;
    // A file that does not exist is an ordinary answer and stays out of the error log; the caller
    // gets nullopt either way.
    if (!r.missing()) engine::Debug::Log("发生错误: " + r.error);
    return std::nullopt;
}

bool FileMgr::WriteFile(const std::string& filename, std::span<const uint8_t> data, std::string* error) {
    return WriteFileIn(GlobalConfig::FilePath, filename, data, error);
}

bool FileMgr::WriteFileIn(const std::string& folder, const std::string& filename, std::span<const uint8_t> data,
                          std::string* error) {
    // Two writers of the same file would share one ".tmp" name, so writes are taken one at a time.
    std::lock_guard<std::mutex> lock(g_writeLock);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (folder.empty()) return fail("the data folder is not set");
    std::string path = (fs::path(folder) / filename).string();
    // In the same folder as the target, because rename replaces a file atomically only within one
    // file system.
    std::string tmp = path + ".tmp";
    // O_TRUNC discards what an interrupted earlier write may have left under this name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText("cannot create", tmp));
    if (!WriteAll(fd, data)) {
        std::string why = ErrnoText("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on incomplete content.
    if (::fsync(fd) != 0) {
        std::string why = ErrnoText("cannot flush", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    // close can still report a write error, and at this point the old file is untouched.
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
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to flush the folder is not reported, since the new file is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool FileMgr::PrepareFolder(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const std::string& folder = GlobalConfig::FilePath;
    if (folder.empty()) return fail("the data folder is not set");
    std::error_code ec;
    // A folder that already exists is no error here, so this can run at each start.
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot create " + folder + ": " + ec.message());
    if (!fs::is_directory(folder, ec)) return fail(folder + " is not a folder");
    // Permissions alone do not tell (root ignores them, a read-only disk does not): make a file.
    std::string probe = (fs::path(folder) / ".write-check").string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText("cannot create a file in", folder));
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
