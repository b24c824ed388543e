// The shared widgets: number texts, the per-character counter, tips and toasts, the guide
// mask, the coin fly, the sprite animation and the button decorations.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/ui/BtnShake.h"
#include "framework/ui/CollectAnimation.h"
#include "framework/ui/DTPractice.h"
#include "framework/ui/GuideMask.h"
#include "framework/ui/NumShow.h"
#include "framework/ui/RadioBtn.h"
#include "framework/ui/ShrinkPractice.h"
#include "framework/ui/TextMgr.h"
#include "framework/ui/Tip.h"
#include "framework/ui/ToastMgr.h"
#include "framework/ui/UGUISpriteAnimation.h"

using namespace engine;

namespace {

// Values below 1000, negative ones included, stay plain; from 1000 they are shown in k and from
// 1000000 in m. Decimals are cut, not rounded, and trailing zeros dropped: 1005 gives 1.00 and so
// "1k", while 1050 keeps its inner zero as "1.05k". 999999 stays "999.99k" and does not become
// "1m". 1239999999 would turn into 1240000000 as a float, so it shows that no precision is lost.
// Digit counts 0 and 3 both give no decimals here, and INT_MIN is included because its negation
// does not fit an int.
TEST(NumShowTest, CutsTowardZeroInDecimal) {
    struct Case {
        int val, digit;
        const char* text;
    } cases[] = {
        {999, 2, "999"},          {1000, 2, "1k"},          {1234, 2, "1.23k"},       {1239, 1, "1.2k"},
        {1500, 2, "1.5k"},        {2000, 2, "2k"},          {1050, 2, "1.05k"},       {1005, 2, "1k"},
        {1009, 1, "1k"},          {15670, 1, "15.6k"},      {999999, 2, "999.99k"},   {1000000, 2, "1m"},
        {1999999, 2, "1.99m"},    {1239999999, 2, "1239.99m"}, {INT_MAX, 2, "2147.48m"}, {12345, 0, "12k"},
        {12345, 3, "12k"},        {0, 2, "0"},              {-5000, 2, "-5000"},      {-1, 1, "-1"},
        {INT_MIN, 2, "-2147483648"}, {INT_MIN, 1, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumShow::GetNumShow(c.val, c.digit), c.text) << c.val << ", " << c.digit;
}

class WidgetTest : public vt_test::UITest {
protected:
    // The order matters: the base SetUp resets screen and input, MakeUILayer then builds the
    // canvas and initialises UIMgr, and only after that is the canvas transform asked for.
    void SetUp() override {
        UITest::SetUp();
        MakeUILayer();
        ui = UIMgr::Instance()->CanvasTransform();
    }
    // Parent for the widgets the tests create, so that they are laid out and drawn under the test
    // canvas.
    Transform* ui = nullptr;
};

// ---- TextMgr -----------------------------------------------------------------------------

TEST_F(WidgetTest, CounterPulsesOnlyTheDigitsThatChange) {
    // Builds seven Text children, Text1 to Text7, one for each character position of the counter.
    std::string json = R"({ "name": "TextMgr", "rect": {}, "components": [ { "type": "TextMgr" } ], "children": [)";
    for (int i = 1; i <= 7; ++i)
        json += std::string(i > 1 ? "," : "") + R"({ "name": "Text)" + std::to_string(i) +
                R"(", "rect": {}, "components": [ { "type": "Text" } ] })";
    json += "] }";
    auto* mgr = Spawn(json, ui)->GetComponent<TextMgr>();
    Step();
    auto slot = [&](int i) { return mgr->textArr[size_t(i)].get(); };
    // Stops early if a slot is still empty after the first frame, since everything below
    // dereferences them.
    for (int i = 0; i < 7; ++i) ASSERT_NE(slot(i), nullptr) << i;

    // The rows depend on their order, as each text is compared with the one before it. From "999"
    // to "1.5k", slots 0 and 2 get new digits and pulse, while the "." and the "k" change without
    // a pulse. In "12.34567m" slot 0 keeps its 1, and the last two characters are dropped because
    // there are only seven slots.
    struct Row {
        const char* text;
        std::vector<const char*> shown;  // null: hidden
        std::vector<int> pulsed;
    } rows[] = {
        {"999", {"9", "9", "9", nullptr, nullptr, nullptr, nullptr}, {0, 1, 2}},
        {"1.5k", {"1", ".", "5", "k", nullptr, nullptr, nullptr}, {0, 2}},
        {"1.5k", {"1", ".", "5", "k", nullptr, nullptr, nullptr}, {}},
        {"12.34567m", {"1", "2", ".", "3", "4", "5", "6"}, {1, 3, 4, 5, 6}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Ends the pulses of the row before; otherwise IsTweening would still report them for
        // digits that did not change now.
        Tweens::KillAll();
        for (int i = 0; i < 7; ++i) slot(i)->transform()->set_localScale(Vector3(1.0f));
        mgr->SetText(r.text);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            const char* want = r.shown[size_t(i)];
            EXPECT_EQ(slot(i)->gameObject()->activeSelf(), want != nullptr);
            if (want) {
                EXPECT_EQ(slot(i)->text(), want);
            }
            bool pulsed = std::find(r.pulsed.begin(), r.pulsed.end(), i) != r.pulsed.end();
            EXPECT_EQ(Tweens::IsTweening(slot(i)->transform()), pulsed);
        }
    }
    // A pulse: up to 1.2 in 0.2 s, back to 1 in 0.2 s more.
    Tweens::KillAll();
    // Slot 0 goes from the 1 of "12.34567m" to 2, so it pulses. Twelve frames at 60 a second are
    // the 0.2 s of each half.
    mgr->SetText("2.5k");
    Transform* t = slot(0)->transform();
    Step(12);
    EXPECT_NEAR(t->localScale().x, 1.2f, 0.001f);
    Step(12);
    EXPECT_NEAR(t->localScale().x, 1.0f, 0.001f);
    EXPECT_FALSE(Tweens::IsTweening(t));
}

