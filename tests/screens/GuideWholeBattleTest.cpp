// A new player's first battle on the real start scene: the loading panel hands over to the
// guide, a scripted finger follows the hand under the two drop-down balls, swipes up at the
// hint for the big skill, and the third ball's death ends the guide with a won battle that
// the save keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../framework/FrameworkFixture.h"
#include "battle/balls/BallMgr.h"
#include "battle/flow/BattleModel.h"
#include "engine/core/Camera.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/FileMgr.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/SaveGame.h"
#include "framework/core/SerializeMgr.h"
#include "framework/ui/UIMgr.h"
#include "screens/popups/GuidePanel.h"

using namespace engine;

namespace {

class GuideWholeBattleTest : public vt_test::FrameworkTest {
protected:
    void TearDown() override {
        ScriptedInput::Clear();
        SaveGame::WaitForSaves();
        vt_test::FrameworkTest::TearDown();
    }
    static GuidePanel* Guide() {
        GameObject* ui = GameObject::Find("UILayer");
        Transform* t = ui ? ui->transform()->Find("GuidePanel") : nullptr;
        return t ? t->gameObject()->GetComponent<GuidePanel>() : nullptr;
    }
    static void Finger(InputScript s) { ScriptedInput::Play(s); }
};

TEST_F(GuideWholeBattleTest, ANewPlayerIsTaughtAndWinsTheFirstBattle) {
    Screen::SetResolution(540, 960);
    int wins = 0;
    std::vector<int> steps;
    EventMgr::AddEventListener(EventName::WIN, this, [&wins](const EventArg&) { ++wins; });
    EventMgr::AddEventListener(EventName::EXECUTE_GUIDE, this, [&steps](const EventArg& a) { steps.push_back(a.AsInt()); });
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    BattleModel* model = BattleModel::Instance();

    // The loading panel hands the first battle to the guide after a second.
    GuidePanel* g = nullptr;
    for (int f = 0; f < 150 && !(g = Guide()); ++f) App::Step(1.0 / 60.0);
    ASSERT_NE(g, nullptr) << "the guide opened with the first battle";
    EXPECT_EQ(model->chapter, 101);
    // The finger goes down once the loading panel has gone: a press on it would be its own.
    for (int f = 0; f < 60; ++f) App::Step(1.0 / 60.0);

    // Follow the hand while it shows, finger down (the tank fires while it is held).
    bool pressed = false;
    int swipes = 0;
    double lastSwipe = 0.0;
    float fingerX = 270.0f;
    double t0 = Time::timeAsDouble();
    while (wins == 0 && Time::timeAsDouble() - t0 < 90.0) {
        App::Step(1.0 / 60.0);
        Canvas::ForceUpdateCanvases();
        const bool hint = g->arrow && g->arrow->gameObject()->activeInHierarchy();
        // A player swipes again when a stroke did nothing (the charge lands after its star).
        if (hint && ScriptedInput::idle() && Time::timeAsDouble() - lastSwipe > 1.0) {
            lastSwipe = Time::timeAsDouble();
            ++swipes;
            // The swipe hint: lift, then a quick stroke up from the bottom.
            const Vector2 from(270.0f, 200.0f), to(270.0f, 800.0f);
            Finger(InputScript().Release().Wait(2).Press(from).Wait().Drag(to, 6).Release().Wait(2));
            pressed = false;
            continue;
        }
        if (hint || !ScriptedInput::idle()) continue;
        // The tank follows the finger's movement: move the finger the way the hand slides,
        // from the tank toward the point it points at.
        const Vector3 tank = model->MainCamera->WorldToScreenPoint(g->player->transform()->position());
        const Vector3 goal = model->MainCamera->WorldToScreenPoint(g->pos_ball);
        fingerX = std::clamp(fingerX + (goal.x - tank.x) * 0.25f, 5.0f, 535.0f);
        InputScript s;
        if (!pressed) s.Press(Vector2(fingerX, 300.0f));
        else s.MoveTo(Vector2(fingerX, 300.0f));
        Finger(s);
        pressed = true;
    }
    EXPECT_EQ(wins, 1);
    EXPECT_GE(swipes, 1) << "the hint showed";
    EXPECT_LE(swipes, 2) << "a stroke once the charge is there uses it";
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(model->killBalls, 3) << "the two drop-down balls and the third";
    ASSERT_NE(model->GetPlayerModel(), nullptr);
    EXPECT_TRUE(model->GetPlayerModel()->isCommonGuide);
    EXPECT_FALSE(g->gameObject()->activeSelf());

    // The save written from now on holds the finished guide.
    SaveGame::SaveNow();
    SaveGame::WaitForSaves();
    auto bytes = FileMgr::ReadFile("player");
    ASSERT_TRUE(bytes.has_value());
    auto disk = SerializeMgr::Deserialize<PlayerModel>(*bytes);
    ASSERT_NE(disk, nullptr);
    EXPECT_TRUE(disk->isCommonGuide);
    EXPECT_TRUE(disk->First_overGuide);
}

}  // namespace
