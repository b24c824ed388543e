// The game runner as a player starts it: bad options refused with a message, and a data
// folder that cannot be used said once while the game runs on without saving.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=none-here '" + std::string(VT_BINARY_DIR) +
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

TEST(Runner, ADataFolderThatCannotBeMadeIsSaidOnceAndTheGameRunsWithoutSaving) {
    vt_test::TempDir dir("runner-data");
    vt_test::WriteBytes(dir.path + "/file", {1});
    RunResult r = Runner("--headless --seconds 2 --data-dir '" + dir.path + "/file/data'", dir.path);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Occurrences(r.output, "nothing will be saved"), 1u) << r.output;
    EXPECT_EQ(Occurrences(r.output, "保存失败"), 0u) << "no failing save after that";
}

}  // namespace
