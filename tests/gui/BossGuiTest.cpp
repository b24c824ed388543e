// The helmet boss in the real window on stage 110: its first dash with the hint panel and the
// red marker under the tank, then its stun with the circling stars; the screenshots show the
// lit, textured body, the marker and the stars where the battle has them, in their colours.
#include <gtest/gtest.h>

#include <cmath>

#include "GuiFixture.h"
#include "battle/balls/BallMgr.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "bosses/BossMgr.h"
#include "bosses/HelmetBoss.h"
#include "bosses/HelmetBossStates.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIMgr.h"

using namespace engine;
using guitest::Rgb;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

// The body's chapter-1 plates: crimson, lit or in shade.
bool BodyRed(Rgb p) { return p.r > 90 && p.r > p.g + 45 && p.r > p.b + 35; }
// The marker's rim and disc over the dark field: clearly red.
bool MarkerRed(Rgb p) { return p.r > 110 && p.r > p.g + 60 && p.r > p.b + 60; }
// The stars: bright unlit yellow.
bool StarYellow(Rgb p) { return p.r > 210 && p.g > 200 && p.b < 130; }

class BossGui : public guitest::GuiFixture {
protected:
    void SetUp() override {
        BeginWindowTest("vt_boss_gui_");
        options.hasSeed = true;
        options.seed = 5;
        App::Boot(options);
        App::ResetWorld();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        BattleModel::ResetForTests();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BallMgr::pool.clear();
        OpenWindow();
    }
    void TearDown() override {
        App::ResetWorld();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BallMgr::pool.clear();
        BuffMgr::RemoveAllBuff(true);
        EventMgr::ResetForTests();
        CloseWindow();
    }
    void Step() {
        App::Step(1.0 / 60.0);
        window.Present();
    }
    template <class Pred>
    int Around(const Bitmap& img, const Vector3& world, int halfW, int halfH, Pred pred) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        int n = 0;
        for (int y = int(s.y) - halfH; y <= int(s.y) + halfH; ++y)
            for (int x = int(s.x) - halfW; x <= int(s.x) + halfW; ++x)
                if (pred(At(img, x, y))) ++n;
        return n;
    }
};

TEST_F(BossGui, HelmetBossMidFightShowsItsBodyTheMarkerAndTheStars) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    BattleModel* model = BattleModel::Instance();
    for (int i = 0; i < 120 && !model->playerModel; ++i) Step();
    ASSERT_TRUE(model->playerModel);
    model->playerModel->isCommonGuide = true;
    for (int i = 0; i < 90; ++i) Step();
    model->SetChapter(110);
    UIMgr::Instance()->ClosePanel();
    UIMgr::Instance()->OpenPanel("BattlePanel");
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
    ASSERT_NE(PlayerMgr::Player(), nullptr);
    BuffMgr::AddBuff("ShieldBuff");  // nothing ends this battle while the pictures are taken
    StageMgr::Instance()->waveState = WaveState::NULL_;
    StageMgr::Instance()->waveCount = 1;
    GameObject* o = BossMgr::Instance()->CreateBoss("HelmetBoss", Vector3(0.0f, 14.0f, 0.0f), 1000);
    ASSERT_NE(o, nullptr);
    Ref<HelmetBoss> boss = o->GetComponent<HelmetBoss>();
    Step();
    boss->SetSkills({{1002, 100}, {1001, 99000}});

    // The first dash: the battle stands still with the hint up and the marker on the ground.
    for (int i = 0; i < 600 && !(boss->bossState == HelmetBossDashAttack::Instance() && !boss->canStateUpdate); ++i)
        Step();
    ASSERT_EQ(model->gameState, GAME_STATE::PAUSE);
    ASSERT_EQ(boss->Markers().size(), 1u);
    GameObject* tank = PlayerMgr::Player()->player.get();
    const Vector3 markerAt = boss->Markers()[0]->transform()->position();
    Vector3 tp = tank->transform()->position();
    tp.x = markerAt.x < 0.0f ? markerAt.x + 4.0f : markerAt.x - 4.0f;
    tank->transform()->set_position(tp);
    for (int i = 0; i < 40; ++i) Step();  // the marker blinks red at 0.5 s in
    Bitmap dash = Shot();
    const Vector3 bodyAt = boss->transform()->position();
    EXPECT_GT(Around(dash, bodyAt, 40, 30, BodyRed), 400) << "the lit, textured body";
    // Lit and textured: the body shows many shades, not one flat colour.
    int shades = 0;
    {
        std::vector<bool> seen(64, false);
        Vector3 s = Camera::main()->WorldToScreenPoint(bodyAt);
        for (int y = int(s.y) - 30; y <= int(s.y) + 30; ++y)
            for (int x = int(s.x) - 40; x <= int(s.x) + 40; ++x) {
                Rgb p = At(dash, x, y);
                if (BodyRed(p)) seen[size_t(p.r / 4)] = true;
            }
        for (bool b : seen) shades += b;
    }
    EXPECT_GE(shades, 8);
    EXPECT_GT(Around(dash, markerAt, 45, 8, MarkerRed), 120) << "the red marker under the dash";

    // Later, stunned: the stars circle over the helmet.
    for (int i = 0; i < 600 && boss->bossState != HelmetBossIdle::Instance(); ++i) Step();
    ASSERT_EQ(boss->bossState, HelmetBossIdle::Instance());
    // Where a charge leaves it: mid-height.
    boss->transform()->set_position(Vector3(1.0f, 8.5f, 0.0f));
    boss->BossChangeState(HelmetBossDizziness::Instance());
    for (int i = 0; i < 20; ++i) Step();
    Bitmap stun = Shot();
    const Vector3 head = boss->transform()->position() + Vector3(0.0f, 2.25f, 0.0f);
    EXPECT_GT(Around(stun, head, 45, 20, StarYellow), 60) << "the stun stars";
    EXPECT_GT(Around(stun, boss->transform()->position(), 40, 30, BodyRed), 300);
    // Away from the boss: no star colour.
    EXPECT_EQ(Around(stun, Vector3(-3.5f, 2.0f, 0.0f), 10, 10, StarYellow), 0);
}

}  // namespace
