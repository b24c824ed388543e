// Coins and items on the field: the bounce and roll of a coin frame by frame, its shadow,
// the pickup's single credit and the pool, the items' bounce and the buff they grant.
#include <gtest/gtest.h>

#include <cmath>

#include "BuffFixture.h"
#include "battle/flow/BattleControl.h"
#include "battle/balls/BallLevelConfig.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Coins on a field of fixed size. The helpers replace the random throw of CreateGold() with given
// speeds, which makes the frame counts in the tests repeatable.
class CoinTest : public vt_test::BuffField {
protected:
    void SetUp() override {
        BuffField::SetUp();
        // Set after the base SetUp(), so these walls and this floor are the ones in force while
        // the coins move.
        BattleModel::SCREEN_LEFT = -5.0f;
        BattleModel::SCREEN_RIGHT = 5.0f;
        BattleModel::SCREEN_BOTTON = 0.0f;
    }
    // A coin at (x, y) with the given speeds.
    GoldView* Coin(float x, float y, float vx, float vy) {
        // CreateGold() picks speeds and a depth of its own, so both speeds are overwritten before
        // the first step. If no coin was made, the caller gets null.
        GoldView* c = gold->CreateGold(Vector3(x, y, 0));
        if (!c) return nullptr;
        c->speedx = vx;
        c->Speedy(vy);
        return c;
    }
    // A coin lying still at x, with nothing left of its throw.
    GoldView* RestingCoin(float x) {
        GoldView* c = Coin(x, 0.0f, 0.0f, 0.03f);
        // Stops as soon as the coin rests, or after 200 steps if it never does. A thrown coin from
        // height 4 needs 78 steps, so the limit leaves ample room.
        for (int i = 0; i < 200 && c->jumpIndex != GoldView::kAtRest; ++i) Step();
        return c;
    }
};

TEST_F(CoinTest, ThrownCoinLandsTwiceThenRests) {
    GoldView* c = Coin(0.0f, 4.0f, 0.0f, 0.03f);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, 103);
    EXPECT_EQ(c->gold, 50) << "the table's value of type 103 is kept in the coin";
    EXPECT_TRUE(c->gold4->activeSelf());
    EXPECT_FALSE(c->gold1->activeSelf());
    // Records the frames in which jumpIndex changes. The gaps are 40, 25 and 13 frames: each
    // bounce is shorter than the one before, and the third contact brings the coin to rest.
    std::vector<int> contacts;
    int last = c->jumpIndex;
    for (int f = 1; f <= 120; ++f) {
        Step();
        if (c->jumpIndex != last) contacts.push_back(f);
        last = c->jumpIndex;
    }
    EXPECT_EQ(contacts, (std::vector<int>{40, 65, 78}));
    EXPECT_EQ(c->jumpIndex, GoldView::kAtRest);
    EXPECT_EQ(c->Speedy(), 0.0f);
    EXPECT_TRUE(c->_lifeDown);
    const float y = c->transform()->position().y;
    Step(100);
    EXPECT_EQ(c->transform()->position().y, y) << "a coin at rest stays until it is picked or cleared";
}

// The starting speed and the number of frames it lasts once the coin has touched down.
struct RollCase {
    float speedx;
    int framesRolling;  // frames after the first landing with a nonzero speed
};
class CoinRollTest : public CoinTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(CoinRollTest, FrictionAfterTheFirstLanding) {
    // Starts low and already falling, so the very first step is the landing and the count below
    // begins with friction.
    GoldView* c = Coin(0.0f, -0.35f, GetParam().speedx, -0.02f);
    Step();
    ASSERT_EQ(c->jumpIndex, 1);
    int rolling = 0;
    float prev = c->speedx;
    // The limit of 1000 ends the loop even if the coin never stops.
    while (c->speedx != 0.0f && rolling < 1000) {
        Step();
        // A rolling frame takes off exactly ADDSPEEDX. The last frame is different: it cuts a
        // remainder of about 0.001 to zero, so it is checked by its size and not by the
        // difference.
        if (c->speedx != 0.0f) EXPECT_NEAR(prev - c->speedx, GoldView::ADDSPEEDX, 1e-5f);
        else EXPECT_LE(std::fabs(prev), 0.0011f) << "stops once at about 0.001";
        prev = c->speedx;
        ++rolling;
    }
    EXPECT_NEAR(rolling, GetParam().framesRolling, 1);
}
// From 0.07 down to about 0.001 in 138 frames means a loss of roughly 0.0005 a frame. A coin that
// starts at 0.001 is already at the stopping point, so it rolls for no frame, give or take one.
INSTANTIATE_TEST_SUITE_P(Speeds, CoinRollTest,
                         ::testing::Values(RollCase{0.07f, 138}, RollCase{0.001f, 0}));

