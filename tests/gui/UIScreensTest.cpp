// The screens in the real window: the loading panel as the start scene shows it, and the
// grey look of a control that cannot be used.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/ImageIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventMgr.h"
#include "framework/core/NetTime.h"
#include "framework/ui/GrayEffect.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The window keeps the layout's shape: 540 / 750 is 0.72, and 1334 * 0.72 is about 960, so one
// scale serves both axes.
constexpr int W = 540, H = 960;

struct Rgb {
    int r, g, b;
};

// Runs the app in a visible window with its own temporary data folder. A test steps the app, takes
// a Shot and reads single pixels with At, using Layout to turn layout points into window pixels.
// The world and the event manager are shared by the whole process, so they are reset both before
// and after each test.
class UIScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests need a display: run them under xvfb-run";
        // The last argument, 0, keeps an audio driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("vt_gui_screens_" + std::to_string(::getpid()));
        fs::create_directories(dir / "data");
        AppOptions o;
        o.headless = false;
        o.width = W;
        o.height = H;
        o.dataDir = (dir / "data").string();
        App::Boot(o);
        App::ResetWorld();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});  // no network request
        std::string err;
        ASSERT_TRUE(window.Init(o, err)) << err;
    }
    void TearDown() override {
        App::ResetWorld();
        EventMgr::ResetForTests();
        window.Shutdown();
        // With an error code, remove_all reports a failed clean-up here instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Draws the world as it stands without stepping it, so callers step first to make a change
    // visible. The picture goes through a PNG file that each call overwrites. The checks are
    // EXPECT because a fatal ASSERT can't be used in a function that returns a value.
    Bitmap Shot() {
        window.Present();
        std::string file = (dir / "shot.png").string();
        EXPECT_TRUE(window.Screenshot(file));
        Bitmap img;
        std::string err;
        EXPECT_TRUE(LoadPngFile(file, img, err)) << err;
        return img;
    }
    // y from the bottom, as screen points.
    static Rgb At(const Bitmap& img, int x, int y) {
        // A point outside the picture reads the nearest edge pixel.
        x = std::clamp(x, 0, img.width - 1);
        y = std::clamp(y, 0, img.height - 1);
        // Four bytes a pixel, rows one after another: (270, 480) in a 540-wide picture starts at
        // (480 * 540 + 270) * 4 = 1037880.
        const uint8_t* p = &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // The screen point of a point given in the 750x1334 layout, from the screen's centre.
    static Vector2 Layout(float x, float y) {
        // For example (-200, -470) becomes (270 - 144, 480 - 338.4) = (126, 141.6), which callers
        // cut to whole pixels.
        const float k = float(W) / 750.0f;
        return {W * 0.5f + x * k, H * 0.5f + y * k};
    }
    fs::path dir;
    SdlWindow window;
};

TEST_F(UIScreens, LoadingPanelShowsItsFillingBar) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    // 0.5 s in: the bar (560 wide at y -470 of the layout) is about half full.
    for (int i = 0; i < 30; ++i) App::Step(1.0 / 60.0);
    Bitmap img = Shot();
    // The sample points are worked out from W, so a picture of another width would make them
    // meaningless.
    ASSERT_EQ(img.width, W);
    auto green = [](Rgb c) { return c.g > 180 && c.r < 120 && c.b < 140; };
    // The bar runs from x -280 to 280, so these points lie at about 0.14 and 0.86 of its length; a
    // half-full bar covers the first and not the second.
    Vector2 filled = Layout(-200, -470), empty = Layout(200, -470), bg = Layout(0, -600);
    EXPECT_TRUE(green(At(img, int(filled.x), int(filled.y))));
    Rgb track = At(img, int(empty.x), int(empty.y));
    EXPECT_LT(track.r + track.g + track.b, 90) << "the dark, unfilled part of the track";
    Rgb back = At(img, int(bg.x), int(bg.y));
    EXPECT_NEAR(back.r, 0x1B, 3);
    EXPECT_NEAR(back.g, 0x27, 3);
    EXPECT_NEAR(back.b, 0x40, 3);
    // The title: yellow letters somewhere on its line.
    int yellow = 0;
    Vector2 title = Layout(0, 230);
    // Scans a single row of pixels, at y 645, so the title has to keep crossing that height.
    for (int x = 40; x < W - 40; ++x) {
        Rgb c = At(img, x, int(title.y));
        if (c.r > 200 && c.g > 170 && c.b < 120) ++yellow;
    }
    EXPECT_GT(yellow, 20);
    // Full by 1.2 s (0.02 a frame).
    for (int i = 0; i < 42; ++i) App::Step(1.0 / 60.0);
    img = Shot();
    // The same point that was dark track in the first picture; 30 + 42 steps make the 1.2 s.
    EXPECT_TRUE(green(At(img, int(empty.x), int(empty.y))));
}

TEST_F(UIScreens, GreyLookOfADisabledButton) {
    GameObject* ui = RectTransform::CreateUIObject("UILayer");
    ui->AddComponent<Canvas>();
    GameObject* btn = RectTransform::CreateUIObject("btn_video", ui->transform());
    RectTransform::Of(btn)->set_sizeDelta(Vector2(300, 300));
    Image* img = btn->AddComponent<Image>();
    // As bytes this is about (230, 26, 26), inside the limits checked below.
    img->set_color(Color(0.9f, 0.1f, 0.1f, 1.0f));
    App::Step(1.0 / 60.0);
    Rgb red = At(Shot(), W / 2, H / 2);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 50);

    GrayEffect::AddGray(btn);
    // Stops here if no material was put on the image, since the grey checks below depend on it.
    ASSERT_NE(img->material(), nullptr) << "Home/GrayMat";
    App::Step(1.0 / 60.0);
    Rgb grey = At(Shot(), W / 2, H / 2);
    EXPECT_NEAR(grey.r, grey.g, 2);
    EXPECT_NEAR(grey.g, grey.b, 2);
    // The expected grey is the weighted brightness of the image's colour: 0.2691 + 0.0587 + 0.0114
    // = 0.3392, times 255 gives 86, so 80 to 92 passes.
    EXPECT_NEAR(grey.r, int(255 * (0.299f * 0.9f + 0.587f * 0.1f + 0.114f * 0.1f)), 6);

    // The test doesn't set the colour again, so the red has to come back just from taking the
    // material off.
    GrayEffect::RemoveGray(btn);
    EXPECT_EQ(img->material(), nullptr);
    App::Step(1.0 / 60.0);
    Rgb back = At(Shot(), W / 2, H / 2);
    EXPECT_GT(back.r, 200);
    EXPECT_LT(back.g, 50);
}

}  // namespace
