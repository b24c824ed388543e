// The ball kinds that act on themselves, the tank or the screen: their timers at 1/64 s
// frames, the colour rule, healing, the shield, the slime and the items they drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KindFixture.h"
#include "battle/balls/BallKindRules.h"
#include "battle/balls/BallType.h"
#include "battle/balls/DropDownBall.h"
#include "battle/balls/GravityBall.h"
#include "battle/balls/HighSpeedBall.h"
#include "battle/balls/MucusBall.h"
#include "battle/balls/NormalBall.h"
#include "battle/balls/RepulsionBall.h"
#include "battle/balls/ShieldBall.h"
#include "battle/balls/TreatmentBall.h"
#include "battle/items/BattleItemView.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletBase.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Runs the special ball kinds for counted frames and checks what their timers, hits and deaths
// leave behind. With 64 frames to the second, an effect due after a period shows up one frame past
// it: 4 s is 256 frames, so the effect is expected on frame 257. The field tests spawn a ball
// through the fixture, step close to the moment of an effect, then across it, and read state,
// sounds or labels. Two plain tests call the healing and item rules directly.
constexpr double DT = 1.0 / 64;  // exact in binary: frame counts land on whole periods

class Kinds : public vt_test::KindField {};

TEST_F(Kinds, EveryKindSpawnsFromItsTemplateWithTheSharedConstants) {
    struct Case {
        std::string_view kind;
        float up, down;
        bool periodic;
    } cases[] = {{BallType::DropDownBall, 0.2f, 1.0f, false},  {BallType::HighSpeedBall, 0.3f, 1.3f, false},
                 {BallType::ExplodeBall, 0.2f, 1.0f, false},   {BallType::RepulsionBall, 0.2f, 1.0f, true},
                 {BallType::LightningBall, 0.2f, 1.0f, false}, {BallType::FrozenBall, 0.2f, 1.0f, false},
                 {BallType::TransferBall, 0.2f, 1.0f, true},   {BallType::GravityBall, 0.2f, 1.0f, true},
                 {BallType::ShieldBall, 0.2f, 1.0f, false},    {BallType::TreatmentBall, 0.2f, 1.0f, false},
                 {BallType::ChangeBall, 0.2f, 1.0f, false},    {BallType::MucusBall, 0.2f, 1.0f, false}};
    vt_test::LogCapture logs;
    for (const Case& c : cases) {
        BaseBall* b = Kind(c.kind, Vector3(0, 8, 0));
        ASSERT_NE(b, nullptr) << c.kind;
        EXPECT_EQ(b->type, c.kind);
        EXPECT_EQ(b->gameObject()->name(), std::string(c.kind) + "(Clone)");
        EXPECT_EQ(b->dieType, BallDieType::Divide) << c.kind;
        EXPECT_FLOAT_EQ(b->upMouseSpeed, c.up) << c.kind;
        EXPECT_FLOAT_EQ(b->downMouseSpeed, c.down) << c.kind;
        EXPECT_EQ(b->canSkill, c.periodic) << c.kind;
        EXPECT_TRUE(b->ball && b->text_num) << c.kind;
    }
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0);
}

