// A ball's explosion drawn in the real window: its coloured particles are on screen around
// the point where the ball died, and gone once it is back in the pool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/ImageIO.h"
#include "engine/render/ParticleSystem.h"
#include "framework/resources/EffectMgr.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int W = 540, H = 960;

class EffectGui : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests need a display: run them under xvfb-run";
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = fs::temp_directory_path() / ("vt_fxgui_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        AppOptions o;
        o.headless = false;
        o.width = W;
        o.height = H;
        o.dataDir = (dir / "data").string();
        App::Boot(o);
        std::string err;
        ASSERT_TRUE(window.Init(o, err)) << err;
        EffectMgr::pool.Clear();
    }
    void TearDown() override {
        EffectMgr::pool.Clear();
        App::ResetWorld();
        window.Shutdown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Bitmap Frame() {
        App::Step(1.0 / 60.0);
        window.Present();
        std::string file = (dir / "shot.png").string();
        EXPECT_TRUE(window.Screenshot(file));
        if (const char* keep = std::getenv("VT_GUI_KEEP")) {
            std::error_code ec;
            fs::copy_file(file, fs::path(keep) / ("EffectGui_" + std::to_string(++frames) + ".png"),
                          fs::copy_options::overwrite_existing, ec);
        }
        Bitmap img;
        std::string err;
        EXPECT_TRUE(LoadPngFile(file, img, err)) << err;
        return img;
    }
    // Lit pixels in a square around the screen centre, and their summed colour.
    struct Lit {
        int count = 0;
        double r = 0, g = 0, b = 0;
    };
    static Lit LitAroundCentre(const Bitmap& img, int half) {
        Lit l;
        for (int y = H / 2 - half; y < H / 2 + half; ++y)
            for (int x = W / 2 - half; x < W / 2 + half; ++x) {
                const uint8_t* p = &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
                if (p[0] + p[1] + p[2] < 90) continue;
                ++l.count;
                l.r += p[0], l.g += p[1], l.b += p[2];
            }
        return l;
    }

    SdlWindow window;
    fs::path dir;
    int frames = 0;
};

TEST_F(EffectGui, ExplosionParticlesShowInTheirColour) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position(Vector3(0, 5, -15));
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 60;
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::Black();
    GameObject::Create("GameMain");
    auto* mgr = GameObject::Create("EffectMgr")->AddComponent<EffectMgr>();

    Bitmap before = Frame();
    EXPECT_EQ(LitAroundCentre(before, 200).count, 0) << "nothing there before";

    GameObject* boom = mgr->CreateExplosion(Vector3(0, 5, 0), 3);
    ASSERT_NE(boom, nullptr);
    const Color colour = boom->GetComponent<ParticleSystem>()->main.startColor;
    Frame();
    Frame();
    Bitmap during = Frame();
    Lit lit = LitAroundCentre(during, 200);
    EXPECT_GT(lit.count, 1500) << "sparks, puffs and a flash around the ball's place";
    EXPECT_LT(lit.count, 400 * 400 / 2) << "particles, not a filled screen";
    // Additive particles over black keep the explosion's hue: the channel it lacks most stays
    // the weakest on screen, the one it has most the strongest.
    const double seen[3] = {lit.r, lit.g, lit.b};
    const float want[3] = {colour.r, colour.g, colour.b};
    int wantMax = int(std::max_element(want, want + 3) - want), wantMin = int(std::min_element(want, want + 3) - want);
    EXPECT_EQ(int(std::max_element(seen, seen + 3) - seen), wantMax) << colour.r << " " << colour.g << " " << colour.b;
    EXPECT_EQ(int(std::min_element(seen, seen + 3) - seen), wantMin) << colour.r << " " << colour.g << " " << colour.b;

    // A second later it is back in the pool, far away: the screen is dark again.
    for (int i = 0; i < 75; ++i) App::Step(1.0 / 60.0);
    EXPECT_TRUE(EffectMgr::pool.IsIdle(boom));
    Bitmap after = Frame();
    EXPECT_EQ(LitAroundCentre(after, 200).count, 0);
}

}  // namespace
