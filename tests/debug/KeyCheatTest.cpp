// The keyboard cheats, driven by scripted key presses, and the kill counter the balls feed.
#include <gtest/gtest.h>

#include "DebugFixture.h"
#include "battle/balls/FrozenBall.h"
#include "battle/buffs/ShieldBuff.h"
#include "debug/keyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"

using engine::KeyCode;
using engine::Vector3;

namespace {

class KeyCheatTest : public vt_test::DebugField {
protected:
    // The base fixture goes first, since the tank and the cheat object are built on the field it
    // sets up. The closing step gives the component its first frame, so every test body starts
    // with it ready for key presses.
    void SetUp() override {
        DebugField::SetUp();
        MakeTank();
        keys = engine::GameObject::Create("keyCode")->AddComponent<keyCode>();
        Step();  // its first frame
    }
    // Each call plays a new script of one tap and runs two frames before returning, so a caller
    // can check the result at once.
    void Press(KeyCode k) {
        engine::InputScript s;
        s.KeyTap(k);
        engine::ScriptedInput::Play(s);
        Step(2);
    }
    // Splits a ball of size 2 once: the split and its two halves appear.
    void SplitOne() {
        BaseBall* b = balls->CreateBall("NormalBall", Vector3(2, 6, 0), 2, 10);
        ASSERT_NE(b, nullptr);
        // 1000 damage against a blood of 10 makes the split certain in a single hit.
        b->OnDamage(1000, b->transform()->position());
    }

    keyCode* keys = nullptr;
};

TEST_F(KeyCheatTest, FirstFrameStoresTheInstanceAndSpace) {
    EXPECT_EQ(keyCode::instance.get(), keys);
    EXPECT_EQ(keys->currentKey, KeyCode::Space);
    EXPECT_FALSE(keys->haskey);
}

// haskey is left as the fixture found it, off. The four keys cover one spawn, one buff, Space and
// the explosion; 50 and 1 are the values blood and level hold before any draw. The split at the
// end shows that counting kills does not depend on the switch.
TEST_F(KeyCheatTest, SwitchedOffNoKeyActsButSplitsStillCount) {
    for (KeyCode k : {KeyCode::Alpha1, KeyCode::D, KeyCode::Space, KeyCode::L}) Press(k);
    EXPECT_TRUE(LiveBalls().empty());
    EXPECT_FALSE(BuffMgr::BuffExit("ShieldBuff"));
    EXPECT_EQ(keys->blood, 50) << "nothing drawn";
    EXPECT_EQ(keys->level, 1);
    SplitOne();
    EXPECT_EQ(keys->killCount, 1);
    EXPECT_EQ(LiveBalls().size(), 2u);
}

TEST_F(KeyCheatTest, SpawnKeysGiveTheirKindWithDrawnLevelAndBlood) {
    keys->haskey = true;
    struct Case {
        KeyCode key;
        const char* kind;
    };
    const Case cases[] = {{KeyCode::Alpha7, "FrozenBall"}, {KeyCode::Alpha0, "ShieldBall"},
                          {KeyCode::Alpha1, "NormalBall"}, {KeyCode::E, "MucusBall"},
                          {KeyCode::Q, "TreatmentBall"},   {KeyCode::W, "ChangeBall"}};
    int all = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Leaves the ball of the next press alone on the field, which the size check and live[0]
        // rely on. It does not reset allCount.
        balls->Clear();
        Press(c.key);
        std::vector<BaseBall*> live = LiveBalls();
        ASSERT_EQ(live.size(), 1u);
        BaseBall* b = live[0];
        EXPECT_EQ(b->type, c.kind);
        if (c.key == KeyCode::Alpha7) EXPECT_NE(b->GetComponent<FrozenBall>(), nullptr);
        // Level and blood are drawn afresh, so they are compared with the fields of the component
        // and with their ranges, not with fixed numbers.
        EXPECT_EQ(b->level, keys->level);
        EXPECT_GE(b->level, 1);
        EXPECT_LE(b->level, 4);
        EXPECT_EQ(b->blood, keys->blood);
        EXPECT_GE(b->blood, 50);
        EXPECT_LE(b->blood, 199);
        // A ball of level n stands for itself and all the halves below it, 2^n - 1 in total: level
        // 3 gives 1 + 2 + 4 = 7. The sum runs on over the cases, so level 2 followed by level 3
        // must read 3, then 10.
        all += (1 << b->level) - 1;
        EXPECT_EQ(keys->allCount, all);
    }
}

