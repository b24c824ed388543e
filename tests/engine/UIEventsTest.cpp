// Pointer routing: hit tests, clicks and drags, controls.
#include "UITestSupport.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

// A full-screen cover whose hole lets presses through, like the board guide's mask: a
// custom-mesh graphic and a raycast filter.
class HoleCover : public MaskableGraphic, public IRaycastFilter {
    VT_COMPONENT(HoleCover)
public:
    // Left empty, the cover has no hole.
    Ref<RectTransform> target;
    // Counts mesh builds so a test can tell a cached mesh from a rebuilt one.
    int builds = 0;
    // True means the cover takes the press. Inside the target's rectangle it answers false, and
    // the press goes on to whatever lies behind.
    bool IsRaycastLocationValid(const Vector2& sp, Camera* cam) override {
        RectTransform* t = target.get();
        return !t || !RectTransformUtility::RectangleContainsScreenPoint(t, sp, cam);
    }

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        ++builds;
        Rect r = rectTransform()->rect();
        // Vertices 0 to 3 are the outer corners, clockwise from the top left; 4 to 7 are a 20 by
        // 20 square around the local origin in the same order. The drawn hole is fixed and does
        // not follow target, which affects presses alone.
        for (Vector2 p : {Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMax()), Vector2(r.xMax(), r.yMin()),
                          Vector2(r.xMin(), r.yMin()), Vector2(-10, 10), Vector2(10, 10), Vector2(10, -10), Vector2(-10, -10)})
            vh.AddVert(Vector3(p, 0), color_, Vector2(0));
        // Two triangles for each side of the ring, eight in all, which leave the inner square
        // open. The first pair, 4 0 1 and 4 1 5, is the top side.
        const int tris[] = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4};
        for (int i = 0; i < 24; i += 3) vh.AddTriangle(tris[i], tris[i + 1], tris[i + 2]);
        vh.AddTriangle(0, 1, 99);  // out of range: ignored
    }
};

class Events : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
    }
    // The listener keeps the clicks pointer, so the counter has to outlive the presses. The image
    // goes on first to give the button a graphic that can be hit.
    Button* MakeButton(Transform* parent, const char* name, Vector2 pos, Vector2 size, int* clicks) {
        Image* img = Img(parent, name, pos, size);
        Button* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Worked out afresh on each call, so it follows an object that has moved.
    Vector2 At(Component* c) { return ScreenCenter(RectTransform::Of(c->gameObject()), canvas); }
    Canvas* canvas = nullptr;
};

TEST_F(Events, AClickIsAPressAndReleaseOnTheSameTarget) {
    int a = 0, b = 0;
    // The centres are 300 apart and each button is 200 wide, so a point on one is never on the
    // other.
    Button* ba = MakeButton(canvasGo->transform(), "A", {-150, 0}, {200, 100}, &a);
    Button* bb = MakeButton(canvasGo->transform(), "B", {150, 0}, {200, 100}, &b);
    Press(At(ba));
    EXPECT_TRUE(ba->IsPressed());  // routed in the frame the press was sampled
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), ba->gameObject());
    Release();
    EXPECT_EQ(a, 1);
    // Pressed on A, moved to B (under the drag threshold does not matter: nothing drags), released.
    Press(At(ba));
    // The pointer is still down here; the release then happens over a button that did not receive
    // the press, so neither counter moves.
    MoveTo(At(bb));
    Release();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // A press on nothing drops the selection.
    Tap({5, 5});
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    // Both counters stay readable because a disabled button still exists; the tap below has to
    // leave a at 1.
    ba->set_interactable(false);
    Tap(At(ba));
    EXPECT_EQ(a, 1);
}