// ---- Tip, toast --------------------------------------------------------------------------

TEST_F(WidgetTest, TipRisesFadesAndGoesAway) {
    GameObject* proto = Resources::Load<GameObject>("Group/Tip");
    ASSERT_NE(proto, nullptr);
    GameObject* go = Instantiate(proto, ui, false);
    Tip* tip = go->GetComponent<Tip>();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->text.get(), nullptr);
    // Moved off the centre on purpose, so that the check for a zero position proves that ShowTip
    // resets it.
    go->transform()->set_localPosition(Vector3(40, 40, 0));
    tip->ShowTip("No room on the board");
    Image* img = go->GetComponent<Image>();
    // Read after ShowTip, when the alpha is already 0; only its red part is compared later, to
    // show that the fade leaves the colour itself alone.
    const Color base = img->color();
    EXPECT_EQ(tip->text->text(), "No room on the board");
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0.0f));
    EXPECT_EQ(img->color().a, 0.0f);
    EXPECT_EQ(tip->text->color(), Color(1, 1, 1, 0));
    // This handle turns false once the object is destroyed, which a plain pointer could not tell.
    Ref<GameObject> ref = go;
    Step(30);  // 0.5 s: up at world height 5, half-see-through picture, opaque text
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(img->color().a, 0.5f, 1e-3f);
    EXPECT_NEAR(tip->text->color().a, 1.0f, 1e-3f);
    EXPECT_NEAR(img->color().r, base.r, 1e-6f);
    Step(30);  // held
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 1e-3f);
    // 89 frames have now run, about 1.483 s, so the tip still has to exist; the two after that
    // pass 1.5 s.
    Step(29);
    ASSERT_TRUE(ref);
    Step(2);  // 1.5 s: at world height 10, faded out, and gone at the end of the frame
    EXPECT_FALSE(ref);
}