TEST_F(KeyCheatTest, BuffKeysGrantTheirBuffs) {
    keys->haskey = true;
    const std::pair<KeyCode, const char*> cases[] = {
        {KeyCode::D, "ShieldBuff"}, {KeyCode::A, "FireIncreaseBuff"}, {KeyCode::S, "FrozenBuff"},
        {KeyCode::F, "SeperateBuff"}};
    for (auto [key, buff] : cases) {
        SCOPED_TRACE(buff);
        // Checked before the press as well, so that the buff found afterwards can only come from
        // this key.
        EXPECT_FALSE(BuffMgr::BuffExit(buff));
        Press(key);
        EXPECT_TRUE(BuffMgr::BuffExit(buff));
    }
    EXPECT_NE(Buff<ShieldBuff>(), nullptr);
}

TEST_F(KeyCheatTest, SpaceSwitchesOffTheTanksCollidersAndZeroesTheCounts) {
    // The pass without Space is the control: it proves that the ball dropped below does cost a
    // loss, so that a pass with no loss means something.
    for (bool space : {false, true}) {
        SCOPED_TRACE(space ? "after Space" : "without Space");
        keys->haskey = true;
        MakeTank();
        Step();
        losses = 0;
        // The spawn key raises allCount and the split raises killCount. Both must be above zero
        // here, or the zeroes after Space would prove nothing.
        Press(KeyCode::Alpha3);
        SplitOne();
        ASSERT_GT(keys->allCount, 0);
        ASSERT_GT(keys->killCount, 0);
        // Takes away the balls used for counting, so that the one created below is the only one
        // that can reach the tank.
        balls->Clear();
        if (space) {
            Press(KeyCode::Space);
            EXPECT_EQ(keys->allCount, 0);
            EXPECT_EQ(keys->killCount, 0);
            for (auto* box : tank->gameObject()->GetComponentsInChildren<engine::BoxCollider>(true))
                EXPECT_FALSE(box->enabled());
        }
        BallData d;
        // With no sideways speed and a start at BodyX(), the ball stays in line with the tank.
        d.movingCenter = false;
        d.speedx = 0.0f;
        ASSERT_NE(balls->CreateBall("NormalBall", Vector3(BodyX(), 2.5f, 0.0f), 1, 50, &d), nullptr);
        StepSeconds(2.0);
        EXPECT_EQ(losses > 0, !space);
        // The control pass ends in a loss, so the game state is put back before the next pass
        // builds its tank.
        BattleControl::SetGameState(GAME_STATE::PLAYING);
        balls->Clear();
    }
}

TEST_F(KeyCheatTest, PClearsTheFieldAndLExplodesHere) {
    keys->haskey = true;
    // A place away from the origin shows that the explosion takes its position from the cheat
    // object.
    keys->transform()->set_position(Vector3(1, 2, 0));
    Press(KeyCode::Alpha1);
    Press(KeyCode::Alpha2);
    ASSERT_EQ(LiveBalls().size(), 2u);
    Press(KeyCode::P);
    EXPECT_TRUE(LiveBalls().empty());
    ASSERT_EQ(engine::GameObject::Find("a_shouji01_01(Clone)"), nullptr);
    Press(KeyCode::L);
    engine::GameObject* boom = engine::GameObject::Find("a_shouji01_01(Clone)");
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->transform()->position(), Vector3(1, 2, 0));
    // The scale grows by 0.4 a level around 2.0 at level 2: level 1 gives 1.6 and level 4 gives
    // 3.2.
    EXPECT_NEAR(boom->transform()->localScale().x, float(keys->level - 2) * 0.4f + 2.0f, 1e-5f) << "sized by level";
}

}  // namespace
