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
#include "bosses/BossSkillBlastFireBall.h"
#include "bosses/BossSkillIceWall.h"
#include "bosses/BossSkillThunderCloud.h"
#include "bosses/HelmetBoss.h"
#include "bosses/HelmetBossStates.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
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
// The frozen ice: pale blue.
bool IcePale(Rgb p) { return p.b > 170 && p.g > 140 && p.r > 100 && p.b > p.r + 20 && p.b >= p.g; }
// The fireball: glowing orange.
bool FireOrange(Rgb p) { return p.r > 200 && p.g > 70 && p.g < 200 && p.b < 90 && p.r > p.g + 50; }
// The cloud: dark grey, a little blue.
bool CloudDark(Rgb p) { return p.r < 80 && p.g < 85 && p.b < 100 && p.b >= p.r && p.r > 12; }
// Its number: white.
bool White(Rgb p) { return p.r > 225 && p.g > 225 && p.b > 225; }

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

TEST_F(BossGui, HazardsShowBesideTheBossInTheirColours) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    BattleModel* model = BattleModel::Instance();
    for (int i = 0; i < 120 && !model->playerModel; ++i) Step();
    ASSERT_TRUE(model->playerModel);
    model->playerModel->isCommonGuide = true;
    model->playerModel->isFirstMeetBoss = false;
    for (int i = 0; i < 90; ++i) Step();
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
    BallMgr::Instance()->Clear();
    GameObject* o = BossMgr::Instance()->CreateBoss("HelmetBoss", Vector3(0.0f, 14.0f, 0.0f), 2468);
    ASSERT_NE(o, nullptr);
    Ref<HelmetBoss> boss = o->GetComponent<HelmetBoss>();
    Step();
    boss->SetSkills({{1003, 100}, {1001, 99000}});
    // The tank's body aside, out of every strike.
    GameObject* tank = PlayerMgr::Player()->player.get();
    Vector3 tp = tank->transform()->position();
    tp.x = 4.0f;
    tank->transform()->set_position(tp);

    // The boss's ice wall, frozen.
    BossSkillIceWall* wall = nullptr;
    // The waits run headless; only the last frames go to the window.
    for (int i = 0; i < 900 && !wall; ++i) {
        App::Step(1.0 / 60.0);
        if (GameObject* w = GameObject::Find("BossSkillIceWall(Clone)")) wall = w->GetComponent<BossSkillIceWall>();
    }
    ASSERT_NE(wall, nullptr) << "the boss made its wall";
    // The cloud the test makes, counting up; then a fireball in its fall on the other side.
    auto* cloudTpl = Resources::Load<GameObject>("BossSkills/BossSkillThunderCloud/BossSkillThunderCloud");
    auto* cloud = Instantiate(cloudTpl, Vector3(-3.0f, 6.0f, 0.0f), Quat::Identity())->GetComponent<BossSkillThunderCloud>();
    cloud->OnInitBlood(int(boss->MaxBlood()) / 10);
    for (int i = 0; i < 190; ++i) App::Step(1.0 / 60.0);
    ASSERT_EQ(cloud->textMesh->text, "246");
    ASSERT_FALSE(wall->IsDying());
    auto* fireTpl = Resources::Load<GameObject>("BossSkills/BossSkillBlastFireBall/BossSkillBlastFireBall");
    auto* fire = Instantiate(fireTpl, Vector3(0.0f, 14.0f, 0.0f), Quat::Identity())->GetComponent<BossSkillBlastFireBall>();
    fire->ignitionTime = -1.0f;
    fire->tenesmusTime = 0.0f;
    Step();
    ASSERT_EQ(fire->phase(), BossSkillBlastFireBall::Phase::Falling);
    Vector3 fp = fire->transform()->position();
    fp.x = 2.6f;
    fire->transform()->set_position(fp);
    fire->effSmokeTrail->GetComponent<ParticleSystem>()->Play();
    for (int i = 0; i < 20; ++i) App::Step(1.0 / 60.0);
    for (int i = 0; i < 4; ++i) Step();
    ASSERT_GT(fire->transform()->position().y, 6.0f) << "still falling";
    Bitmap shot = Shot();

    const Vector3 wallAt = wall->transform()->position();
    EXPECT_GT(Around(shot, wallAt, 70, 18, IcePale), 600) << "the pale ice blocks";
    EXPECT_GT(Around(shot, fire->transform()->position(), 16, 16, FireOrange), 120) << "the orange fireball";
    const Vector3 cloudAt = cloud->transform()->position();
    EXPECT_GT(Around(shot, cloudAt, 40, 30, CloudDark), 700) << "the dark cloud";
    EXPECT_GT(Around(shot, cloud->textMesh->transform()->position(), 26, 12, White), 40) << "its white number";
    EXPECT_GT(Around(shot, cloud->textMesh->transform()->position(), 26, 12, CloudDark), 150) << "over the cloud";
    EXPECT_NE(boss.get(), nullptr);
    EXPECT_GT(Around(shot, boss->transform()->position(), 40, 30, BodyRed), 300) << "beside the boss";
    // None of these colours where nothing is.
    EXPECT_EQ(Around(shot, Vector3(3.5f, 11.5f, 0.0f), 8, 8, FireOrange), 0);
    EXPECT_EQ(Around(shot, Vector3(3.5f, 11.5f, 0.0f), 8, 8, IcePale), 0);
}

}  // namespace
