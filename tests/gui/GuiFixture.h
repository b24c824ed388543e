#pragma once
// What every window test does around its checks: a real portrait window under the display, a
// scratch folder for its data and screenshots, frames read back as pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/App.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/ImageIO.h"

namespace guitest {

constexpr int W = 540, H = 960;

struct Rgb {
    int r, g, b;
};

// A test's SetUp calls BeginWindowTest, adjusts `options`, boots, then calls OpenWindow;
// its TearDown calls CloseWindow. What each test resets around those stays in the test.
class GuiFixture : public ::testing::Test {
protected:
    // Needs a display; makes <tmp>/<prefix><pid> and fills `options` for a W x H window there.
    void BeginWindowTest(const std::string& prefix) {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests need a display: run them under xvfb-run";
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card on the test machine
        dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        options = engine::AppOptions();
        options.headless = false;
        options.width = W;
        options.height = H;
        options.dataDir = (dir / "data").string();
    }
    void OpenWindow() {
        std::string err;
        ASSERT_TRUE(window.Init(options, err)) << err;
    }
    void CloseWindow() {
        window.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The window's current picture, read back.
    engine::Bitmap Shot() {
        window.Present();
        std::string file = (dir / "shot.png").string();
        EXPECT_TRUE(window.Screenshot(file));
        // VT_GUI_KEEP=<folder> keeps the pictures for a look when a check fails.
        if (const char* keep = std::getenv("VT_GUI_KEEP")) {
            const auto* info = testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(++frames);
            std::error_code ec;
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"), std::filesystem::copy_options::overwrite_existing, ec);
        }
        engine::Bitmap img;
        std::string err;
        EXPECT_TRUE(engine::LoadPngFile(file, img, err)) << err;
        return img;
    }
    // One frame through the world and the window, then its screenshot.
    engine::Bitmap Frame() {
        engine::App::Step(1.0 / 60.0);
        return Shot();
    }
    static Rgb At(const engine::Bitmap& img, int x, int y) {  // y from the bottom, as screen points
        x = std::clamp(x, 0, img.width - 1);
        y = std::clamp(y, 0, img.height - 1);
        const uint8_t* p = &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    engine::SdlWindow window;
    engine::AppOptions options;
    std::filesystem::path dir;
    int frames = 0;
};

}  // namespace guitest
