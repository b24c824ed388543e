/*
 * Picks a path for the log file, empties the file and then appends the engine's messages through a
 * registered listener. GetLogPath has to run before CreateLogFile; an empty path switches the
 * whole mirror off. The thread that calls CreateLogFile becomes the one whose messages are kept.
 * Each message opens the file, is formatted, written and closed again, so no descriptor stays open
 * between messages.
 */
#include "framework/core/LoggerWriter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

LoggerWriter& LoggerWriter::instance() {
    static LoggerWriter* w = new LoggerWriter();  // the log listener outlives every scene
    return *w;
}

// Only stores the path and touches no file. On other platforms the path is cleared, which makes
// CreateLogFile and OnLogMessage return early.
const std::string& LoggerWriter::GetLogPath(const std::string& name) {
    using engine::Application;
    switch (Application::platform()) {
        case 8:
        case 11:  // phones
            m_logPath = fmt::format("{0}/{1}.txt", Application::persistentDataPath(), name);
            break;
        case 2:  // desktop player: beside the game's data folder
            m_logPath = fmt::format("{0}/../{1}.txt", Application::dataPath(), name);
            break;
        case 7:  // desktop editor
            m_logPath = fmt::format("{0}/../{1}.txt", Application::persistentDataPath(), name);
            break;
        default:
            m_logPath.clear();
            break;
    }
    return m_logPath;
}

void LoggerWriter::CreateLogFile() {
    if (m_logPath.empty()) return;
    std::error_code ec;
    // The error-code forms do not throw; if the old file cannot be removed, opening with
    // truncation below still decides the outcome.
    if (fs::exists(m_logPath, ec)) fs::remove(m_logPath, ec);
    {
        std::ofstream f(m_logPath, std::ios::binary | std::ios::trunc);
        if (!f) {
            // The game runs on without a log file.
            std::string path = m_logPath;
            // Cleared before the error is logged: a listener from an earlier call would otherwise
            // try to write that error to the file.
            m_logPath.clear();
            engine::Debug::LogError("cannot create the log file " + path);
            return;
        }
    }
    // Set before the listener is added, since OnLogMessage drops messages from any other thread.
    mainThread_ = std::this_thread::get_id();
    // The kept id stops a second call from registering again, which would write each message
    // twice.
    if (!listener_) {
        listener_ = engine::Application::AddLogListener(
            [this](const std::string& text, const std::string& stack, engine::LogType type) {
                OnLogMessage(text, stack, type);
            });
    }
}

const char* LoggerWriter::TypeName(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
            return "Error";
        case engine::LogType::Assert:
            return "Assert";
        case engine::LogType::Warning:
            return "Warning";
        case engine::LogType::Log:
            return "Log";
        case engine::LogType::Exception:
            return "Exception";
    }
    return "Log";
}

// Plain messages leave out the stack. Errors, asserts and exceptions use the stack they came with,
// or the current one when it is empty. A warning gives an empty text, so the write loop has
// nothing to do.
std::string LoggerWriter::FormatEntry(const std::string& text, const std::string& stack,
                                      engine::LogType type) {
    switch (type) {
        case engine::LogType::Log:
            return fmt::format("{0}：{1}\n", TypeName(type), text);
        case engine::LogType::Error:
        case engine::LogType::Assert:
        case engine::LogType::Exception:
            if (stack.empty()) return fmt::format("{0}：{1}\n{2}\n", TypeName(type), text, CurrentStack());
            return fmt::format("{0}：{1}\n{2}", TypeName(type), text, stack);
        case engine::LogType::Warning:
            break;
    }
    return {};
}

std::string LoggerWriter::CurrentStack() {
    void* frames[48];
    int n = backtrace(frames, 48);
    // One allocated block holds all the names, so a single free releases it. It is null when
    // memory runs out, and the raw addresses are printed instead.
    char** syms = backtrace_symbols(frames, n);
    std::string out;
    // Frame 0 is this function.
    for (int i = 1; i < n; ++i) {
        std::string line = syms ? syms[i] : fmt::format("{}", frames[i]);
        // "binary(mangled+0x12) [0x...]": show the readable name where there is one.
        size_t open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
        // In "game(_Z3foov+0x12)" the part between "(" and "+" becomes "foo()", giving
        // "game(foo()+0x12)". An empty name, as in "game(+0x12)", is skipped, and a name that
        // cannot be demangled stays as it is.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
            if (status == 0 && readable) line = line.substr(0, open + 1) + readable + line.substr(plus);
            std::free(readable);
        }
        if (!out.empty()) out += '\n';
        out += line;
    }
    std::free(syms);
    return out;
}

void LoggerWriter::OnLogMessage(const std::string& text, const std::string& stack, engine::LogType type) {
    // Other threads' messages are not mirrored; the file belongs to the main thread.
    if (std::this_thread::get_id() != mainThread_.load()) return;
    // `writing_` is a plain bool, so it is read only after the thread test above. It drops
    // messages logged while an entry is being written, which would otherwise recurse.
    if (m_logPath.empty() || writing_) return;
    writing_ = true;
    // Resets the flag on each way out, including an exception; left set, it would silence the log
    // for good.
    struct Done {
        bool& w;
        ~Done() { w = false; }
    } done{writing_};

    std::error_code ec;
    int fd = -1;
    // A failed check also gives false, so a path that cannot be examined counts as missing.
    bool missing = !fs::exists(m_logPath, ec);
    if (!missing) {
        // No O_CREAT: a file deleted since the check is not made again behind our back.
        fd = ::open(m_logPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) missing = true;
    }
    if (missing) {
        // Deleted meanwhile: the entry is lost, and this error must not come back here.
        engine::Debug::LogError(fmt::format("not Exists File = {0} ！", m_logPath));
        return;
    }
    // Other open failures, such as a denied permission, drop the entry without a message.
    if (fd < 0) return;
    std::string entry = FormatEntry(text, stack, type);
    const char* p = entry.data();
    size_t left = entry.size();
    // A write may take only part of the entry or be interrupted by a signal, so it goes on from
    // where it stopped. Any other error gives up the remainder.
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            break;
        }
        p += w;
        left -= size_t(w);
    }
    ::close(fd);
}
