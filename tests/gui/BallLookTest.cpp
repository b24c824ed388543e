// A normal ball as the battle camera sees it, in the real window: a lit sphere in its band's
// colour with its number legible in the middle.
#include <gtest/gtest.h>

#include "battle/balls/BallBuffMgr.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "framework/core/EventMgr.h"
#include "gui/GuiFixture.h"

using namespace engine;

namespace {

using namespace guitest;

class BallLook : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_ball_look_"));
        options.hasSeed = true;
        options.seed = 5;
        App::Boot(options);
        App::ResetWorld();
        EventMgr::ResetForTests();
        BallMgr::pool.clear();
        OpenWindow();
    }
    void TearDown() override {
        App::ResetWorld();
        CloseWindow();
        BallMgr::pool.clear();
        EventMgr::ResetForTests();
    }
};

TEST_F(BallLook, LitSphereInItsColourWithALegibleNumber) {
    // The start scene's camera, light and battle root, then one ball in the middle of the field.
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    // The screens are not looked at here: with the canvas off the loading panel, opened in the
    // first frame, does not cover the field.
    GameObject::Find("UILayer")->GetComponent<Canvas>()->set_enabled(false);
    ASSERT_TRUE(BallMgr::Instance());
    BattleControl::SetGameState(BattleModel::GAME_STATE::PAUSE);  // hold it still
    BallData d;
    d.movingCenter = false;
    BaseBall* b = BallMgr::Instance()->CreateBall("NormalBall", Vector3(0, 5, 0), 4, 88, &d);
    ASSERT_NE(b, nullptr);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);

    Bitmap img = Frame();
    const Vector3 c = cam->WorldToScreenPoint(Vector3(0, 5, 0));
    const Vector3 edge = cam->WorldToScreenPoint(Vector3(1.5f, 5, 0));
    const int cx = int(c.x), cy = int(c.y), r = int(edge.x - c.x);
    ASSERT_GT(r, 40) << "a level-4 ball is a good part of the screen";

    // Red sphere, lit: the side toward the light is brighter than the side away from it.
    int brightest = 0, darkest = 255 * 3, redPixels = 0, samples = 0;
    for (int dy = -r + 4; dy < r - 4; dy += 3)
        for (int dx = -r + 4; dx < r - 4; dx += 3) {
            if (dx * dx + dy * dy > (r - 4) * (r - 4)) continue;
            if (dx * dx + dy * dy < (r / 2) * (r / 2)) continue;  // keep clear of the number
            Rgb p = At(img, cx + dx, cy + dy);
            ++samples;
            if (p.r > p.g + 60 && p.r > p.b + 60) ++redPixels;
            brightest = std::max(brightest, p.r + p.g + p.b);
            darkest = std::min(darkest, p.r + p.g + p.b);
        }
    EXPECT_GT(redPixels, samples * 9 / 10) << "the sphere shows its band's red";
    EXPECT_GT(brightest - darkest, 60) << "shaded by the light, not a flat disc";

    // The number: near-white glyph pixels in the middle, on the red.
    int white = 0;
    for (int dy = -r / 3; dy < r / 3; ++dy)
        for (int dx = -r / 2; dx < r / 2; ++dx) {
            Rgb p = At(img, cx + dx, cy + dy);
            if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
        }
    EXPECT_GT(white, 150) << "the hit points are drawn over the sphere";

    // Outside the ball: the background.
    Rgb bg = At(img, cx + r + 20, cy);
    EXPECT_FALSE(bg.r > bg.g + 60 && bg.r > bg.b + 60);
}

}  // namespace

namespace {

TEST_F(BallLook, TouchingBallsAreDrawnWholeOverEachOther) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    GameObject::Find("UILayer")->GetComponent<Canvas>()->set_enabled(false);
    ASSERT_TRUE(BallMgr::Instance());
    BattleControl::SetGameState(BattleModel::GAME_STATE::PAUSE);
    BallData d;
    d.movingCenter = false;
    // A red ball and a teal one, overlapping by a third of their width.
    BaseBall* red = BallMgr::Instance()->CreateBall("NormalBall", Vector3(0, 5, 0), 4, 88, &d);
    BaseBall* teal = BallMgr::Instance()->CreateBall("NormalBall", Vector3(2, 5, 0), 4, 1, &d);
    ASSERT_TRUE(red && teal);
    Camera* cam = Camera::main();

    App::StepFrames(3, 1.0 / 60.0);  // a physics step: the contact puts one of them on a higher layer
    Bitmap img = Frame();
    ASSERT_NE(red->Layer(), teal->Layer());
    BaseBall* top = red->Layer() > teal->Layer() ? red : teal;
    auto isRed = [](Rgb p) { return p.r > p.g + 60 && p.r > p.b + 60; };
    auto isTeal = [](Rgb p) { return p.g > p.r + 60 && p.b > p.r + 60; };

    // Across the lens where both spheres cover the screen, the higher ball is seen whole.
    int topColour = 0, other = 0;
    for (float x = 0.7f; x <= 1.3f; x += 0.1f)
        for (float y = 4.6f; y <= 5.4f; y += 0.2f) {
            const Vector3 s = cam->WorldToScreenPoint(Vector3(x, y, 0));
            Rgb p = At(img, int(s.x), int(s.y));
            if (top == red ? isRed(p) : isTeal(p)) ++topColour;
            if (top == red ? isTeal(p) : isRed(p)) ++other;
        }
    EXPECT_GT(topColour, 20) << "the lens shows the higher ball";
    EXPECT_EQ(other, 0) << "the lower ball never cuts into the higher one";

    // The higher ball's number stays legible: white glyph pixels around its centre.
    const Vector3 c = cam->WorldToScreenPoint(top->transform()->position());
    const Vector3 e = cam->WorldToScreenPoint(top->transform()->position() + Vector3(1.5f, 0, 0));
    const int r = int(e.x - c.x);
    int white = 0;
    for (int dy = -r / 3; dy < r / 3; ++dy)
        for (int dx = -r / 2; dx < r / 2; ++dx) {
            Rgb p = At(img, int(c.x) + dx, int(c.y) + dy);
            if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
        }
    EXPECT_GT(white, 100);
}

}  // namespace