TEST_F(WidgetTest, ToastRisesOnItsEventAndHidesAgain) {
    GameObject* go = Spawn(R"({ "name": "ToastMgr", "rect": {},
        "components": [ { "type": "Text" }, { "type": "ToastMgr" } ] })", ui);
    Step();
    EXPECT_FALSE(go->activeSelf()) << "hidden between toasts";
    Text* text = go->GetComponent<Text>();
    // The object is inactive at this point, so the handler has to stay registered while it is
    // hidden. The checks follow without a Step, because the toast appears within the dispatch
    // itself.
    EventMgr::DispachEvent(EventName::TOAST, std::string("Saved"));
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(text->text(), "Saved");
    Step(30);
    // Half-way through the 1 s rise to 50; the loose bound does not tie the test to a particular
    // easing curve.
    EXPECT_GT(go->transform()->localPosition().y, 20.0f);
    // A second toast mid-way starts again from the bottom.
    EventMgr::DispachEvent(EventName::TOAST, 5);
    EXPECT_EQ(text->text(), "") << "not a string: empty text";
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0.0f));
    // 59 frames are just short of the new toast's 1 s. The first toast had only 0.5 s left, so if
    // its run were still alive it would hide the object during these frames.
    Step(59);
    EXPECT_TRUE(go->activeSelf());
    Step(2);
    EXPECT_FALSE(go->activeSelf());
    // Hiding leaves the object at the top of its rise; it is the next toast that puts it back to
    // zero.
    EXPECT_NEAR(go->transform()->localPosition().y, 50.0f, 1e-3f);
}

// ---- GuideMask ---------------------------------------------------------------------------

class GuideMaskTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A button under a mask that covers the screen; the mask is offset and scaled so that
        // its local units are neither canvas units nor screen pixels.
        GameObject* root = Spawn(R"({ "name": "Guide", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            "children": [
              { "name": "Btn", "rect": { "anchoredPosition": [120, -200], "sizeDelta": [200, 100] },
                "components": [ { "type": "Image" }, { "type": "Button" } ] },
              { "name": "Mask", "rect": { "anchoredPosition": [30, 20], "sizeDelta": [2000, 3000], "pivot": [0.25, 0.75] },
                "scale": [0.8, 0.8, 1], "components": [ { "type": "GuideMask", "color": [0, 0, 0, 0.7] } ] } ] })",
                                 ui);
        btn = root->transform()->Find("Btn")->gameObject()->GetComponent<Button>();
        mask = root->transform()->Find("Mask")->gameObject()->GetComponent<GuideMask>();
        // Counts real clicks on the button, so a test can tell whether a press got past the mask.
        btn->onClick.AddListener([this] { ++clicks; });
        // Brings the layout up to date, as the tests read the rectangles of the button and mask
        // without stepping a frame first.
        Canvas::ForceUpdateCanvases();
    }
    RectTransform* btnRect() { return RectTransform::Of(btn->gameObject()); }
    Button* btn = nullptr;
    GuideMask* mask = nullptr;
    int clicks = 0;
};

TEST_F(GuideMaskTest, MeshIsTheFrameAroundTheTargetsRectangle) {
    // No target: the plain rectangle.
    const VertexHelper& plain = mask->GetMesh();
    EXPECT_EQ(plain.verts.size(), 4u);

    mask->SetTarget(btnRect());
    // The hole is the button's rectangle in the mask's local space.
    std::array<Vector3, 4> w;
    // Corner 0 is used as the bottom left and corner 2 as the top right; both are converted from
    // world space to the mask's space.
    btnRect()->GetWorldCorners(w);
    RectTransform* mrt = mask->rectTransform();
    Vector3 lo = mrt->InverseTransformPoint(w[0]), hi = mrt->InverseTransformPoint(w[2]);
    EXPECT_NEAR(mask->_targetMin.x, lo.x, 1e-3f);
    EXPECT_NEAR(mask->_targetMin.y, lo.y, 1e-3f);
    EXPECT_NEAR(mask->_targetMax.x, hi.x, 1e-3f);
    EXPECT_NEAR(mask->_targetMax.y, hi.y, 1e-3f);
    // The mask is scaled by 0.8, so 200 canvas units measure 250 in its own space.
    EXPECT_NEAR(hi.x - lo.x, 200.0f / 0.8f, 1e-2f) << "the button's width in the mask's scaled units";

    const VertexHelper& vh = mask->GetMesh();
    ASSERT_EQ(vh.verts.size(), 8u);
    // The mask's own edges relative to its pivot at (0.25, 0.75): left -500, right 1500, bottom
    // -2250, top 750.
    const float L = -0.25f * 2000, R = 0.75f * 2000, B = -0.75f * 3000, T = 0.25f * 3000;
    // Vertices 0 to 3 are the outer corners and 4 to 7 the hole's, both clockwise from the top
    // left, so outer corner i pairs with inner corner i + 4.
    const Vector2 expect[8] = {{L, T}, {R, T}, {R, B}, {L, B}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(vh.verts[size_t(i)].position.x, expect[i].x, 1e-2f) << i;
        EXPECT_NEAR(vh.verts[size_t(i)].position.y, expect[i].y, 1e-2f) << i;
        EXPECT_EQ(vh.verts[size_t(i)].color, mask->color()) << i;
    }
    // Two triangles for each side of the frame: 4-0-1 and 4-1-5 make the top strip, then right,
    // bottom and left, the last one wrapping round to 0 and 4. No triangle covers the hole.
    const std::vector<uint32_t> tris = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4};
    EXPECT_EQ(vh.indices, tris);

    // The same target again changes nothing; a refresh without the flag does nothing.
    mask->SetTarget(btnRect());
    // The GetMesh call above left the mesh built, so a dirty flag here would mean a needless
    // rebuild for an unchanged target.
    EXPECT_FALSE(mask->verticesDirty());
    // Moves the button 120 units to the left, which is 150 in the mask's space, so a refreshed
    // hole has to end further left than hi.x.
    btnRect()->set_anchoredPosition(Vector2(0, 0));
    mask->_RefreshView();
    EXPECT_NEAR(mask->_targetMax.x, hi.x, 1e-3f) << "no refresh without _canRefresh";
    mask->_canRefresh = true;
    mask->_RefreshView();
    EXPECT_LT(mask->_targetMax.x, hi.x);
    // No target: back to the plain rectangle.
    mask->SetTarget(nullptr);
    EXPECT_EQ(mask->_targetMin, Vector3(0.0f));
    EXPECT_EQ(mask->GetMesh().verts.size(), 4u);
}

