// The board guide's steps on its real template over three board anchors made in the test.
#include <gtest/gtest.h>

#include "BoardPanelsFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "screens/board/GroupGuidePanel.h"

using namespace engine;

namespace {

// The tests open the board guide over three anchors placed in the scene, send it step numbers
// through GROUP_GUIDE, and check which step's node shows, where it lies and where the mask lets
// presses through. SetUp makes the anchors before any panel opens and keeps their positions for
// ExpectStep, which works out the expected place on its own. The last two tests follow the hands
// over time and the secondary button's cycle.
class GroupGuideTest : public vt_test::BoardPanelsTest {
protected:
    void SetUp() override {
        BoardPanelsTest::SetUp();
        GameObject* scene = GameObject::Create("GroupScene");
        const Vector3 at[3] = {{-2.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {2.5f, -0.5f, 0.0f}};
        for (int i = 0; i < 3; ++i) {
            // The nodes are named from 1, like the guide's steps, while the arrays here count from
            // 0.
            GameObject* s = GameObject::Create("step" + std::to_string(i + 1));
            s->transform()->SetParent(scene->transform(), false);
            s->transform()->set_position(at[i]);
            anchors[i] = at[i];
        }
    }
    GroupGuidePanel* Open() {
        GroupGuidePanel* p = OpenPanel<GroupGuidePanel>("GroupGuidePanel");
        EXPECT_NE(p, nullptr);
        Step();
        return p;
    }
    // Only the node of step n shows, placed over its anchor, with the mask's hole on it.
    void ExpectStep(GroupGuidePanel* p, int n) {
        SCOPED_TRACE("step " + std::to_string(n));
        Ref<RectTransform> nodes[3] = {p->mask_step1, p->mask_step2, p->mask_step3};
        Ref<RectTransform> holes[3] = {p->mask1, p->mask2, p->mask3};
        for (int i = 0; i < 3; ++i) {
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_TRUE(nodes[i]);
            EXPECT_EQ(nodes[i]->gameObject()->activeSelf(), i == n - 1);
        }
        // The anchor goes from world to screen and then into the canvas's own rectangle, because
        // the node's position is measured in canvas units.
        Vector3 s = camera->WorldToScreenPoint(anchors[n - 1]);
        Vector2 expect;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
            RectTransform::Of(canvas->gameObject()), Vector2(s.x, s.y), canvas->worldCamera(), expect));
        EXPECT_NEAR(nodes[n - 1]->anchoredPosition().x, expect.x, 0.01f);
        EXPECT_NEAR(nodes[n - 1]->anchoredPosition().y, expect.y, 0.01f);
        EXPECT_EQ(p->myGuide->_target.get(), holes[n - 1].get());
        // The mask catches presses everywhere but in the hole, where they reach the board.
        Vector2 inside = ScreenOf(holes[n - 1]->transform());
        // False means the mask does not take the press, so it falls through to what lies below;
        // the corner point (5, 5) is outside the hole and is caught.
        EXPECT_FALSE(p->myGuide->IsRaycastLocationValid(inside, canvas->worldCamera()));
        EXPECT_TRUE(p->myGuide->IsRaycastLocationValid(Vector2(5, 5), canvas->worldCamera()));
    }
    Vector3 anchors[3];
};

TEST_F(GroupGuideTest, BoardEventsMoveTheHoleAndFourEndsIt) {
    GroupGuidePanel* p = Open();
    ExpectStep(p, 1);
    EventMgr::DispachEvent(EventName::GROUP_GUIDE, 2);
    ExpectStep(p, 2);
    // 5 is no step, so the second one must stay as it was.
    EventMgr::DispachEvent(EventName::GROUP_GUIDE, 5);
    ExpectStep(p, 2);
    EventMgr::DispachEvent(EventName::GROUP_GUIDE, 3);
    ExpectStep(p, 3);
    EventMgr::DispachEvent(EventName::GROUP_GUIDE, 4);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(GroupGuideTest, HandsMoveEndlessly) {
    GroupGuidePanel* p = Open();
    RectTransform* hand = RectTransform::Of(p->mask_step1->transform()->Find("shou")->gameObject());
    const Vector2 start = hand->anchoredPosition();
    // Each way takes 0.4 s. The third check, at 1.2 s, falls in the second round, which a single
    // there-and-back would not reach.
    StepSeconds(0.4);
    EXPECT_NEAR(hand->anchoredPosition().y, 126.0f, 0.5f);
    StepSeconds(0.4);
    EXPECT_NEAR(hand->anchoredPosition().y, start.y, 0.5f) << "back and forth";
    StepSeconds(0.4);
    EXPECT_NEAR(hand->anchoredPosition().y, 126.0f, 0.5f) << "without end";

    EventMgr::DispachEvent(EventName::GROUP_GUIDE, 2);
    RectTransform* drag = RectTransform::Of(p->mask_step2->transform()->Find("shou")->gameObject());
    const Vector2 dragStart = drag->anchoredPosition();
    // 58 frames stop just short of the end of the drag, and the three after them carry it past.
    Step(58);
    EXPECT_GT(drag->anchoredPosition().x, 80.0f) << "nearly at (95, -56) after a second";
    EXPECT_LT(drag->anchoredPosition().y, -40.0f);
    Step(3);
    // Unlike the first hand, this one does not travel back: it jumps to its start, so its x is
    // near dragStart again.
    EXPECT_LT(drag->anchoredPosition().x, dragStart.x + 20.0f) << "restarts from its start";
}

TEST_F(GroupGuideTest, SecondaryButtonCyclesFromStepOne) {
    GroupGuidePanel* p = Open();
    EventMgr::DispachEvent(EventName::GROUP_GUIDE, 3);
    // The first press from step 3 leads to 1, as a step following 3 would, and the fourth shows
    // the wrap from 3 back to 1.
    const int expect[] = {1, 2, 3, 1};
    for (int e : expect) {
        InputScript s;
        // Press and release fall in different frames, and the two steps below play both, so each
        // round is one separate press.
        s.MouseButton(1, true).Wait().MouseButton(1, false);
        ScriptedInput::Play(s);
        Step(2);
        EXPECT_EQ(p->shownStep, e);
    }
    // Clears the scripted input so that none of it reaches a later test.
    ScriptedInput::Clear();
}

}  // namespace