// What a single step does in a given game state: f scales the movement, dv is added to the
// vertical speed.
struct StateCase {
    BattleModel::GAME_STATE state;
    float f;      // share of the step
    float dv;     // change of the vertical speed
};
class CoinStateTest : public CoinTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(CoinStateTest, TheTanksDeathSlowsTheStepButNotGravity) {
    GoldView* c = Coin(0.0f, 6.0f, 0.05f, 0.02f);
    BattleControl::SetGameState(GetParam().state);
    Step();
    const Vector3 p = c->transform()->position();
    EXPECT_NEAR(p.x, 0.05f * GetParam().f, 1e-6f);
    // The vertical speed counts three times, and the step uses the speed from before gravity was
    // added. While playing, y goes from 6 to 6 + 0.02 * 3 = 6.06; in DEAD, with a tenth of the
    // step, to 6.006.
    EXPECT_NEAR(p.y, 6.0f + 0.02f * 3.0f * GetParam().f, 1e-6f);
    EXPECT_NEAR(c->Speedy(), 0.02f + GetParam().dv, 1e-6f);
}
// In DEAD the movement drops to a tenth while gravity still acts in full; in PAUSE neither
// changes.
INSTANTIATE_TEST_SUITE_P(States, CoinStateTest,
                         ::testing::Values(StateCase{BattleModel::GAME_STATE::PLAYING, 1.0f, BattleModel::GRAVITY},
                                           StateCase{BattleModel::GAME_STATE::DEAD, 0.1f, BattleModel::GRAVITY},
                                           StateCase{BattleModel::GAME_STATE::PAUSE, 0.0f, 0.0f}));

TEST_F(CoinTest, ShadowShrinksWithHeightAndHidesForADeadCoin) {
    struct Case { float y; float scale; };
    // The shadow lies at y = -0.7. At heights 0, 0.5 and 1.2 above it the scale is 0.05, 0.025 and
    // 0, which fits 0.05 * (1 - height) held at zero from height 1 upwards.
    for (Case k : {Case{-0.7f, 0.05f}, Case{-0.2f, 0.025f}, Case{0.5f, 0.0f}}) {
        GoldView* c = Coin(1.0f, k.y, 0.0f, 0.0f);
        // CreateGold() chooses its own depth, so the position is set again to have a known z for
        // the shadow to follow.
        c->transform()->set_position(Vector3(1.0f, k.y, 2.0f));
        c->UpdateShadow();
        const Transform* s = c->_shadow->transform();
        EXPECT_EQ(s->position(), Vector3(1.0f, -0.7f, 2.0f));
        EXPECT_NEAR(s->localScale().x, k.scale, 1e-6f) << "height " << k.y + 0.7f;
        c->dead = true;
        c->UpdateShadow();
        EXPECT_EQ(s->position().y, -20.0f);
        // Taken off the field at the end of each case, so that the next one starts with a coin
        // that is live again.
        gold->RemoveGold(c->gameObject());
    }
}

TEST_F(CoinTest, TwoContactsCreditFiveOnceAndTheCoinIsPooled) {
    GoldView* c = RestingCoin(2.0f);
    ASSERT_EQ(c->jumpIndex, GoldView::kAtRest);
    int panels = 0;
    EventMgr::AddEventListener(EventName::UPDATE_GOLD_PANEL, this, [&](const EventArg&) { ++panels; });
    GameObject* a = Toucher("Player");
    GameObject* b = Toucher("Player");
    const Vector3 at = c->transform()->position();
    a->transform()->set_position(at);
    // The second toucher stands 0.1 beside the first, so both overlap the coin in the same steps.
    // Credit, panel event and sound must still come once.
    b->transform()->set_position(at + Vector3(0.1f, 0, 0));
    Step(2);
    EXPECT_FALSE(c->m_collider->enabled()) << "no more contacts while it flies to the tank";
    // The credit comes at the end of the flight to the tank, not at the touch. That moment also
    // marks the coin dead and switches its collider back on.
    StepSeconds(0.45);
    EXPECT_EQ(model->goldCount, 5) << "5 whatever the type's value (" << c->gold << ")";
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(Sounds("pickAudio"), 1);
    EXPECT_TRUE(c->dead);
    EXPECT_TRUE(c->m_collider->enabled()) << "ready for its next throw";
    // The toast.
    GameObject* toast = GameObject::Find("GoldToast(Clone)");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetComponent<TextMesh>()->text, "+5");
    // A toast appears at 1.3 times its normal scale, here 0.08 * 1.3 = 0.104, and is back at the
    // normal scale by the time it is pooled.
    EXPECT_NEAR(toast->transform()->localScale().x, 0.08f * 1.3f, 1e-5f);

    // Long enough for the toast to rise and fade. An idle count of exactly 1 for coin and toast
    // also shows that neither was put back twice.
    StepSeconds(1.5);
    EXPECT_EQ(model->goldCount, 5);
    EXPECT_TRUE(gold->golds.empty());
    EXPECT_EQ(GoldMgr::pool.IdleCount("Gold(Clone)"), 1);
    EXPECT_EQ(GoldMgr::pool.IdleCount("GoldToast(Clone)"), 1) << "the toast is back after its rise";
    EXPECT_NEAR(toast->transform()->localScale().x, GoldMgr::kToastScale, 1e-6f);
}