TEST_F(GuideMaskTest, PressesReachTheButtonOnlyThroughTheHole) {
    Vector2 inside = ScreenPoint(btnRect());
    // The button's half-size is 100 by 50, so this point lies 5 units inside two of its edges.
    Vector2 edgeIn = ScreenPoint(btnRect(), Vector2(95, 45));
    // 150 units above the button's top edge, so it is outside the hole and off the button as well.
    Vector2 outside = ScreenPoint(btnRect(), Vector2(0, 200));
    // No target: everything is blocked.
    Tap(inside);
    EXPECT_EQ(clicks, 0);
    mask->SetTarget(btnRect());
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    Tap(edgeIn);
    EXPECT_EQ(clicks, 2);
    // Outside the hole the mask takes the press, also where a test in raw screen pixels
    // against the hole's local corners would have let it through.
    Tap(outside);
    EXPECT_EQ(clicks, 2);
    // The result reads the opposite way to what one might expect: true means that the mask catches
    // the press, false that it lets it through. The direct calls are needed because a press off
    // the button would add no click even without a mask.
    EXPECT_FALSE(mask->IsRaycastLocationValid(inside, nullptr));
    EXPECT_TRUE(mask->IsRaycastLocationValid(outside, nullptr));
    // Takes the hole's local corner as if it were a screen position; the mask has to convert the
    // point first and so still block it.
    const Vector2 rawCorner(mask->_targetMin.x + 1, mask->_targetMin.y + 1);
    EXPECT_TRUE(mask->IsRaycastLocationValid(rawCorner, nullptr));
}

// ---- coin fly ----------------------------------------------------------------------------

