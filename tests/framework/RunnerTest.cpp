// The game runner as a player starts it: bad options refused with a message, and a data
// folder that cannot be used said once while the game runs on without saving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "NrbfTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code = -1;
    std::string output;  // stdout and stderr
};

RunResult Runner(const std::string& args, const std::string& scratch) {
    std::string out = scratch + "/out.txt";
    // A start that hangs fails the case instead of blocking the suite.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=none-here timeout -s KILL 60 '" +
                      std::string(VT_BINARY_DIR) +
                      "/volleytank' " + args + " > '" + out + "' 2>&1";
    int rc = std::system(cmd.c_str());
    RunResult r;
    r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.output = vt_test::ReadText(out);
    return r;
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Runner, FrameTimesOutsideOneTenThousandthToOneSecondAreRefused) {
    vt_test::TempDir dir("runner-dt");
    const std::string data = " --data-dir '" + dir.path + "/data'";
    for (const char* dt : {"0.00009", "0", "-1", "1.5", "nan", "1e-5"}) {
        SCOPED_TRACE(dt);
        RunResult r = Runner(std::string("--headless --frames 1 --dt ") + dt + data, dir.path);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find("--dt needs a frame time from 0.0001 to 1 seconds"), std::string::npos) << r.output;
    }
    for (const char* dt : {"0.0001", "1"}) {
        SCOPED_TRACE(dt);
        EXPECT_EQ(Runner(std::string("--headless --frames 2 --dt ") + dt + data, dir.path).code, 0);
    }
}

TEST(Runner, DeveloperToolsOnlyWithTheirOptionWhichHelpLists) {
    vt_test::TempDir dir("runner-dev");
    RunResult help = Runner("--help", dir.path);
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--dev-tools"), std::string::npos) << help.output;
    const std::string base = "--headless --frames 3 --data-dir '" + dir.path + "/data'";
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "with --dev-tools" : "without");
        RunResult r = Runner(base + (on ? " --dev-tools" : ""), dir.path);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.output.find("developer tools on") != std::string::npos, on) << r.output;
    }
}

TEST(Runner, ADataFolderThatCannotBeMadeIsSaidOnceAndTheGameRunsWithoutSaving) {
    vt_test::TempDir dir("runner-data");
    vt_test::WriteBytes(dir.path + "/file", {1});
    RunResult r = Runner("--headless --seconds 2 --data-dir '" + dir.path + "/file/data'", dir.path);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Occurrences(r.output, "nothing will be saved"), 1u) << r.output;
    EXPECT_EQ(Occurrences(r.output, "保存失败"), 0u) << "no failing save after that";
}

// A save that is no regular file does not hang or abort the start: the game runs on a new
// record, says so once, and leaves the file as it found it.
TEST(Runner, ASaveThatIsNoRegularFileIsKeptAndTheGameRuns) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        fs::file_type type;  // what is there before and after
    };
    const Case cases[] = {
        {"fifo", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, fs::file_type::fifo},
        {"link to /dev/zero", [](const std::string& f) { fs::create_symlink("/dev/zero", f); }, fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vt_test::TempDir dir("runner-odd-save");
        fs::create_directories(dir.path + "/data");
        const std::string player = dir.path + "/data/player";
        c.make(player);
        RunResult r = Runner("--headless --seconds 2 --data-dir '" + dir.path + "/data'", dir.path);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(Occurrences(r.output, "cannot read the save"), 1u) << r.output;
        EXPECT_EQ(fs::symlink_status(player).type(), c.type);
        EXPECT_FALSE(fs::exists(dir.path + "/data/player.bad.1"));
    }
}

}  // namespace
