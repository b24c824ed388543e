#pragma once
// Files of the persistent data folder (GlobalConfig::FilePath, set at start-up).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"

class FileMgr {
public:
    // The data folder joined with the file name.
    static std::string FullPath(const std::string& filename);

    // The whole file through the regular-file guard: only a regular file of at most 1 MiB,
    // opened without blocking. Tells a missing file from one that cannot be read now (an I/O
    // or permission error, no descriptors or memory left, not a regular file, too large).
    // Logs nothing; safe on any thread.
    static engine::FileRead Read(const std::string& filename, std::vector<uint8_t>& out);

    // The whole file, or nothing when it does not exist or cannot be read ("发生错误: " then).
    // Logs the full path first. Main thread only (it logs).
    static std::optional<std::vector<uint8_t>> ReadFile(const std::string& filename);

    // Replaces the file as a whole: the bytes go to "<name>.tmp" in the same folder, are
    // flushed to the disk and renamed over the file, so an interrupted write leaves the old
    // file or the new one, never a part. Writes of this process never overlap. Logs nothing;
    // false, with the reason in `error`, when the file was not replaced. Safe on any thread.
    static bool WriteFile(const std::string& filename, std::span<const uint8_t> data,
                          std::string* error = nullptr);
    // The same in a given folder (a save thread keeps the folder its save was asked for in).
    static bool WriteFileIn(const std::string& folder, const std::string& filename,
                            std::span<const uint8_t> data, std::string* error = nullptr);

    // Makes the data folder when it is missing and checks that a file can be made in it;
    // false with the reason otherwise.
    static bool PrepareFolder(std::string* error = nullptr);
};