TEST_F(WidgetTest, CoinFlyMakesTenCoinsThatEachLiveTheirFlight) {
    GameObject* host = RectTransform::CreateUIObject("Home", ui);
    auto* fly = host->AddComponent<CollectAnimation>();
    fly->OnGoldCreate();
    EXPECT_EQ(host->transform()->childCount(), 1) << "the first coin at once";
    // createResidue counts the coins still to come: nine after the first, and 0 at the end.
    EXPECT_EQ(fly->createResidue, 9);
    int most = 0;
    // Collects each distinct coin seen, since the child count alone drops again as coins are
    // destroyed.
    std::vector<Ref<GameObject>> coins;
    // One second is enough: with a coin every three frames the tenth starts around frame 27, and
    // its flight of 24 frames ends around frame 51.
    for (int f = 0; f < 60; ++f) {
        for (Transform* c : host->transform()->children()) {
            Ref<GameObject> r = c->gameObject();
            if (std::find(coins.begin(), coins.end(), r) == coins.end()) coins.push_back(r);
        }
        most = std::max(most, host->transform()->childCount());
        // Read before this pass's Step, while the coin still exists; it destroys itself once its
        // flight is over.
        if (f == 23) {
            // 0.4 s in: the first coin has arrived at the end point.
            auto* first = RectTransform::Of(coins[0].get());
            EXPECT_NEAR(first->anchoredPosition().x, -215.0f, 0.5f);
            EXPECT_NEAR(first->anchoredPosition().y, -40.0f, 0.5f);
        }
        Step();
    }
    EXPECT_EQ(coins.size(), 10u);
    EXPECT_EQ(fly->createResidue, 0);
    // A flight of 24 frames with a new coin every three gives about eight at once; asking for
    // seven leaves a margin of one.
    EXPECT_GE(most, 7) << "0.4 s each, one every 0.04 s (three frames at 60 a second): most fly together";
    EXPECT_EQ(host->transform()->childCount(), 0) << "every coin destroyed itself";
}

// ---- sprite animation --------------------------------------------------------------------

TEST_F(WidgetTest, SpriteAnimationStepsAtItsRateAndPausesBetweenPasses) {
    GameObject* go = RectTransform::CreateUIObject("img_shan", ui);
    go->AddComponent<Image>();
    // Only the addresses matter: a shown sprite is recognised by which element of this array it
    // points to.
    Sprite frames[3];
    auto* anim = go->AddComponent<UGUISpriteAnimation>();
    anim->SpriteFrames = {&frames[0], &frames[1], &frames[2]};
    anim->Loop = true;
    anim->AutoPlay = true;
    Image* img = go->GetComponent<Image>();
    // Frame index shown, and when it changed.
    std::vector<std::pair<int, double>> changes;
    // The image starts without one of these frames, and the expected order begins with 1: playing
    // does not put frame 0 up first, it only moves on from it.
    Sprite* last = img->sprite();
    for (int f = 0; f < 400; ++f) {
        Step();
        if (img->sprite() != last) {
            last = img->sprite();
            // The distance from the start of the array is the frame index; this holds only while
            // the image shows one of these three sprites.
            changes.emplace_back(int(last - frames), Time::timeAsDouble());
        }
    }
    ASSERT_GE(changes.size(), 5u);
    std::vector<int> order;
    for (auto& c : changes) order.push_back(c.first);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{1, 2, 0, 1, 2}));
    const double dt = kDt;
    // Within a pass: just over 1/FPS apart (the first frame change after 0.2 s).
    for (int i : {0, 1, 3}) {
        double gap = changes[size_t(i) + 1].second - changes[size_t(i)].second;
        // The gap has to be more than 0.2 s, so twelve frames of 1/60 s are not enough and the
        // change comes on the thirteenth, at about 0.217 s.
        EXPECT_GT(gap, 0.2) << i;
        EXPECT_LE(gap, 0.2 + dt + 1e-9) << i;
    }
    // After frame 0 of a pass: the 2 s pause, then the step time again.
    double pause = changes[3].second - changes[2].second;
    // 2 s of pause plus 0.2 s of step time. Each of the two waits may run over by up to a frame,
    // hence the two frames allowed in the upper bound.
    EXPECT_GT(pause, 2.2 - 1e-9);
    EXPECT_LE(pause, 2.2 + 2 * dt + 1e-9);
}