TEST_F(Kinds, PeriodicSkillsWarnAndArmOnTheirFrames) {
    // Table periods: repulsion 5 s from 1 s in, gravity 6 s from 3 s in, transfer 5 s from 0.
    struct Case {
        std::string_view kind;
        int warnFrame;  // first frame of the waves (0: the kind shows none)
        // Repulsion has 5 - 1 = 4 s to go, 256 frames, and arms on 257. Gravity has 6 - 3 = 3 s,
        // 192 frames, and arms on 193. Transfer runs the full 5 s, 320 frames, and arms on 321.
        // The waves start 32 frames, half a second, before arming.
        int armFrame;
    } cases[] = {{BallType::RepulsionBall, 225, 257}, {BallType::GravityBall, 161, 193}, {BallType::TransferBall, 0, 321}};
    for (const Case& c : cases) {
        mgr->Clear();
        BallMgr::pool.clear();  // a new object: the transfer ball's timer is not reset at spawn
        BaseBall* b = Still(c.kind, Vector3(0, 8, 0));
        engine::ParticleSystem* waves = nullptr;
        if (auto* r = dynamic_cast<RepulsionBall*>(b)) waves = r->Waves();
        if (auto* g = dynamic_cast<GravityBall*>(b)) waves = g->Waves();
        for (int f = 1; f <= c.armFrame; ++f) {
            Step(1, DT);
            if (waves && (f == c.warnFrame - 1 || f == c.warnFrame)) {
                EXPECT_EQ(waves->isPlaying(), f == c.warnFrame) << c.kind << " frame " << f;
            }
            // The last frame before arming must still be unarmed; together with the check after
            // the loop this pins the flag to exactly one frame.
            if (f == c.armFrame - 1) {
                EXPECT_FALSE(b->hasSkill) << c.kind << " frame " << f;
            }
        }
        EXPECT_TRUE(b->hasSkill) << c.kind;
        Step(30, DT);
        EXPECT_TRUE(b->hasSkill) << c.kind << ": stays armed with nobody near";
    }
}

TEST_F(Kinds, MucusSplashesOnAHitOnlyOnceItsPeriodHasRun) {
    struct Case {
        int frames;
        int splashes;
    } cases[] = {{64, 0}, {65, 1}};
    for (const Case& c : cases) {
        mgr->Clear();
        engine::AudioSystem::recording()->ClearEvents();
        BaseBall* b = Still(BallType::MucusBall, Vector3(0, 8, 0), 100);
        Step(c.frames, DT);
        b->OnDamage(1, Vector3(0, 8, 0));
        EXPECT_EQ(Sounds("mucusAudio"), c.splashes) << c.frames;
        // If the period had run out, the first hit has already spent it, so the count must not
        // move.
        b->OnDamage(1, Vector3(0, 8, 0));
        EXPECT_EQ(Sounds("mucusAudio"), c.splashes) << "a second hit at once does not splash";
    }
    // The final death splashes whatever the timer says.
    engine::AudioSystem::recording()->ClearEvents();
    // No frame runs before this hit, so the period has not passed and the sound can only come from
    // the death.
    BaseBall* b = Still(BallType::MucusBall, Vector3(0, 8, 0), 5);
    b->OnDamage(5, Vector3(0, 8, 0));
    EXPECT_TRUE(b->dead);
    EXPECT_EQ(Sounds("mucusAudio"), 1);
}

TEST(TreatmentReply, HitPointsPerHeal) {
    struct Case {
        int maxBlood, reply;
    } cases[] = {{1, 1}, {99, 1}, {199, 1}, {200, 2}, {250, 2}, {1234, 12}};
    // One hit point for each full 100 of the maximum, cut down, and at least 1: 1234 gives 12, 199
    // gives 1.
    for (auto c : cases) EXPECT_EQ(TreatmentBall::Reply(c.maxBlood), c.reply) << c.maxBlood;
}

