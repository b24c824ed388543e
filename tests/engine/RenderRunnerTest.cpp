// The runner without a display: it must not need a window, GL or a sound device.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

int RunVolleyTank(const std::string& args, const fs::path& dir) {
    // Drivers that do not exist: touching the window or the sound device would fail the run.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none-here SDL_AUDIODRIVER=none-here " +
                      std::string(VT_BINARY_DIR) + "/volleytank " + args + " --data-dir " + (dir / "data").string() +
                      " > " + (dir / "out.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(RenderRunner, HeadlessRunsSixHundredFramesWithoutDisplayOrSound) {
    fs::path dir = fs::temp_directory_path() / ("vt_runner_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(fs::exists(fs::path(VT_BINARY_DIR) / "volleytank")) << "build the volleytank target first";
    EXPECT_EQ(RunVolleyTank("--headless --frames 600", dir), 0);
    EXPECT_EQ(RunVolleyTank("--headless --seconds 2 --dt 0.05", dir), 0);
    // Without --headless and without a display the window cannot open: a clear refusal.
    EXPECT_EQ(RunVolleyTank("--frames 1", dir), 2);
    fs::remove_all(dir);
}

}  // namespace
