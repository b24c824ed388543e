// The start scene's battle field in the real window: the hall's backdrop merged into one
// draw stands behind the field and its ground lies under the tank (just below the coins' shadows), and the balls, their
// numbers and the bullets still read over them.
#include <gtest/gtest.h>

#include <cmath>

#include "GuiFixture.h"
#include "battle/balls/BallMgr.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "framework/camera/TaskelMergeMesh.h"
#include "framework/core/EventMgr.h"
#include "framework/core/NetTime.h"
#include "framework/ui/UIMgr.h"

using namespace engine;
using namespace guitest;

namespace {

class BattleFieldGui : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_field_"));
        options.hasSeed = true;
        options.seed = 5;
        App::Boot(options);
        App::ResetWorld();
        StaticResets::ResetAll();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BallMgr::pool.clear();
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
    }
    void TearDown() override {
        App::ResetWorld();
        // The start scene's stores (models, guides, pools) must not reach the next case.
        StaticResets::ResetAll();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BallMgr::pool.clear();
        EventMgr::ResetForTests();
        CloseWindow();
    }
    static int Sum(Rgb c) { return c.r + c.g + c.b; }
    // The hall's stone: a muted violet grey, never a ball's, bullet's or the tank's colour.
    static bool Stone(Rgb c) {
        int s = Sum(c);
        return s > 90 && s < 450 && c.b >= c.g + 6 && c.b - c.r < 60 && std::abs(c.r - c.g) < 30;
    }
};

TEST_F(BattleFieldGui, GroundUnderTheTankAndTheHallBehindTheField) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    BattleModel* model = BattleModel::Instance();
    for (int i = 0; i < 120 && !model->playerModel; ++i) App::Step(1.0 / 60.0);
    ASSERT_TRUE(model->playerModel);
    for (int i = 0; i < 90; ++i) App::Step(1.0 / 60.0);
    UIMgr::Instance()->ClosePanel();  // the main menu over the field
    // The screens are not looked at here: the HUD's corner controls would cover ground samples.
    GameObject::Find("UILayer")->GetComponent<engine::Canvas>()->set_enabled(false);

    GameObject* field = GameObject::Find("BattleField");
    ASSERT_NE(field, nullptr);
    // The backdrop is one mesh drawn once, its parts switched off; the ground stays apart.
    auto* merged = field->GetComponent<MeshFilter>();
    ASSERT_NE(merged, nullptr);
    ASSERT_NE(merged->sharedMesh(), nullptr);
    EXPECT_GT(merged->sharedMesh()->vertices.size(), 500u);
    int partsOn = 0;
    GameObject* ground = nullptr;
    for (Transform* child : field->transform()->children()) {
        if (child->gameObject()->name() == TaskelMergeMesh::kGroundName) ground = child->gameObject();
        else partsOn += child->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(partsOn, 0);
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->activeInHierarchy());
    EXPECT_EQ(ground->GetComponent<MeshRenderer>()->shadowCastingMode, ShadowCastingMode::Off);

    Bitmap img = Frame();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Color sky = cam->backgroundColor;
    const Rgb skyRgb{int(std::lround(sky.r * 255)), int(std::lround(sky.g * 255)), int(std::lround(sky.b * 255))};
    auto isSky = [&](Rgb c) {
        return std::abs(c.r - skyRgb.r) + std::abs(c.g - skyRgb.g) + std::abs(c.b - skyRgb.b) < 12;
    };
    // The ground under the tank's place and in front of it, lit stone.
    int groundStone = 0, groundSamples = 0;
    for (float x : {-3.0f, -1.5f, 1.5f, 3.0f})
        for (float z : {-3.0f, 4.0f}) {
            Vector3 s = cam->WorldToScreenPoint({x, -0.71f, z});
            ++groundSamples;
            Rgb c = At(img, int(s.x), int(s.y));
            groundStone += Stone(c) && !isSky(c);
        }
    EXPECT_EQ(groundStone, groundSamples) << "the ground lies under the field";
    // The back wall behind the middle of the field.
    int wallStone = 0, wallSamples = 0;
    for (float x : {-4.0f, -2.0f, 2.0f, 4.0f})
        for (float y : {2.0f, 5.0f}) {
            Vector3 s = cam->WorldToScreenPoint({x, y, 33.0f});
            ++wallSamples;
            Rgb c = At(img, int(s.x), int(s.y));
            wallStone += Stone(c) && !isSky(c);
        }
    EXPECT_GE(wallStone, wallSamples - 1) << "the hall's wall stands behind the field";
    // Above the hall the night sky is still the camera's clear colour.
    EXPECT_TRUE(isSky(At(img, W / 2, H - 20)));
}

}  // namespace
