// The rewarded video as it is drawn: title, countdown, a close button that ends it early,
// and a backdrop over the game's own screens.
#include <gtest/gtest.h>

#include <array>

#include "HostFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/host/RewardedVideoOverlay.h"
#include "framework/host/WatchADS.h"

using namespace engine;
using vt_test::RewardEvents;

namespace {

class HostOverlayTest : public vt_test::HostTest {
protected:
    void SetUp() override {
        BootHost(11, {true, 3.0, true});
        Input::Reset();
        EventSystem::current()->Reset();
        AddReceiver();
        watch.Init(2, EventName::GIVE_ADS_2, EventName::GIVE_NO_ADS_2);
    }
    void TearDown() override {
        HostTest::TearDown();
        Input::Reset();
        EventSystem::current()->Reset();
    }
    static Vector2 ScreenCenter(RectTransform* rt) {
        Canvas::ForceUpdateCanvases();
        std::array<Vector3, 4> w;
        rt->GetWorldCorners(w);
        Canvas* c = rt->gameObject()->GetComponentInParent<Canvas>();
        return Vector2(c->rootCanvas()->WorldToScreen((w[0] + w[2]) * 0.5f));
    }
    void Tap(Vector2 p) {
        Input::FeedMousePosition(p);
        Input::FeedMouseButton(0, true);
        Step();
        Input::FeedMouseButton(0, false);
        Step();
    }
    // The game's own full-screen button, on a canvas of its own.
    Button* GameButton(int& clicks) {
        GameObject* go = RectTransform::CreateUIObject("UILayer");
        go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>();
        GameObject* b = RectTransform::CreateUIObject("Btn", go->transform());
        auto* rt = RectTransform::Of(b);
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({1, 1});
        rt->set_sizeDelta({0, 0});
        b->AddComponent<Image>();
        auto* button = b->AddComponent<Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    WatchADS watch;
    int rewards = 0, noRewards = 0;
    bool Ask() {
        return watch.PlayWatch([this](const EventArg&) { ++rewards; }, [this](const EventArg&) { ++noRewards; });
    }
};

TEST_F(HostOverlayTest, ShowsTitleAndCountdownAboveTheGame) {
    int clicks = 0;
    GameButton(clicks);
    ASSERT_TRUE(Ask());
    RewardedVideoOverlay* v = Host().video();
    ASSERT_NE(v, nullptr);
    GameObject* go = v->gameObject();
    auto* title = go->transform()->Find("Title")->gameObject()->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Rewarded video");
    ASSERT_NE(v->countdownText(), nullptr);
    EXPECT_EQ(v->countdownText()->text(), "3");
    Step(61);
    EXPECT_EQ(v->countdownText()->text(), "2");
    Step(60);
    EXPECT_EQ(v->countdownText()->text(), "1");

    // Drawn on top: the overlay's list comes after the game's canvas.
    std::vector<UIDrawList> lists;
    CanvasRegistry::BuildDrawLists(lists);
    ASSERT_GE(lists.size(), 2u);
    EXPECT_EQ(lists.back().sortingOrder, RewardedVideoOverlay::SORTING_ORDER);
    EXPECT_FALSE(lists.back().vertices.empty());

    // The backdrop takes the game's touches while the video plays.
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(Host().video(), nullptr);
    while (Host().video()) Step();
    EXPECT_EQ(rewards, 1);
    Step();
    Tap({270, 480});
    EXPECT_EQ(clicks, 1) << "once the video is gone the game is touchable again";
}

TEST_F(HostOverlayTest, CloseButtonEndsTheVideoWithoutReward) {
    RewardEvents events;
    ASSERT_TRUE(Ask());
    Step(30);
    RewardedVideoOverlay* v = Host().video();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->closeButton(), nullptr);
    Tap(ScreenCenter(RectTransform::Of(v->closeButton()->gameObject())));
    EXPECT_EQ(Host().video(), nullptr);
    EXPECT_EQ(events.seen, std::vector<std::string>{"give_no_ads_2"});
    EXPECT_EQ(noRewards, 1);
    EXPECT_EQ(rewards, 0);
    Step(300);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(GameObject::Find("RewardedVideo"), nullptr);
}

}  // namespace
