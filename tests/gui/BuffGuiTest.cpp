// Buffs, coins and an item in the real window: a glowing bubble round the tank, three orange
// helper tanks lined up to its right, gold coins resting with their shadows and a floating
// item badge, each found by its colour where the battle has it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "battle/balls/BallMgr.h"
#include "battle/tank/SeperateBuff.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/GoldMgr.h"
#include "battle/items/BattleItemView.h"
#include "battle/items/GoldView.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/Player101.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIMgr.h"
#include "gui/GuiFixture.h"

using namespace engine;

namespace {

using namespace guitest;

// The helpers' orange paint, lit or in shade.
bool HelperOrange(Rgb p) { return p.r > 150 && p.r > p.g + 45 && p.g > p.b + 25; }
// Gold: bright, warm, little blue.
bool CoinGold(Rgb p) { return p.r > 190 && p.g > 130 && p.b + 40 < p.g && p.r >= p.g; }
// The shield's cyan tint over the dark blue sky.
bool ShieldTint(Rgb p) { return p.b > 130 && p.g > 100 && p.b > p.r + 40; }

class BuffGui : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_buffgui_"));
        options.hasSeed = true;
        options.seed = 21;
        App::Boot(options);
        App::ResetWorld();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        ClearPools();
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
    }
    void TearDown() override {
        App::ResetWorld();
        CloseWindow();
        ClearPools();
        EventMgr::ResetForTests();
    }
    static void ClearPools() {
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BuffMgr::propsPool.Clear();
        GoldMgr::pool.Clear();
    }
    // Frames of the battle with its waves held back: the field keeps only what the test
    // put there.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            App::Step(1.0 / 60.0);
            if (quiet && BallMgr::Instance()) BallMgr::Instance()->Clear();
            window.Present();
        }
    }
    bool quiet = false;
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

TEST_F(BuffGui, ShieldHelpersCoinsAndAnItemOnTheField) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    BattleModel* model = BattleModel::Instance();
    for (int i = 0; i < 120 && !model->playerModel; ++i) Frames(1);
    ASSERT_TRUE(model->playerModel);
    model->playerModel->isCommonGuide = true;
    Frames(90);
    model->SetChapter(101);
    UIMgr::Instance()->ClosePanel();
    UIMgr::Instance()->OpenPanel("BattlePanel");
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
    quiet = true;
    ASSERT_EQ(model->gameState, BattleModel::GAME_STATE::PLAYING);
    auto* tank = static_cast<Player101*>(PlayerMgr::Player());
    ASSERT_NE(tank, nullptr);

    BuffMgr::AddBuff("ShieldBuff");
    for (int i = 0; i < 3; ++i) BuffMgr::AddBuff("SeperateBuff");
    GoldMgr* gold = GoldMgr::Instance();
    ASSERT_NE(gold, nullptr);
    for (float x : {-3.6f, -2.9f, -2.2f}) {
        GoldView* c = gold->CreateGold(Vector3(x, 3.0f, 0.0f));
        ASSERT_NE(c, nullptr);
        c->speedx = -0.01f;
        c->transform()->set_position(Vector3(x, 3.0f, 0.0f));
    }
    BattleItemView* item = BuffMgr::CreatProps("FrozenBuff");
    ASSERT_NE(item, nullptr);
    item->transform()->set_position(Vector3(-1.8f, 5.5f, 0.0f));
    item->Speedx(0.0f);
    Frames(150);  // helpers lined up, coins at rest

    Bitmap img = Shot();
    const Vector3 body = tank->caterpillar->transform()->position();

    // The bubble: a cyan glow above the turret, inside the sphere.
    EXPECT_GT(Around(img, body + Vector3(0.0f, 2.1f, 0.0f), 8, ShieldTint), 60) << "the shield's bubble";
    // Three helpers, one unit apart to the tank's right, each in its orange paint.
    SeperateBuff* helpers = tank->GetComponent<SeperateBuff>();
    ASSERT_NE(helpers, nullptr);
    ASSERT_EQ(helpers->Separations.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Vector3 p = helpers->Separations[i]->transform()->position();
        EXPECT_NEAR(p.x - body.x, float(i + 1), 0.1f);
        EXPECT_GT(Around(img, p + Vector3(0.0f, 0.45f, 0.0f), 6, HelperOrange), 40) << "helper " << i + 1;
    }
    // The coins lie gold where they came to rest.
    ASSERT_EQ(gold->golds.size(), 3u);
    for (auto& r : gold->golds) {
        auto* c = r->GetComponent<GoldView>();
        EXPECT_EQ(c->jumpIndex, GoldView::kAtRest);
        EXPECT_GT(Around(img, r->transform()->position(), 4, CoinGold), 20) << "coin at " << r->transform()->position().x;
    }
    // The item's badge: its light-blue disc, with a white rim.
    const Vector3 ip = item->transform()->position();
    auto badgeBlue = [](Rgb p) { return p.b > 180 && p.g > 120 && p.r < 170; };
    EXPECT_GT(Around(img, ip, 10, badgeBlue), 60) << "the item at " << ip.x << ", " << ip.y;
    // A pickup's toast: a "+5" in gold flashing red, large enough to read, over the sky.
    const Vector3 toastAt(-2.5f, 7.0f, 0.0f);
    ASSERT_NE(gold->CreateGoldToast(5, toastAt), nullptr);
    Frames(6);
    Bitmap toast = Shot();
    auto textGold = [](Rgb p) { return p.r > 200 && p.b < 120; };
    const int glyphs = Around(toast, toastAt + Vector3(0.0f, 0.1f, 0.0f), 30, textGold);
    EXPECT_GT(glyphs, 150) << "the toast's digits";
    EXPECT_LT(glyphs, 61 * 61 / 2) << "text, not a filled box";
    // Away from all of them: the plain sky.
    const Rgb sky = At(img, 20, H - 300);
    EXPECT_FALSE(HelperOrange(sky) || CoinGold(sky) || ShieldTint(sky));
}

TEST_F(BuffGui, SnowFallsOverTheFieldInAFreeze) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    BattleModel* model = BattleModel::Instance();
    for (int i = 0; i < 120 && !model->playerModel; ++i) Frames(1);
    ASSERT_TRUE(model->playerModel);
    model->playerModel->isCommonGuide = true;
    Frames(90);
    model->SetChapter(101);
    UIMgr::Instance()->ClosePanel();
    UIMgr::Instance()->OpenPanel("BattlePanel");
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
    quiet = true;
    Frames(10);
    // Pale pixels over the sky, where nothing else is drawn.
    auto flakes = [&](const Bitmap& img) {
        int n = 0;
        for (int y = H / 3; y < H - 40; y += 2)
            for (int x = 0; x < W; x += 2) {
                Rgb p = At(img, x, y);
                if (p.r > 120 && p.g > 130 && p.b > 150) ++n;
            }
        return n;
    };
    const int before = flakes(Shot());
    BuffMgr::AddBuff("FrozenBuff");
    Frames(90);
    const int during = flakes(Shot());
    EXPECT_GT(during, before + 150) << "snow over the field";
    BuffMgr::RemoveAllBuff(false);
    Frames(2);
    EXPECT_LT(flakes(Shot()), before + 40) << "the snow goes with the freeze";
}

}  // namespace
