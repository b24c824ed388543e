// The skills in the real window on stage 101: the lightning's bolt, a bright blue-white jagged
// line from the tank up to a ball, and the big skill's five rockets with their flame trails.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GuiFixture.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/feedback/EnergyTrough.h"
#include "battle/flow/BattleModel.h"
#include "battle/skills/GuidedMissile.h"
#include "battle/skills/GuidedMissileSkill.h"
#include "battle/skills/LightSkill.h"
#include "battle/skills/SkillMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/Player101.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIMgr.h"

using namespace engine;
using guitest::Rgb;

namespace {

// The bolt: near white with a blue cast.
bool BoltWhite(Rgb p) { return p.r > 170 && p.g > 200 && p.b > 225 && p.b >= p.r; }
// The rocket's white body or red nose and fins, lit.
bool RocketPaint(Rgb p) {
    const bool white = p.r > 170 && p.g > 170 && p.b > 170;
    const bool red = p.r > 150 && p.g < 90 && p.b < 90;
    return white || red;
}
// The flame trail: orange to pale yellow.
bool Flame(Rgb p) { return p.r > 200 && p.g > 90 && p.b < 170 && p.r > p.b + 70; }

class SkillGui : public guitest::GuiFixture {
protected:
    void SetUp() override {
        BeginWindowTest("vt_skill_gui_");
        options.hasSeed = true;
        options.seed = 5;
        App::Boot(options);
        App::ResetWorld();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BallMgr::pool.clear();
        SkillMgr::pool.Clear();
        OpenWindow();
    }
    void TearDown() override {
        App::ResetWorld();
        CloseWindow();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BallMgr::pool.clear();
        SkillMgr::pool.Clear();
        EventMgr::ResetForTests();
    }
    // A frame without a screenshot.
    void Advance(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            App::Step(1.0 / 60.0);
            window.Present();
        }
    }
    template <class Pred>
    int Around(const Bitmap& img, const Vector3& world, int half, Pred pred) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        int n = 0;
        for (int y = int(s.y) - half; y <= int(s.y) + half; ++y)
            for (int x = int(s.x) - half; x <= int(s.x) + half; ++x)
                if (pred(At(img, x, y))) ++n;
        return n;
    }
};

