#pragma once
// Mirrors the engine's log into a text file: "Log.txt" in the data folder on phones, next
// to the data folder on the desktop paths, none elsewhere. The file is made empty at every
// start; each message is appended whole and the file closed again. Warnings are left out.
#include <atomic>
#include <string>
#include <thread>

#include "engine/core/Application.h"

class LoggerWriter {
public:
    static LoggerWriter& instance();

    // The log file's full path; "" when this platform keeps no log file.
    std::string m_logPath;

    // Sets (and returns) the path of the log file `name` for the engine's platform code.
    const std::string& GetLogPath(const std::string& name);
    // Deletes an old file, makes an empty one and starts receiving the engine's log.
    void CreateLogFile();

    // One message of the engine's log (the listener). Only main-thread messages are kept.
    void OnLogMessage(const std::string& text, const std::string& stack, engine::LogType type);

    // The entry written for a message, or "" when that kind is not written.
    static std::string FormatEntry(const std::string& text, const std::string& stack, engine::LogType type);
    static const char* TypeName(engine::LogType type);
    static std::string CurrentStack();

private:
    LoggerWriter() = default;
    int listener_ = 0;
    std::atomic<std::thread::id> mainThread_{};
    bool writing_ = false;
};
