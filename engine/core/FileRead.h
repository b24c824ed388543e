#pragma once
// Reading a whole file that the game did not write itself (a save, a table, a picture): only a
// regular file no larger than a bound, opened without blocking, so a FIFO, a device, a link to
// /dev/zero or a huge file is refused instead of hanging or exhausting memory.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct FileRead {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Ok;
    std::string error;  // why an unreadable file was refused: the path and the reason
    int err = 0;        // the errno behind it, 0 for a refusal of the file's kind or size

    bool ok() const { return status == Status::Ok; }
    bool missing() const { return status == Status::Missing; }
};

inline constexpr size_t kMaxTableBytes = size_t(1) << 20;   // saves, lists and tables
inline constexpr size_t kMaxAssetBytes = size_t(64) << 20;  // pictures and sounds

// Replaces `out` by the file's bytes. Missing: the file (or a folder on its path) does not
// exist; Unreadable: anything else that keeps it from being read whole now.
FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out);

// Tests make a step fail: the hook gets "open" or "read" and the path and returns the errno
// to fail with, or 0 to go on. Empty: no faults.
void SetFileReadFault(std::function<int(std::string_view step, const std::string& path)> hook);

}  // namespace engine