TEST_F(CoinTest, AReusedToastIsReadableAgain) {
    GameObject* t = gold->CreateGoldToast(5, Vector3(0, 5, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->transform()->eulerAngles().z, 11.0f, 1e-3f);
    StepSeconds(1.6);  // risen, flashed, faded and pooled
    ASSERT_EQ(GoldMgr::pool.IdleCount("GoldToast(Clone)"), 1);
    // The toast goes into the pool faded out. The next use therefore has to restore alpha, scale,
    // text and position, or the new toast would be invisible.
    EXPECT_LT(t->GetComponent<TextMesh>()->color.a, 0.01f);
    GameObject* again = gold->CreateGoldToast(7, Vector3(1, 4, 0));
    ASSERT_EQ(again, t);
    EXPECT_EQ(again->GetComponent<TextMesh>()->text, "+7");
    EXPECT_FLOAT_EQ(again->GetComponent<TextMesh>()->color.a, 1.0f);
    EXPECT_NEAR(again->transform()->localScale().x, GoldMgr::kToastScale * 1.3f, 1e-6f);
    EXPECT_EQ(again->transform()->position(), Vector3(1, 4, 0));
}

// A moment for the clear, before or after the flight has paid out, and the gold expected by then.
struct ClearCase {
    double after;  // seconds from the touch to the clear
    int credit;
};
class CoinClearTest : public CoinTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(CoinClearTest, ClearingAPickedCoinPoolsItOnceAndStopsIt) {
    GoldView* c = RestingCoin(-2.0f);
    GameObject* p = Toucher("Player");
    p->transform()->set_position(c->transform()->position());
    StepSeconds(GetParam().after);
    // The toucher is moved far away before the clear, so no further contact can play a part in
    // what follows.
    p->transform()->set_position(Vector3(9000, 0, 0));
    GoldMgr::ClearGold();
    EXPECT_TRUE(c->dead);
    EXPECT_EQ(GoldMgr::pool.IdleCount("Gold(Clone)"), 1);
    const Vector3 parked = c->transform()->position();
    // Outlasts the flight. If the clear had left it running, the parked coin would move, be
    // credited late or enter the pool a second time.
    StepSeconds(1.5);
    EXPECT_EQ(c->transform()->position(), parked) << "its flight ended with the clear";
    EXPECT_EQ(GoldMgr::pool.IdleCount("Gold(Clone)"), 1) << "pooled once";
    EXPECT_EQ(model->goldCount, GetParam().credit);
    // Reused: the same coin, live and touchable again.
    GoldView* again = gold->CreateGold(Vector3(0, 3, 0));
    EXPECT_EQ(again, c);
    EXPECT_FALSE(again->dead);
    EXPECT_TRUE(again->m_collider->enabled());
    EXPECT_EQ(GoldMgr::pool.IdleCount("Gold(Clone)"), 0);
}
// At 0.2 s the coin is still flying and the clear forfeits it; at 0.8 s the 5 are already credited
// and stay.
INSTANTIATE_TEST_SUITE_P(Moments, CoinClearTest,
                         ::testing::Values(ClearCase{0.2, 0}, ClearCase{0.8, 5}));

TEST_F(CoinTest, ThrowsSpreadWithinTheirRanges) {
    // The throw is random, so 40 coins are sampled. The sideways speed may go either way with a
    // size from 0.06 to 0.08, the upward speed is one of three fixed values, and the depth lies
    // between -2.5 and 4.
    for (int i = 0; i < 40; ++i) {
        GoldView* c = gold->CreateGold(Vector3(1, 6, 0));
        const float ax = std::fabs(c->speedx), vy = c->Speedy(), z = c->transform()->position().z;
        EXPECT_TRUE(ax >= 0.06f && ax <= 0.08f) << ax;
        EXPECT_TRUE(std::fabs(vy - 0.03f) < 1e-6f || std::fabs(vy - 0.05f) < 1e-6f || std::fabs(vy - 0.07f) < 1e-6f)
            << vy;
        EXPECT_TRUE(z >= -2.5f && z <= 4.0f) << z;
    }
    EXPECT_EQ(gold->golds.size(), 40u);
    GoldMgr::ClearGold();
    EXPECT_TRUE(gold->golds.empty());
    EXPECT_EQ(GoldMgr::pool.IdleCount("Gold(Clone)"), 40);
}

// ----- items ------------------------------------------------------------------------------

class ItemTest : public CoinTest {
protected:
    void SetUp() override {
        CoinTest::SetUp();
        ASSERT_NE(MakeTank(), nullptr);
    }
};

TEST_F(ItemTest, AnItemBouncesForEverToTheSameHeight) {
    BattleItemView* item = BuffMgr::CreatProps("ShieldBuff");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform()->localScale(), Vector3(1.5f));
    EXPECT_NEAR(item->opposit, ConfigMgr::Instance()->Get<BallLevelConfig>()[0].opposite * 0.5f, 1e-6f);
    item->transform()->set_position(Vector3(3, 3, 0));
    // The item is created with speeds of its own; zeroing them turns this into a plain drop from
    // height 3.
    item->Speedx(0.0f);
    item->Speedy(0.0f);
    std::vector<int> landings;
    for (int f = 1; f <= 180; ++f) {
        Step();
        // A frame counts as a landing when the item is at or below y = 0. The drop from 3 takes 42
        // frames, and the next landing follows 65 frames later, after one full rise and fall.
        if (item->transform()->position().y <= 0.0f) landings.push_back(f);
    }
    ASSERT_GE(landings.size(), 2u);
    EXPECT_EQ(landings[0], 42);
    EXPECT_EQ(landings[1], 107);
}