TEST_F(SkillGui, BoltFromTheTankToABallAndRocketsWithTrails) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    BattleModel* model = BattleModel::Instance();
    for (int i = 0; i < 120 && !model->playerModel; ++i) Advance();
    ASSERT_TRUE(model->playerModel);
    model->playerModel->isCommonGuide = true;
    Advance(90);
    model->SetChapter(101);
    UIMgr::Instance()->ClosePanel();
    UIMgr::Instance()->OpenPanel("BattlePanel");
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
    auto* tank = static_cast<Player101*>(PlayerMgr::Player());
    ASSERT_NE(tank, nullptr);

    // A ball well up the field, held there with hit points to spare.
    BaseBall* ball = nullptr;
    for (int i = 0; i < 600 && !ball; ++i) {
        Advance();
        for (auto& r : BallMgr::instance->balls)
            if (BaseBall* b = r.get(); b && b->isActive && b->transform()->position().y > 4.0f &&
                                       std::fabs(b->transform()->position().x) < 3.0f)
                ball = b;
    }
    ASSERT_NE(ball, nullptr);
    ball->canMove = false;
    ball->maxBlood = ball->blood = 1000000;
    const Vector3 target = ball->transform()->position();
    tank->caterpillar->transform()->set_position(Vector3(target.x - 0.6f, -0.7f, 0.0f));

    // The lightning's cooldown is up: it strikes on the next frame.
    auto* bolt = tank->caterpillar->GetComponent<LightSkill>();
    ASSERT_NE(bolt, nullptr);
    bolt->time = bolt->CdTime();
    Bitmap img = Frame();
    ASSERT_TRUE(tank->caterpillar->GetComponent<LineRenderer>()->enabled());
    EXPECT_EQ(bolt->EndPostion, target);
    const Vector3 from = bolt->StartPosition;
    int litPoints = 0;
    for (int i = 1; i <= 9; ++i) {
        const Vector3 p = from + (target - from) * (float(i) / 10.0f);
        // The jag strays up to about a unit from the straight line: look in a wide box.
        if (Around(img, p, 40, BoltWhite) >= 8) ++litPoints;
    }
    EXPECT_GE(litPoints, 7) << "a bright line all the way from the tank to the ball";
    EXPECT_EQ(Around(img, Vector3(target.x + 3.5f, 11.5f, 0.0f), 20, BoltWhite), 0) << "and nowhere else";

    // The big skill: five rockets leave the tank, each with a flame behind it.
    SkillMgr* skills = SkillMgr::Instance();
    skills->ActiveSkillAvailableEneray = 1;
    tank->caterpillar->transform()->set_position(Vector3(0.0f, -0.7f, 0.0f));
    ASSERT_TRUE(skills->UseActiveSkill());
    auto* launcher = dynamic_cast<GuidedMissileSkill*>(skills->activeSkill.get());
    ASSERT_NE(launcher, nullptr);
    for (int i = 0; i < 40 && launcher->muzzleList.empty(); ++i) Advance();
    Advance(18);
    img = Frame();
    int rockets = 0, trails = 0;
    for (auto& r : launcher->muzzleList) {
        GuidedMissile* m = r.get();
        if (!m || m->isDead) continue;
        const Vector3 p = m->transform()->position();
        const Vector3 back = p - m->transform()->forward() * 0.45f;
        if (Around(img, p, 6, RocketPaint) >= 10) ++rockets;
        if (Around(img, back, 9, Flame) >= 10) ++trails;
    }
    EXPECT_GE(rockets, 4);
    EXPECT_GE(trails, 4);

    // The first to arrive bursts in fire where it hit.
    Vector3 impact(0.0f);
    bool hit = false;
    for (int i = 0; i < 300 && !hit; ++i) {
        Advance();
        for (auto& r : launcher->muzzleList)
            if (GuidedMissile* m = r.get(); m && m->isDead) {
                impact = m->transform()->position();
                hit = true;
                break;
            }
    }
    ASSERT_TRUE(hit);
    Advance(2);
    img = Frame();
    EXPECT_GE(Around(img, impact, 30, Flame), 40) << "a burst of fire at the impact";
}

// The energy ring on a canvas: the dark trough, and the glowing band filled clockwise from the
// top as far as its rate.
TEST_F(SkillGui, EnergyRingFillsItsBandClockwiseFromTheTop) {
    GameObject* ui = RectTransform::CreateUIObject("UILayer");
    ui->AddComponent<Canvas>();
    const GameObject* proto = Resources::Load<GameObject>("Skill/EnergyTrough");
    ASSERT_NE(proto, nullptr);
    GameObject* ring = Instantiate(proto, ui->transform());
    auto* trough = ring->GetComponent<EnergyTrough>();
    ASSERT_NE(trough, nullptr);
    Advance();
    trough->UpdateEnergy(0.6f);
    Bitmap img = Frame();
    const int cx = guitest::W / 2, cy = guitest::H / 2;
    const Rgb filled = At(img, cx + 64, cy);    // a quarter round from the top
    const Rgb empty = At(img, cx - 45, cy + 45);  // seven eighths round
    EXPECT_GT(filled.b, 200);
    EXPECT_GT(filled.b, empty.b + 60) << "the band shows only as far as its rate";
    const Rgb outside = At(img, cx, cy + 95);  // past the ring: the background
    EXPECT_LT(outside.b, filled.b - 60);
    const Rgb bolt = At(img, cx + 2, cy);      // the yellow bolt in the middle
    EXPECT_GT(bolt.r, 200);
    EXPECT_GT(bolt.g, 180);
    EXPECT_LT(bolt.b, 150);
}

}  // namespace
