#pragma once
// Files of the persistent data folder (GlobalConfig::FilePath, set at start-up).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class FileMgr {
public:
    // The data folder joined with the file name.
    static std::string FullPath(const std::string& filename);

    // The whole file, or nothing when it does not exist or cannot be read ("发生错误: " then).
    // Logs the full path first. Main thread only (it logs).
    static std::optional<std::vector<uint8_t>> ReadFile(const std::string& filename);

    // Replaces the file as a whole: the bytes go to "<name>.tmp" in the same folder, are
    // flushed to the disk and renamed over the file, so an interrupted write leaves the old
    // file or the new one, never a part. Writes of this process never overlap. Logs nothing;
    // false, with the reason in `error`, when the file was not replaced. Safe on any thread.
    static bool WriteFile(const std::string& filename, std::span<const uint8_t> data,
                          std::string* error = nullptr);
};