TEST_F(ItemTest, AnItemShowsItsBuffAndTheTankTakesItOnce) {
    BattleItemView* item = BuffMgr::CreatProps("FrozenBuff");
    ASSERT_NE(item, nullptr);
    auto* icon = item->transform()->Find("icon")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(icon->material()->mainTexture(), Resources::Load<Texture2D>("BattleItem/FrozenBuff"));
    ASSERT_EQ(BuffMgr::propsList.size(), 1u);
    // Onto the tank's body.
    item->transform()->set_position(tank->caterpillar->transform()->position() + Vector3(0, 0.8f, 0));
    Step(2);
    EXPECT_TRUE(BuffMgr::BuffExit("FrozenBuff"));
    EXPECT_EQ(reports.acquired, std::vector<std::string>{"FrozenBuff"});
    EXPECT_TRUE(BuffMgr::propsList.empty());
    EXPECT_EQ(BuffMgr::propsPool.IdleCount("BattleItem(Clone)"), 1);
    EXPECT_EQ(Count("Stars01(Clone)"), 1);
    // Further steps with the tank in the same place must not grant the buff again.
    Step(3);
    EXPECT_EQ(reports.acquired.size(), 1u);
    StepSeconds(2.0);
    EXPECT_EQ(Count("Stars01(Clone)"), 0) << "the sparkle ends itself";
    // The pooled item comes back for the next drop, with its new picture.
    BattleItemView* next = BuffMgr::CreatProps("SeperateBuff");
    EXPECT_EQ(next, item);
    EXPECT_EQ(icon->material()->mainTexture(), Resources::Load<Texture2D>("BattleItem/SeperateBuff"));
}

TEST_F(ItemTest, ClearPropsPoolsEveryItemOnce) {
    for (const char* t : {"ShieldBuff", "FrozenBuff", "FireIncreaseBuff"}) {
        BattleItemView* it = BuffMgr::CreatProps(t);
        ASSERT_NE(it, nullptr);
        // Height 8 keeps the items clear of the tank while the list is being emptied.
        it->transform()->set_position(Vector3(3, 8, 0));
    }
    // One item leaves by itself, then the list is cleared twice. An idle count of 3 shows that
    // neither the removed item nor the second clear pools anything again.
    BuffMgr::RemoveProps(BuffMgr::propsList[0].get());
    BuffMgr::ClearProps();
    BuffMgr::ClearProps();
    EXPECT_TRUE(BuffMgr::propsList.empty());
    EXPECT_EQ(BuffMgr::propsPool.IdleCount("BattleItem(Clone)"), 3);
    EXPECT_EQ(BuffMgr::CreatProps("ShieldBuff")->transform()->localScale(), Vector3(1.5f));
}

}  // namespace
