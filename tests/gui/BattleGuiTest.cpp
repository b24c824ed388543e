// A battle in the real window: mid-battle on stage 101, the screenshot shows the tank, the
// balls and the bullets where the battle has them, each in its own colour.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleModel.h"
#include "battle/skills/SkillMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/Player101.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/ImageIO.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIMgr.h"

namespace fs = std::filesystem;
using namespace engine;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

constexpr int W = 540, H = 960;
constexpr double kDt = 1.0 / 60.0;

struct Rgb {
    int r, g, b;
};
// The tank's olive paint, lit or in shade.
bool TankGreen(Rgb p) { return p.g > p.r + 15 && p.g > p.b + 35 && p.g > 45 && p.g < 200; }
// Bullets of multiple 1 are unlit yellow streaks.
bool BulletYellow(Rgb p) { return p.r > 200 && p.g > 170 && p.b < 140; }
// The balls' band colours: red, purple, blue, cyan, lit.
bool BallColour(Rgb p) {
    bool red = p.r > p.g + 60 && p.r > p.b + 40;
    bool blue = p.b > p.r + 50 && p.b > p.g + 20;
    bool purple = p.b > p.g + 50 && p.r > p.g + 30;
    bool cyan = p.g > p.r + 60 && p.b > p.r + 60;
    return red || blue || purple || cyan;
}

class BattleGui : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests need a display: run them under xvfb-run";
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = fs::temp_directory_path() / ("vt_battle_gui_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        AppOptions o;
        o.headless = false;
        o.width = W;
        o.height = H;
        o.dataDir = (dir / "data").string();
        o.hasSeed = true;
        o.seed = 11;
        App::Boot(o);
        App::ResetWorld();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BallMgr::pool.clear();
        std::string err;
        ASSERT_TRUE(window.Init(o, err)) << err;
    }
    void TearDown() override {
        ScriptedInput::Clear();
        App::ResetWorld();
        window.Shutdown();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BallMgr::pool.clear();
        EventMgr::ResetForTests();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Frame() {
        App::Step(kDt);
        window.Present();
    }
    Bitmap Shot() {
        std::string file = (dir / "shot.png").string();
        EXPECT_TRUE(window.Screenshot(file));
        if (const char* keep = std::getenv("VT_GUI_KEEP")) {
            std::error_code ec;
            fs::copy_file(file, fs::path(keep) / "BattleMidway.png", fs::copy_options::overwrite_existing, ec);
        }
        Bitmap img;
        std::string err;
        EXPECT_TRUE(LoadPngFile(file, img, err)) << err;
        return img;
    }
    static Rgb At(const Bitmap& img, int x, int y) {  // y from the bottom, as screen points
        x = std::clamp(x, 0, img.width - 1);
        y = std::clamp(y, 0, img.height - 1);
        const uint8_t* p = &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels of a colour within a box around a world point.
    template <class Pred>
    int Around(const Bitmap& img, const Vector3& world, int half, Pred pred) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        int n = 0;
        for (int y = int(s.y) - half; y <= int(s.y) + half; ++y)
            for (int x = int(s.x) - half; x <= int(s.x) + half; ++x)
                if (pred(At(img, x, y))) ++n;
        return n;
    }
    Vector2 Screen(float x, float y) {
        Vector3 s = Camera::main()->WorldToScreenPoint(Vector3(x, y, 0));
        return {s.x, s.y};
    }

    SdlWindow window;
    fs::path dir;
};

TEST_F(BattleGui, TankBallsAndBulletsOnScreenMidBattle) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    BattleModel* model = BattleModel::Instance();
    for (int i = 0; i < 120 && !model->playerModel; ++i) Frame();
    ASSERT_TRUE(model->playerModel);
    model->playerModel->isCommonGuide = true;
    model->playerModel->fireSpeedLevel = 10;  // fans of five
    for (int i = 0; i < 90; ++i) Frame();
    model->SetChapter(101);
    UIMgr::Instance()->ClosePanel();  // the main menu, as the stage map closes it
    UIMgr::Instance()->OpenPanel("BattlePanel");
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
    auto* tank = static_cast<Player101*>(PlayerMgr::Player());
    ASSERT_NE(tank, nullptr);
    // The lightning would clear the balls this picture looks at; the skills have their own.
    SkillMgr::Instance()->StopSkill();

    // A finger held down, sweeping the field: the tank fires its volleys.
    InputScript s;
    s.Press(Screen(0.0f, 1.0f)).Wait();
    for (int i = 0; i < 4; ++i) s.Drag(Screen(-3.5f, 1.0f), 120).Wait().Drag(Screen(3.5f, 1.0f), 120).Wait();
    ScriptedInput::Play(s);
    // Mid-battle: balls on the field and a stream of bullets in the air.
    int frames = 0;
    for (; frames < 900; ++frames) {
        Frame();
        // A ball well inside the picture, not against a wall at its edge.
        bool ballInView = false;
        for (auto& r : BallMgr::instance->balls)
            if (BaseBall* b = r.get(); b && !b->dead) {
                Vector3 p = b->transform()->position();
                ballInView |= p.y > 2.0f && std::fabs(p.x) <= 4.0f;
            }
        if (frames > 150 && BulletMgr::Instance()->LiveCount() >= 6 && ballInView) break;
    }
    ASSERT_EQ(model->gameState, GAME_STATE::PLAYING);
    Bitmap img = Shot();

    // The tank at its body's place, in its paint.
    Vector3 body = tank->caterpillar->transform()->position() + Vector3(0, 0.8f, 0);
    EXPECT_GT(Around(img, body, 25, TankGreen), 150) << "the tank's hull and turret";
    // Every ball on the field, in a band colour.
    int ballsSeen = 0;
    for (auto& r : BallMgr::instance->balls) {
        BaseBall* b = r.get();
        if (!b || b->dead) continue;
        Vector3 p = b->transform()->position();
        if (p.y < 0.5f || std::fabs(p.x) > 4.0f) continue;  // half out of the picture
        EXPECT_GT(Around(img, p + Vector3(0.45f, 0.45f, 0), 5, BallColour), 40) << "ball at " << p.x << ", " << p.y;
        ++ballsSeen;
    }
    EXPECT_GE(ballsSeen, 1);
    // The bullets in flight, as yellow streaks where they are.
    int bulletsSeen = 0;
    for (auto& r : BulletMgr::Instance()->bullets) {
        GameObject* b = r.get();
        if (!b) continue;
        Vector3 p = b->transform()->position();
        if (p.y > 12.0f) continue;
        if (Around(img, p, 3, BulletYellow) >= 6) ++bulletsSeen;
    }
    EXPECT_GE(bulletsSeen, 4);
    // Away from everything: the background.
    Rgb bg = At(img, 5, H - 5);
    EXPECT_FALSE(TankGreen(bg) || BulletYellow(bg) || BallColour(bg));
}

}  // namespace