TEST_F(WidgetTest, SpriteAnimationControls) {
    GameObject* go = RectTransform::CreateUIObject("anim", ui);
    Image* img = go->AddComponent<Image>();
    Sprite frames[3];
    auto* anim = go->AddComponent<UGUISpriteAnimation>();
    anim->SpriteFrames = {&frames[0], &frames[1], &frames[2]};
    anim->time = 0.0f;
    Step(30);
    EXPECT_FALSE(anim->IsPlaying) << "no AutoPlay";
    EXPECT_EQ(img->sprite(), nullptr);
    anim->PlayReverse();  // from frame 0 backwards, without Loop: stops at once
    // 14 frames are about 0.233 s, which is enough for one step of the animation but not for two;
    // the later calls use the same count for that reason.
    Step(14);
    EXPECT_FALSE(anim->IsPlaying);
    // Play goes on from the current index and does not rewind, so starting at the last frame makes
    // the very next step run past the end.
    anim->mCurFrame = 2;
    anim->Play();
    Step(14);
    EXPECT_FALSE(anim->IsPlaying) << "past the last frame without Loop";
    // Shows frame 0 at once, without waiting for a Step, and sets the animation playing again
    // after it had stopped.
    anim->Rewind();
    EXPECT_EQ(img->sprite(), &frames[0]);
    EXPECT_TRUE(anim->IsPlaying);
    Step(14);
    EXPECT_EQ(img->sprite(), &frames[1]);
    anim->Pause();
    // Long enough for two steps, so an unchanged sprite proves that the pause holds.
    Step(30);
    EXPECT_EQ(img->sprite(), &frames[1]);
    // Carries on from frame 1 to frame 2, where a restart would have shown frame 1 again.
    anim->Resume();
    Step(14);
    EXPECT_EQ(img->sprite(), &frames[2]);
    anim->Stop();
    EXPECT_EQ(img->sprite(), &frames[0]);
    EXPECT_FALSE(anim->IsPlaying);
    // No frames: nothing, whatever the state.
    anim->SpriteFrames.clear();
    anim->Play();
    Step(30);
    EXPECT_EQ(anim->mCurFrame, 0);
}

// ---- button decorations ------------------------------------------------------------------

float SignedZ(Transform* t) {
    // Euler angles are taken as 0 to 360, so a tilt of -3 degrees reads as 357; this maps it back
    // to -3.
    float z = t->eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

TEST_F(WidgetTest, BtnShakeWigglesThirtyFramesEveryThreeSeconds) {
    GameObject* go = RectTransform::CreateUIObject("BtnFree", ui);
    go->AddComponent<BtnShake>();
    std::vector<int> trace;
    for (int f = 0; f < 400; ++f) {
        Step();
        // One whole-degree angle for each frame; rounding removes the small error of the
        // conversion to Euler angles.
        trace.push_back(int(std::lround(SignedZ(go->transform()))));
    }
    // Five half swings of six frames each, moving 3 degrees a frame with peaks at 9. The number is
    // odd, so the shake ends after a positive half and the next one begins with a negative.
    const std::vector<int> first = {3, 6, 9, 6, 3, 0, -3, -6, -9, -6, -3, 0, 3, 6, 9,
                                    6, 3, 0, -3, -6, -9, -6, -3, 0, 3, 6, 9, 6, 3, 0};
    auto start = std::find_if(trace.begin(), trace.end(), [](int a) { return a != 0; });
    ASSERT_NE(start, trace.end());
    // All later positions count from the first tilted frame, so the test does not depend on
    // whether that is frame 0 or 1.
    const size_t s0 = size_t(start - trace.begin());
    EXPECT_LE(s0, 1u) << "the first shake starts at once";
    ASSERT_GE(trace.size(), s0 + 200);
    EXPECT_EQ(std::vector<int>(trace.begin() + long(s0), trace.begin() + long(s0) + 30), first);
    // Then at rest until 3 s after the first start; the next shake goes the other way first.
    for (size_t i = s0 + 30; i < s0 + 180; ++i) ASSERT_EQ(trace[i], 0) << i;
    const std::vector<int> second = {-3, -6, -9, -6, -3, 0, 3, 6, 9};
    EXPECT_EQ(std::vector<int>(trace.begin() + long(s0) + 180, trace.begin() + long(s0) + 189), second);
}

TEST_F(WidgetTest, PressLooksScaleWhileHeld) {
    // "Swell" and "Shrink" carry an EventTrigger for the decoration to hook into and "Bare" has
    // none. The path in targetTran begins at the spawned root's child, not at the component's own
    // object.
    GameObject* root = Spawn(R"({ "name": "Row", "rect": {}, "children": [
        { "name": "Swell", "rect": { "anchoredPosition": [-200, 0], "sizeDelta": [150, 80] },
          "components": [ { "type": "Image" }, { "type": "Button" }, { "type": "EventTrigger" }, { "type": "DTPractice" } ] },
        { "name": "Shrink", "rect": { "anchoredPosition": [200, 0], "sizeDelta": [150, 80] },
          "components": [ { "type": "Image" }, { "type": "Button" }, { "type": "EventTrigger" },
                          { "type": "ShrinkPractice", "targetTran": ["Shrink/Icon"] } ],
          "children": [ { "name": "Icon", "rect": { "sizeDelta": [40, 40] } } ] },
        { "name": "Bare", "rect": { "anchoredPosition": [0, 300], "sizeDelta": [150, 80] },
          "components": [ { "type": "Image" }, { "type": "Button" }, { "type": "DTPractice" } ] } ] })",
                             ui);
    // The decorations add their trigger entries when they start, so one frame has to pass before
    // these are counted.
    Step();
    Transform* swell = root->transform()->Find("Swell");
    Transform* shrink = root->transform()->Find("Shrink");
    Transform* icon = shrink->Find("Icon");
    EXPECT_EQ(swell->gameObject()->GetComponent<EventTrigger>()->triggers.size(), 2u);
    EXPECT_EQ(root->transform()->Find("Bare")->gameObject()->GetComponent<EventTrigger>(), nullptr)
        << "without a trigger nothing is added";

    for (Transform* t : {swell, shrink}) {
        Input::FeedMousePosition(ScreenPoint(RectTransform::Of(t->gameObject())));
        Input::FeedMouseButton(0, true);
        // Ten frames, about 0.17 s, are enough for the scaling to finish, both on the press and on
        // the release.
        Step(10);
        if (t == swell) {
            EXPECT_NEAR(swell->localScale().x, 1.05f, 1e-4f);
        } else {
            EXPECT_NEAR(icon->localScale().x, 0.9f, 1e-4f);
            EXPECT_EQ(shrink->localScale(), Vector3(1.0f)) << "only its targets shrink";
        }
        Input::FeedMouseButton(0, false);
        Step(10);
        // Both are checked on each pass, so pressing one button must not leave the other scaled.
        EXPECT_NEAR(swell->localScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(icon->localScale().x, 1.0f, 1e-4f);
    }
}

