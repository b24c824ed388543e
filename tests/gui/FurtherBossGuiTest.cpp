// The beltway, dragon-claw, jack and giant-stone bosses in the real window on stage 110, each
// placed by the boss manager: the beltway on its track with a bomb in flight and its ring, the
// claw down in its stamp, the jack with its fan of balls, the stone; each found by its colours
// where it stands, and not elsewhere.
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "bosses/BeltwayBoss.h"
#include "bosses/BossMgr.h"
#include "bosses/BossSkillBombs.h"
#include "bosses/DragonClawBoss.h"
#include "bosses/GiantStoneBoss.h"
#include "bosses/JackBoss.h"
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

namespace {

bool BeltBrown(Rgb p) { return p.r > 70 && p.r > p.g + 20 && p.g > p.b + 15 && p.r < 200; }
bool BombDark(Rgb p) { return p.r < 70 && p.g < 75 && p.b < 90 && p.b >= p.r - 5; }
bool RingRed(Rgb p) { return p.r > 120 && p.r > p.g + 70 && p.r > p.b + 70; }
bool ClawGreen(Rgb p) { return p.g > 70 && p.g > p.r + 30 && p.g > p.b + 10; }
bool TalonIvory(Rgb p) { return p.r > 170 && p.g > 150 && p.b > 110 && p.r >= p.b + 15; }
bool PumpkinOrange(Rgb p) { return p.r > 150 && p.g > 60 && p.g < p.r - 60 && p.b < 60; }
bool StoneGrey(Rgb p) {
    return p.r > 60 && p.r < 200 && std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 14;
}

class FurtherBossGui : public guitest::GuiFixture {
protected:
    void SetUp() override {
        BeginWindowTest("vt_further_boss_gui_");
        options.hasSeed = true;
        options.seed = 7;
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
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            App::Step(1.0 / 60.0);
            window.Present();
        }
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
    template <class T>
    T* Place(const char* name) {
        BossMgr::Instance()->ClearBoss();
        BallMgr::Instance()->Clear();
        GameObject* o = BossMgr::Instance()->CreateBoss(name, Vector3(0.0f, 14.0f, 0.0f), 100000);
        EXPECT_NE(o, nullptr) << name;
        Step();
        return o ? o->GetComponent<T>() : nullptr;
    }
};

TEST_F(FurtherBossGui, EachFurtherBossStandsOnStage110InItsOwnColours) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    BattleModel* model = BattleModel::Instance();
    for (int i = 0; i < 120 && !model->playerModel; ++i) Step();
    ASSERT_TRUE(model->playerModel);
    model->playerModel->isCommonGuide = true;
    Step(90);
    model->SetChapter(110);
    UIMgr::Instance()->ClosePanel();
    UIMgr::Instance()->OpenPanel("BattlePanel");
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
    ASSERT_NE(PlayerMgr::Player(), nullptr);
    BuffMgr::AddBuff("ShieldBuff");
    StageMgr::Instance()->StopAllCoroutines();
    StageMgr::Instance()->waveState = WaveState::NULL_;
    StageMgr::Instance()->waveCount = 1;
    // The tank's body aside, so nothing it draws sits under the bosses' checks.
    GameObject* body = PlayerMgr::Player()->player.get();
    body->transform()->set_position(Vector3(-3.5f, body->transform()->position().y, 0.0f));

    // The beltway on its track, a time bomb in the air with its ring half grown.
    {
        auto* b = Place<BeltwayBoss>("BeltwayBoss");
        ASSERT_NE(b, nullptr);
        b->_countDownMin = b->_countDownMax = 3.0f;
        b->_timebombCD = 1000.0f;
        Step(70);
        b->_timebombTime = 1000.0f;
        for (int i = 0; i < 60 && b->Timebombs.empty(); ++i) Step();
        ASSERT_EQ(b->Timebombs.size(), 1u);
        auto* bomb = b->Timebombs[0]->GetComponent<BossSkillTimebomb>();
        // No finger on the field: everything runs at a fifth of its speed. 1.5 s of the
        // bomb's own time: high in its arc, the ring three quarters grown.
        Step(450);
        ASSERT_FALSE(bomb->isDead);
        EXPECT_NEAR(bomb->CountDown(), 1.5f, 0.05f);
        Bitmap img = Shot();
        const Vector3 at = b->transform()->position();
        EXPECT_GT(Around(img, at, 130, 14, BeltBrown), 300) << "the belt";
        EXPECT_GT(Around(img, at, 30, 30, BombDark), 300) << "the bomb slung on it";
        const Vector3 bombAt = bomb->transform()->position();
        EXPECT_GT(Around(img, bombAt + Vector3(0.75f, 0.0f, 0.0f), 6, 6, RingRed), 60) << "the warning ring";
        EXPECT_GT(Around(img, bombAt + Vector3(-0.75f, 0.0f, 0.0f), 6, 6, RingRed), 60) << "round the bomb";
        EXPECT_GT(Around(img, bombAt, 10, 10, BombDark), 150) << "the bomb inside its ring";
        EXPECT_EQ(Around(img, Vector3(3.0f, 2.0f, 0.0f), 12, 12, BeltBrown), 0);
    }

    // The claw down in its stamp.
    {
        auto* d = Place<DragonClawBoss>("DragonClawBoss");
        ASSERT_NE(d, nullptr);
        d->_treadCD = 1000.0f;
        Step(40);
        d->_treadCD = 0.0f;
        d->_isTread = true;
        Step();
        d->_isTread = false;
        Step(125);  // down at 2 s in
        Bitmap img = Shot();
        const Vector3 at = d->transform()->position();
        EXPECT_LT(at.y, 3.0f);
        EXPECT_GT(Around(img, at, 50, 50, ClawGreen), 500) << "the scaly foot";
        EXPECT_GT(Around(img, at + Vector3(0.0f, -1.4f, 0.0f), 60, 25, TalonIvory), 40) << "its talons";
    }

    // The jack with its fan of balls.
    {
        auto* j = Place<JackBoss>("JackBoss");
        ASSERT_NE(j, nullptr);
        j->_createBallCount = 3;
        j->_createBallCD = 0.6f;
        j->_isCreateBall = true;
        for (int i = 0; i < 120 && BallMgr::Instance()->balls.size() < 3; ++i) Step();
        ASSERT_EQ(BallMgr::Instance()->balls.size(), 3u);
        Step(3);
        Bitmap img = Shot();
        const Vector3 at = j->transform()->position();
        EXPECT_GT(Around(img, at, 60, 45, PumpkinOrange), 1500) << "the pumpkin head";
        for (auto& r : BallMgr::Instance()->balls)
            EXPECT_LT(Around(img, r->transform()->position(), 10, 10, PumpkinOrange), 200) << "the balls are balls";
    }

    // The stone, large at the top.
    {
        auto* s = Place<GiantStoneBoss>("GiantStoneBoss");
        ASSERT_NE(s, nullptr);
        Step(40);
        s->transform()->set_position(Vector3(0.0f, 13.5f, 0.0f));  // where two drops take it
        Step(5);
        Bitmap img = Shot();
        const Vector3 at = s->transform()->position();
        EXPECT_LT(at.y, 14.0f);
        EXPECT_GT(Around(img, at + Vector3(0.0f, -3.0f, 0.0f), 100, 30, StoneGrey), 4000) << "the grey boulder";
        EXPECT_EQ(Around(img, Vector3(0.0f, 3.0f, 0.0f), 30, 20, StoneGrey), 0) << "the field below stays clear";
    }
}

}  // namespace