TEST_F(Events, CanvasGroupsBlockOrLetThroughAndSwitchControlsOff) {
    int under = 0, over = 0;
    Button* below = MakeButton(canvasGo->transform(), "Below", {0, 0}, {300, 300}, &under);
    RectTransform* panel = Child(canvasGo->transform(), "Panel", {0, 0}, {300, 300});
    CanvasGroup* g = panel->gameObject()->AddComponent<CanvasGroup>();
    // Same place and size as Below, but inside a later sibling, so it lies in front and gets the
    // press first.
    Button* top = MakeButton(panel, "Top", {0, 0}, {300, 300}, &over);
    Vector2 p = At(top);
    Tap(p);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    g->interactable = false;  // still hit, so nothing below gets it, but it does not click
    Tap(p);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    EXPECT_FALSE(top->IsInteractable());
    // Switching the group off also shows on the control: its graphic takes the disabled colour
    // although the button itself was not changed.
    EXPECT_EQ(top->targetGraphic()->tint(), top->colors.disabledColor);
    // Turned back on so that the next tap depends on blocksRaycasts alone.
    g->interactable = true;
    g->blocksRaycasts = false;  // presses fall through to the button below
    Tap(p);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    std::vector<RaycastResult> hits;
    EventSystem::current()->RaycastAll(p, hits);
    // The panel has no graphic of its own and its button is let through, which leaves one hit.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, below->gameObject());
}

TEST_F(Events, RaycastAllIsFrontToBackAndTheOverWidgetTestUsesIt) {
    Image* back = Img(canvasGo->transform(), "back", {0, 0}, {400, 400});
    Image* front = Img(canvasGo->transform(), "front", {0, 0}, {100, 100});
    Image* ghost = Img(canvasGo->transform(), "ghost", {0, 0}, {100, 100});
    // Last sibling and so frontmost, yet it must not appear in the list.
    ghost->raycastTarget = false;
    std::vector<RaycastResult> hits;
    EventSystem::current()->RaycastAll(At(front), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].graphic, front);
    EXPECT_EQ(hits[1].graphic, back);
    Input::FeedMousePosition(At(front));
    // The fed position takes effect when a frame runs, so the question about the pointer comes
    // after the step.
    Step();
    EXPECT_TRUE(Input::IsPointerOverWidget());
    Input::FeedMousePosition({2, 2});
    Step();
    EXPECT_FALSE(Input::IsPointerOverWidget());
    back->gameObject()->SetActive(false);
    // The same list is passed again with two old entries in it. A size of 1 shows that it is
    // cleared before it is filled, as well as that the inactive image is left out.
    EventSystem::current()->RaycastAll(At(back), hits);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(Events, MasksHideWhatLiesOutsideFromPresses) {
    int inside = 0, outside = 0;
    RectTransform* view = Child(canvasGo->transform(), "Viewport", {0, 0}, {300, 200});
    // The viewport's own image shapes the mask but takes no presses, so the result depends on the
    // buttons alone.
    view->gameObject()->AddComponent<Image>()->raycastTarget = false;
    view->gameObject()->AddComponent<Mask>();
    Button* in = MakeButton(view, "In", {0, 0}, {100, 50}, &inside);
    // The viewport is 200 high, and 300 up from its centre is well outside it, though the button
    // is still active.
    Button* out = MakeButton(view, "Out", {0, 300}, {100, 50}, &outside);
    Tap(At(in));
    Tap(At(out));
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(outside, 0);
}