TEST_F(WidgetTest, RadioButtonsKeepOnePressed) {
    Sprite up[2], down[2];
    GameObject* root = RectTransform::CreateUIObject("Tabs", ui);
    auto* radio = root->AddComponent<RadioBtn>();
    GameObject* btns[2];
    for (int i = 0; i < 2; ++i) {
        btns[i] = RectTransform::CreateUIObject("Tab" + std::to_string(i), root->transform());
        btns[i]->AddComponent<Image>()->set_sprite(&up[i]);
        btns[i]->AddComponent<Button>();
        // The sprite of this child's Image is the pressed look; the checks expect it to show up on
        // the button's own Image.
        GameObject* p = RectTransform::CreateUIObject("Pressed", btns[i]->transform());
        p->AddComponent<Image>()->set_sprite(&down[i]);
        // Places the buttons at x -200 and 200, so that a tap on one cannot hit the other.
        RectTransform::Of(btns[i])->set_anchoredPosition(Vector2(-200.0f + 400.0f * i, 0));
    }
    std::vector<int> chosen;
    // Records every call, so the last check covers the number and order of the reports as well as
    // their values.
    radio->backFunc = [&](int t) { chosen.push_back(t); };
    auto face = [&](int i) { return btns[i]->GetComponent<Image>()->sprite(); };
    Step();  // its first frame clears the choice
    radio->ChooseBtn(btns[0], 0);
    EXPECT_EQ(face(0), &down[0]);
    // Ties the second button to choice 1, so that the tap below makes the choice without a direct
    // call to ChooseBtn.
    radio->Push(btns[1], 1);
    Tap(ScreenPoint(RectTransform::Of(btns[1])));
    EXPECT_EQ(face(0), &up[0]);
    EXPECT_EQ(face(1), &down[1]);
    radio->ChooseBtn(btns[1], 1);  // the pressed one again stays pressed
    EXPECT_EQ(face(1), &down[1]);
    // One entry each for the direct choice, the tap and the repeated choice: choosing the pressed
    // button again still reports it.
    EXPECT_EQ(chosen, (std::vector<int>{0, 1, 1}));
}

}  // namespace