TEST_F(Kinds, TreatmentHealsAfterItsFirstWaitThenEveryPeriodAndShowsTheAmount) {
    // A maximum of 250 heals 2 at a time, and the damage below leaves enough room under the top
    // for both heals to show.
    auto* b = Still<TreatmentBall>(BallType::TreatmentBall, Vector3(0, 8, 0), 250);
    b->OnDamage(150, Vector3(0, 8, 0));
    ASSERT_EQ(b->blood, 100);
    Step(64, DT);
    EXPECT_EQ(b->blood, 100);
    Step(1, DT);  // 2 s + 1 s of the table's 3
    EXPECT_EQ(b->blood, 102);
    EXPECT_EQ(b->NumberText(), "102");
    EXPECT_EQ(Sounds("treatmentAudio"), 1);
    ASSERT_TRUE(b->LabelShowing());
    EXPECT_EQ(b->Label()->text, "+2");
    EXPECT_GT(b->Label()->color.g, 0.8f) << "a green label";
    EXPECT_LT(b->Label()->color.a, 0.1f) << "fading in";
    const float y0 = b->Label()->transform()->localPosition().y;
    // The wait starts over at the heal on frame 65. 192 frames are exactly 3 s, and the next heal
    // comes one frame later, on 258.
    Step(192, DT);
    EXPECT_EQ(b->blood, 102);
    EXPECT_GT(b->Label()->transform()->localPosition().y, y0) << "rising";
    Step(1, DT);
    EXPECT_EQ(b->blood, 104);

    // At full hit points it still shows the label and stays at the top.
    auto* full = Still<TreatmentBall>(BallType::TreatmentBall, Vector3(3, 8, 0), 99);
    Step(65, DT);
    EXPECT_EQ(full->blood, 99);
    EXPECT_EQ(full->Label()->text, "+1");
    // The label vanishes once it has faded in.
    Step(64 * 3, DT);
    // This is the ball's frame 257, one short of its next heal, so a new label cannot take the
    // place of the faded one.
    EXPECT_FALSE(full->LabelShowing() && full->Label()->text == "+1" && full->Label()->color.a > 0.95f);
}

TEST_F(Kinds, ShieldIsUpAtOnceForItsTimeThenDownFiveSeconds) {
    auto* b = Still<ShieldBall>(BallType::ShieldBall, Vector3(0, 8, 0));  // shield time 3 s
    EXPECT_FALSE(b->Shielded());
    Step(1, DT);
    EXPECT_TRUE(b->Shielded());
    // 188 frames after the shield came up is about 2.94 s and 194 frames is about 3.03 s, so the
    // exact frame of the drop is left open.
    Step(188, DT);  // well inside the 3 s
    EXPECT_TRUE(b->Shielded());
    Step(6, DT);  // just past
    EXPECT_FALSE(b->Shielded());
    // Up again 8 s after it last came up (frame 1): on frame 514.
    Step(513 - 195, DT);
    // Frame 513 is 512 frames, exactly 8 s, after the shield came up; it returns on the next one.
    EXPECT_FALSE(b->Shielded());
    Step(1, DT);
    EXPECT_TRUE(b->Shielded());
}

TEST_F(Kinds, AShieldedBallTakesNoBulletDamageButSpendsTheBullet) {
    auto* b = Still<ShieldBall>(BallType::ShieldBall, Vector3(0, 8, 0), 50);
    Step(1, DT);
    ASSERT_TRUE(b->Shielded());
    struct Case {
        bool shielded;
        int blood;
        float energy;
    } cases[] = {{true, 50, 0.0f}, {false, 43, 1.0f}};
    for (const Case& c : cases) {
        // 4 s more puts the ball on frame 257, past the 3 s shield and well ahead of its return on
        // 514.
        if (!c.shielded) Step(64 * 4, DT);
        ASSERT_EQ(b->Shielded(), c.shielded);
        BattleModel::Instance()->Energy = 0.0f;
        BulletBase* bullet = BulletMgr::CreateBullet("NormalBullet", 1.0f, 0.0f);
        ASSERT_NE(bullet, nullptr);
        bullet->FirePower = 7;
        auto* col = bullet->GetComponentInChildren<engine::Collider>();
        ASSERT_NE(col, nullptr);
        b->EnterBullet(*col);
        EXPECT_EQ(b->blood, c.blood) << "shielded " << c.shielded;
        EXPECT_FLOAT_EQ(BattleModel::Instance()->Energy, c.energy);
        EXPECT_FALSE(BulletMgr::IsLive(bullet->gameObject())) << "the bullet is removed either way";
    }
}