TEST_F(Events, ARaycastFilterOpensAHole) {
    int clicks = 0;
    Button* b = MakeButton(canvasGo->transform(), "Play", {200, -300}, {120, 80}, &clicks);
    RectTransform* cover = Child(canvasGo->transform(), "Cover", {0, 0}, {0, 0});
    // Anchors at opposite corners with a zero size stretch the cover over the whole canvas. It is
    // made after the button, so it lies in front of it.
    cover->set_anchorMin({0, 0});
    cover->set_anchorMax({1, 1});
    HoleCover* hole = cover->gameObject()->AddComponent<HoleCover>();
    Tap(At(b));
    EXPECT_EQ(clicks, 0);  // no target: the cover takes every press
    hole->target = RectTransform::Of(b->gameObject());
    Tap(At(b));
    EXPECT_EQ(clicks, 1);
    // The button is 120 wide, so 100 pixels to the side of its centre is past its edge and back on
    // the cover.
    Tap(At(b) + Vector2(100, 0));
    EXPECT_EQ(clicks, 1);
    // The pointer is still where the last tap left it, over the solid part of the cover.
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(Events, CustomMeshesRebuildOnlyWhenMarked) {
    RectTransform* cover = Child(canvasGo->transform(), "Cover", {0, 0}, {400, 400});
    HoleCover* hole = cover->gameObject()->AddComponent<HoleCover>();
    std::vector<UIDrawList> lists;
    CanvasRegistry::BuildDrawLists(lists);
    // Nothing changed since the first call, so the stored mesh has to be used again.
    CanvasRegistry::BuildDrawLists(lists);
    EXPECT_EQ(hole->builds, 1);
    ASSERT_EQ(lists[0].commands.size(), 1u);
    // Eight valid triangles make 24 indices; the one that names vertex 99 must not add three more.
    EXPECT_EQ(lists[0].commands[0].indexCount, 24u);
    EXPECT_EQ(lists[0].vertices.size(), 8u);
    hole->SetAllDirty();
    CanvasRegistry::BuildDrawLists(lists);
    EXPECT_EQ(hole->builds, 2);
    cover->set_anchoredPosition({10, 0});  // moving needs no rebuild
    CanvasRegistry::BuildDrawLists(lists);
    EXPECT_EQ(hole->builds, 2);
    // The mesh is built from the rectangle, so a new size makes the old vertices wrong and forces
    // a rebuild.
    cover->set_sizeDelta({300, 300});
    CanvasRegistry::BuildDrawLists(lists);
    EXPECT_EQ(hole->builds, 3);
}

TEST_F(Events, DraggingAScrollViewTakesThePressFromTheButtonInIt) {
    RectTransform* view = Child(canvasGo->transform(), "Scroll View", {0, 0}, {400, 400});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<Mask>();
    ScrollRect* sr = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Child(view, "Content", {0, 0}, {400, 1200});
    // Pivot and anchors at the top make y = 0 the unscrolled position, and y grows as the content
    // moves up.
    content->set_pivot({0.5f, 1});
    content->set_anchorMin({0.5f, 1});
    content->set_anchorMax({0.5f, 1});
    content->set_anchoredPosition({0, 0});
    sr->set_content(content);
    sr->horizontal = false;
    int clicks = 0;
    Button* item = MakeButton(content, "item", {0, -100}, {300, 100}, &clicks);
    item->gameObject()->GetComponent<RectTransform>()->set_anchorMin({0.5f, 1});
    item->gameObject()->GetComponent<RectTransform>()->set_anchorMax({0.5f, 1});
    // Taken after the anchors are set, and kept as a fixed screen point for all the presses below,
    // even once the content has scrolled under it.
    Vector2 p = At(item);
    // A small wobble under the threshold is still a click.
    Press(p);
    MoveTo(p + Vector2(0, 5));
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
    // A drag up scrolls and cancels the click.
    Press(p);
    // Five moves of 20 pixels, 100 in all. The steps matter: the first one crosses the drag
    // threshold and is not counted as scrolling.
    for (int i = 1; i <= 5; ++i) MoveTo(p + Vector2(0, 20.0f * i));
    EXPECT_TRUE(sr->dragging());
    // Once the scroll view takes over the drag, the button loses its pressed state, which is why
    // the release adds no click.
    EXPECT_FALSE(item->IsPressed());
    // The drag starts where it crossed the threshold (the first 20 pixels) and follows the rest.
    float moved = content->anchoredPosition().y;
    // 100 - 20 = 80 pixels on screen, divided by the canvas scale of 0.72, is about 111.1 canvas
    // units.
    EXPECT_NEAR(moved, 80.0f / 0.72f, 1e-2f);
    Release();
    EXPECT_EQ(clicks, 1);
    // Inertia carries it on, and it stays inside its bounds.
    Step(300);
    EXPECT_GT(content->anchoredPosition().y, moved);
    // The content is 1200 high in a view of 400, so it can scroll by 800 at most.
    EXPECT_LE(content->anchoredPosition().y, 800.0f + 1e-2f);
    // An exact zero, so the motion has come to rest and is not just very slow.
    EXPECT_EQ(sr->velocity, Vector2(0.0f));
    // Pulled past the top, it springs back.
    Press(p);
    for (int i = 1; i <= 5; ++i) MoveTo(p + Vector2(0, -100.0f * i));
    // While the pointer is held, the content may go past its bound; the pull back begins after the
    // release.
    EXPECT_LT(content->anchoredPosition().y, 0.0f);
    Release();
    Step(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(Events, EventTriggerEntriesFireInOrder) {
    Image* img = Img(canvasGo->transform(), "t", {0, 0}, {100, 100});
    auto* trig = img->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trig->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { seen.push_back("down"); });
    trig->AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { seen.push_back("up"); });
    trig->AddListener(EventTriggerType::PointerClick, [&](PointerEventData&) { seen.push_back("click"); });
    trig->AddListener(EventTriggerType::BeginDrag, [&](PointerEventData&) { seen.push_back("begin"); });
    trig->AddListener(EventTriggerType::Drag, [&](PointerEventData&) { seen.push_back("drag"); });
    trig->AddListener(EventTriggerType::EndDrag, [&](PointerEventData&) { seen.push_back("end"); });
    Tap(At(img));
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
    seen.clear();
    Press(At(img));
    // One move of 30 pixels crosses the threshold, so the begin and the first drag come from the
    // same move.
    MoveTo(At(img) + Vector2(30, 0));
    Release();
    // The trigger is both pressed and dragged: the release on it still clicks.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
}

TEST_F(Events, ListenersAreNotCopiedAndDieWithTheirOwner) {
    int clicks = 0;
    Button* b = MakeButton(canvasGo->transform(), "B", {0, 0}, {100, 100}, &clicks);
    GameObject* owner = GameObject::Create("owner");
    // This listener is tied to owner, not to the button, and adds 10 so that its calls can be told
    // from the button's own.
    b->onClick.AddListener(owner, [&] { clicks += 10; });
    // The copy gets the button but none of its listeners, so pressing a copy could not change the
    // original's counter.
    GameObject* copy = Instantiate(b->gameObject(), canvasGo->transform(), false);
    EXPECT_EQ(copy->GetComponent<Button>()->onClick.listenerCount(), 0);
    b->Press();
    EXPECT_EQ(clicks, 11);
    // Destroyed at once and not at the end of the frame, so the very next press already runs
    // without it: 11 + 1 = 12.
    DestroyImmediate(owner);
    b->Press();
    EXPECT_EQ(clicks, 12);
}

// ----- slider, toggle, input field -----------------------------------------------------

TEST_F(Events, SliderValuesAreClamped) {
    RectTransform* s = Child(canvasGo->transform(), "Slider", {0, 0}, {400, 40});
    s->gameObject()->AddComponent<Image>();
    RectTransform* area = Child(s, "Fill Area", {0, 0}, {0, 0});
    // Stretched over the slider, so the fill's anchors measure fractions of the full slider width.
    area->set_anchorMin({0, 0});
    area->set_anchorMax({1, 1});
    RectTransform* fill = Child(area, "Fill", {0, 0}, {0, 0});
    Slider* slider = s->gameObject()->AddComponent<Slider>();
    slider->set_fillRect(fill);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    // Covers values inside, above and below the range, rounding to the nearest whole number (3.4
    // to 3, 3.6 to 4), a minimum above zero, NaN, which falls to the minimum, and a huge value,
    // which stops at the maximum.
    struct Case {
        float min, max;
        bool whole;
        float set, expect;
    } cases[] = {{0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1.0f},   {0, 1, false, -3, 0},
                 {0, 10, true, 3.4f, 3},       {0, 10, true, 3.6f, 4},      {5, 10, false, 0, 5},
                 {0, 1, false, NAN, 0},        {0, 100, false, 1e30f, 100}};
    for (const Case& c : cases) {
        slider->set_wholeNumbers(c.whole);
        // The slider is shared by all cases, so the old range is still set here. Going from 5..10
        // to 0..1, the minimum first gives 0..10; the maximum first would put 1 below the old
        // minimum of 5.
        slider->set_minValue(c.min);
        slider->set_maxValue(c.max);
        slider->set_value(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expect) << c.set;
        // The slider draws its value by moving the fill's right anchor: 3 in 0..10 puts it at 0.3.
        EXPECT_FLOAT_EQ(fill->anchorMax().x, slider->normalizedValue());
    }
    slider->set_maxValue(1);
    slider->set_minValue(0);
    slider->set_wholeNumbers(false);
    slider->set_value(0.8f);
    slider->set_maxValue(0.5f);  // lowering the maximum pulls the value down
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // Drops the calls from the steps above, so the list shows just what the next line causes.
    changes.clear();
    slider->set_value(0.5f);
    EXPECT_TRUE(changes.empty());  // no change, no call
    slider->set_maxValue(1);
    // Pressing three quarters along sets the value there; dragging past the end stops at 1.
    std::array<Vector3, 4> w;
    // Corners 0 and 2 are opposite ends of the rectangle, and their world positions are used as
    // screen positions without conversion.
    s->GetWorldCorners(w);
    Press({w[0].x + (w[2].x - w[0].x) * 0.75f, (w[0].y + w[2].y) * 0.5f});
    // Checked before the release: the press alone moves the value.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    // 100 pixels past the right end, with the pointer still down from the press, so the slider
    // keeps following it outside its own rectangle.
    MoveTo({w[2].x + 100, (w[0].y + w[2].y) * 0.5f});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Release();
}

TEST_F(Events, ToggleFlipsOnClick) {
    Image* box = Img(canvasGo->transform(), "Toggle", {0, 0}, {60, 60});
    // Centred on the box, so each tap at the box centre also lands on this child image and still
    // has to reach the toggle on its parent.
    Image* check = Img(box->transform(), "Checkmark", {0, 0}, {40, 40});
    Toggle* t = box->gameObject()->AddComponent<Toggle>();
    t->set_graphic(check);
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Tap(At(box));
    // No state was set, so a first tap that turns it off shows that a new toggle starts on.
    EXPECT_FALSE(t->isOn());
    // The mark is hidden by its tint and stays an active object.
    EXPECT_FLOAT_EQ(check->tint().a, 0.0f);
    Tap(At(box));
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

class InputFieldTest : public Events {
protected:
    void SetUp() override {
        // Has to run first, because it makes the canvas that the field is placed on.
        Events::SetUp();
        Image* bg = Img(canvasGo->transform(), "InputGold", {0, 0}, {300, 60});
        Text* text = Child(bg->transform(), "Text", {0, 0}, {280, 50})->gameObject()->AddComponent<Text>();
        Text* ph = Child(bg->transform(), "Placeholder", {0, 0}, {280, 50})->gameObject()->AddComponent<Text>();
        ph->set_text("Enter...");
        field = bg->gameObject()->AddComponent<InputField>();
        field->set_textComponent(text);
        field->set_placeholder(ph);
        // Collects the finished texts, so a test can check both what was reported and how many
        // times.
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    void Type(const std::string& s) {
        Input::FeedText(s);
        // Fed text reaches the field when a frame runs, so each call ends with one.
        Step();
    }
    void Key(KeyCode k) {
        // Press and release get a frame each, so calling this twice with the same key counts as
        // two presses.
        Input::FeedKey(k, true);
        Step();
        Input::FeedKey(k, false);
        Step();
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaret) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder()->enabled());
    Tap(At(field));
    ASSERT_TRUE(field->isFocused());
    // The text is still empty here: focus by itself hides the placeholder.
    EXPECT_FALSE(field->placeholder()->enabled());
    // Each of the two Chinese characters takes three bytes in UTF-8, so the text is four
    // characters but eight bytes, and editing by bytes would break it.
    Type("金币12");
    EXPECT_EQ(field->text(), "金币12");
    EXPECT_EQ(field->textComponent()->text(), "金币12");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "金币1");
    Key(KeyCode::LeftArrow);
    // From the end of three characters, two steps left put the caret after the first. Two bytes
    // left would have landed inside the second character.
    Key(KeyCode::LeftArrow);
    Type("x");
    EXPECT_EQ(field->text(), "金x币1");
    Type("<b>");
    // The label has to show the tag as typed, so that what the user sees matches the text and the
    // caret.
    EXPECT_EQ(field->textComponent()->text(), "金x<b>币1");
    EXPECT_FALSE(field->textComponent()->supportRichText());
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // One entry, so Return reported the edit once, with the text as it stood.
    EXPECT_EQ(ended, (std::vector<std::string>{"金x<b>币1"}));
    Type("more");
    EXPECT_EQ(field->text(), "金x<b>币1");
}

TEST_F(InputFieldTest, NumbersAndLimitsAreEnforced) {
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    Tap(At(field));
    // The letter and the point are dropped and do not use up the limit: "-", "1", "2" and "3" fill
    // the four places, and "4" and "5" no longer fit.
    Type("-1a2.345");
    EXPECT_EQ(field->text(), "-123");
    Tap({5, 5});  // pressing elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    // Losing the focus reports the text just as Return does.
    EXPECT_EQ(ended, (std::vector<std::string>{"-123"}));
    field->set_text("123456");
    // The limit also cuts text set from code, not just typed text.
    EXPECT_EQ(field->text(), "1234");
}

}  // namespace
}  // namespace uitest
