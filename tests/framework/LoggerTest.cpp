#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/core/LoggerWriter.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class LoggerTest : public vt_test::FrameworkTest {
protected:
    void TearDown() override {
        Application::set_echoLog(false);
        FrameworkTest::TearDown();
    }
    LoggerWriter& w = LoggerWriter::instance();
};

TEST_F(LoggerTest, PathPerPlatform) {
    fs::path data = dataDir.parent_path() / "app";
    Application::set_dataPath(data.string());
    const std::string persistent = Application::persistentDataPath();
    struct Row {
        int platform;
        std::string path;
    };
    for (const Row& r : {Row{11, persistent + "/Log.txt"}, Row{8, persistent + "/Log.txt"},
                         Row{2, data.string() + "/../Log.txt"}, Row{7, persistent + "/../Log.txt"},
                         Row{0, ""}, Row{13, ""}}) {
        Application::set_platform(r.platform);
        EXPECT_EQ(w.GetLogPath("Log"), r.path) << "platform " << r.platform;
        EXPECT_EQ(w.m_logPath, r.path);
    }
}

TEST_F(LoggerTest, EntriesAndTheirFormats) {
    fs::path file = dataDir / "Log.txt";
    std::ofstream(file) << "last run's lines\n";
    w.GetLogPath("Log");
    w.CreateLogFile();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u) << "recreated empty, nothing written before a message";

    struct Row {
        LogType type;
        std::string text, stack, entry;
    };
    const std::vector<Row> rows = {
        {LogType::Log, "hello", "", "Log：hello\n"},
        {LogType::Log, "with stack", "ignored", "Log：with stack\n"},
        {LogType::Warning, "careful", "at W", ""},
        {LogType::Error, "bad", "at A\nat B\n", "Error：bad\nat A\nat B\n"},
        {LogType::Assert, "assumed", "at C", "Assert：assumed\nat C"},
        {LogType::Exception, "boom", "at D\n", "Exception：boom\nat D\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        size_t before = fs::file_size(file);
        Application::Emit(r.type, r.text, r.stack);
        EXPECT_EQ(vt_test::ReadAll(file).substr(before), r.entry);
    }
    // An error without a stack gets the current call stack, then a newline.
    size_t before = fs::file_size(file);
    Debug::LogError("no stack");
    std::string entry = vt_test::ReadAll(file).substr(before);
    const std::string head = "Error：no stack\n";
    ASSERT_EQ(entry.rfind(head, 0), 0u) << entry;
    EXPECT_GT(entry.size(), head.size() + 1) << "the stack itself";
    EXPECT_EQ(entry.back(), '\n');
    EXPECT_NE(entry[entry.size() - 2], '\n') << "one newline after the stack";

    // Messages of other threads (the save thread) are not mirrored.
    before = fs::file_size(file);
    std::thread([] { Debug::Log("from the save thread"); }).join();
    EXPECT_EQ(fs::file_size(file), before);
}

TEST_F(LoggerTest, DeletedFileDropsTheEntryWithOneError) {
    fs::path file = dataDir / "Log.txt";
    w.GetLogPath("Log");
    w.CreateLogFile();
    Debug::Log("kept");
    fs::remove(file);

    vt_test::LogCapture log;
    Application::set_echoLog(true);
    ::testing::internal::CaptureStderr();
    Debug::Log("lost");
    std::string err = ::testing::internal::GetCapturedStderr();
    Application::set_echoLog(false);

    EXPECT_FALSE(fs::exists(file)) << "the writer does not make the file again";
    const std::string line = "not Exists File = " + file.string() + " ！";
    size_t first = err.find(line);
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find(line, first + 1), std::string::npos) << "one error, no recursion: " << err;
    EXPECT_FALSE(log.Contains("not Exists File")) << "the error does not come back to the listeners";
    EXPECT_TRUE(log.Contains("lost"));
}

TEST_F(LoggerTest, NoFileOnOtherPlatforms) {
    Application::set_platform(13);
    w.GetLogPath("Log");
    w.CreateLogFile();
    Debug::Log("nowhere");
    Debug::LogError("nowhere either");
    EXPECT_TRUE(fs::is_empty(dataDir));
}

// The runner itself: the phone's log starts with the start-up's lines; code 13 keeps none.
TEST_F(LoggerTest, RunnerWritesTheLogOnPhonesOnly) {
    const std::string runner = std::string(VT_BINARY_DIR) + "/volleytank";
    ASSERT_TRUE(fs::exists(runner)) << "build the volleytank target first";
    struct Row {
        int platform;
        bool file;
    };
    for (Row r : {Row{11, true}, Row{13, false}}) {
        SCOPED_TRACE(r.platform);
        fs::path dir = dataDir / ("run" + std::to_string(r.platform));
        std::string cmd = "'" + runner + "' --headless --seconds 2 --platform " + std::to_string(r.platform) +
                          " --data-dir '" + dir.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        fs::path log = dir / "Log.txt";
        ASSERT_EQ(fs::exists(log), r.file);
        if (!r.file) continue;
        std::string text = vt_test::ReadAll(log);
        EXPECT_EQ(text.rfind("Log：GameControl: start-up\n", 0), 0u) << text;
        size_t at = 0;
        for (const char* step :
             {"InitConfig", "InitModel", "InitControl", "InitSaveGame", "InitPlatformCall"}) {
            size_t next = text.find(std::string("Log：GameControl: ") + step + "\n", at);
            EXPECT_NE(next, std::string::npos) << step << " missing or out of order:\n" << text;
            if (next != std::string::npos) at = next;
        }
    }
}

}  // namespace