TEST_F(Kinds, ColourBandsFollowHitPointsAgainstTheTanksRangeAndLoadOnlyOnAChange) {
    // Two shots of power 3: a range of 60.
    record->fireSpeedLevel = 2;
    record->firePowerLevel = 3;
    ASSERT_FLOAT_EQ(PlayerMgr::GetColorRange(), 60.0f);
    const char* kinds[] = {"NormalBall", "DropDownBall", "HighSpeedBall"};
    // This name hides the fixture's Step inside the test, which runs no frames. With a range of
    // 60, the hit points 44, 29 and 14 each lie one under three quarters, half and a quarter of
    // it, while 45 is still band 1.
    struct Step {
        int blood;
        int band;
    } steps[] = {{45, 1}, {44, 2}, {29, 3}, {14, 4}};
    for (const char* kind : kinds) {
        BaseBall* b = Still(kind, Vector3(0, 8, 0), 60);
        auto* mesh = b->ball->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(mesh->sharedMaterial(), engine::Resources::Load<engine::Material>(NormalBall::BandMaterial(1)));
        engine::Material marker;  // stands for "nothing loaded since"
        int band = 1;
        for (const Step& s : steps) {
            // Put back before each hit, so a reload shows as the marker being replaced: at 45 the
            // band is still 1 and the marker must survive, at 44 the material of band 2 must take
            // its place.
            mesh->set_sharedMaterial(&marker);
            b->OnDamage(b->blood - s.blood, Vector3(0, 8, 0));
            ASSERT_EQ(b->blood, s.blood);
            const engine::Material* want =
                s.band == band ? &marker : engine::Resources::Load<engine::Material>(NormalBall::BandMaterial(s.band));
            EXPECT_EQ(mesh->sharedMaterial(), want) << kind << " at " << s.blood;
            band = s.band;
        }
        // Healing does not recolour.
        mesh->set_sharedMaterial(&marker);
        // 60 was band 1 at the spawn, but after healing the ball keeps the material it has.
        b->set_Blood(60);
        EXPECT_EQ(mesh->sharedMaterial(), &marker) << kind;
        mgr->RemoveBall(b);
    }
}

TEST(BallDrops, AnItemDropsOnlyWhileAtMostFiveLieOnTheField) {
    vt_test::BootHeadless();
    engine::App::ResetWorld();
    std::vector<std::string> made;
    // Notes each type asked for and returns a bare item, so the test can tell the type an item was
    // made as from the type it carries afterwards.
    auto make = [&](std::string_view t) -> BattleItemView* {
        made.emplace_back(t);
        return GameObject::Create("item")->AddComponent<BattleItemView>();
    };
    struct Case {
        int lying;
        bool drops;
    } cases[] = {{0, true}, {5, true}, {6, false}, {9, false}};
    for (const Case& c : cases) {
        BuffMgr::propsList.clear();
        for (int i = 0; i < c.lying; ++i) BuffMgr::propsList.emplace_back(GameObject::Create("lying"));
        made.clear();
        BattleItemView* item = BallKindRules::DropItem("ShieldBuff", "SeperateBuff", Vector3(1, 4, 0), make);
        EXPECT_EQ(item != nullptr, c.drops) << c.lying << " lying";
        if (!item) {
            // The limit is judged before anything is made: with 5 lying a sixth still drops, with
            // 6 lying the factory is not even called.
            EXPECT_TRUE(made.empty());
            continue;
        }
        EXPECT_EQ(made, std::vector<std::string>{"ShieldBuff"}) << "made as a shield item";
        EXPECT_EQ(item->type, "SeperateBuff") << "then retyped";
        EXPECT_EQ(item->transform()->position(), Vector3(1, 4, 0));
        EXPECT_FLOAT_EQ(item->speedx, BattleModel::BALL_SPEED_X);
        EXPECT_FLOAT_EQ(item->Speedy(), 0.0f);
    }
    // Emptied so that the limit cannot be why the next call returns null, and so that nothing
    // stays in the shared list for later tests.
    BuffMgr::propsList.clear();
    // Until the items exist, the real factory makes none and nothing drops.
    EXPECT_EQ(BallKindRules::DropItem("ShieldBuff", "ShieldBuff", Vector3(0), {}), nullptr);
    engine::App::ResetWorld();
}

}  // namespace
