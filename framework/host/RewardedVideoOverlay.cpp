/*
 * Builds a full-screen overlay in code and runs its countdown from Update. Show creates the
 * object, stores the parameters and calls Build; from then on each frame shortens the remaining
 * time until it runs out, or Close cuts it short. Both ways lead through Finish, which marks the
 * overlay finished, destroys its object and sends the receiver two messages. The finished flag
 * keeps that answer from being sent twice.
 */
#include "framework/host/RewardedVideoOverlay.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

VT_REGISTER_COMPONENT(RewardedVideoOverlay)

using namespace engine;

namespace {

RectTransform* Child(Transform* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                     Vector2 size) {
    GameObject* go = RectTransform::CreateUIObject(name, parent);
    RectTransform* rt = RectTransform::Of(go);
    rt->set_anchorMin(anchorMin);
    rt->set_anchorMax(anchorMax);
    rt->set_anchoredPosition(pos);
    rt->set_sizeDelta(size);
    return rt;
}

Text* Label(RectTransform* rt, std::string_view text, int size, const Color& color) {
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->set_text(std::string(text));
    t->set_fontSize(size);
    t->set_color(color);
    t->set_alignment(TextAnchor::MiddleCenter);
    t->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    t->set_verticalOverflow(VerticalWrapMode::Overflow);
    // Labels take no presses, so the text lying on the close button does not get in the way of the
    // button under it.
    t->raycastTarget = false;
    return t;
}

}  // namespace

RewardedVideoOverlay* RewardedVideoOverlay::Show(int adType, double seconds, bool watchToEnd, std::string receiver) {
    GameObject* go = RectTransform::CreateUIObject(std::string(OBJECT_NAME));
    auto* v = go->AddComponent<RewardedVideoOverlay>();
    v->adType_ = adType;
    // A zero, negative or non-finite length becomes 0, and such a video ends at its first Update.
    v->remaining_ = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    v->watchToEnd_ = watchToEnd;
    v->receiver_ = std::move(receiver);
    // Must come after the fields are set: Build ends by drawing the countdown from remaining_.
    v->Build();
    Debug::Log("SimulatedHost: rewarded video for " + std::to_string(v->remaining_) + " s");
    return v;
}

void RewardedVideoOverlay::Build() {
    // Laid out on the game's 750x1334 reference, like its own screens.
    Canvas* canvas = gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->overrideSorting = true;
    canvas->sortingOrder = SORTING_ORDER;
    gameObject()->AddComponent<CanvasScaler>();
    Transform* root = transform();
    const Vector2 all0(0.0f, 0.0f), all1(1.0f, 1.0f), mid(0.5f, 0.5f), top(0.5f, 1.0f), topRight(1.0f, 1.0f);

    // The backdrop takes every press, so nothing of the game underneath can be touched.
    Image* backdrop = Child(root, "Backdrop", all0, all1, {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
    backdrop->set_color(Color(0.05f, 0.05f, 0.08f, 0.94f));

    Label(Child(root, "Title", top, top, {0, -300}, {700, 80}), TITLE, 48, Color(1, 1, 1, 1));
    countdown_ = Label(Child(root, "Countdown", mid, mid, {0, 0}, {300, 200}), "", 120, Color(1.0f, 0.85f, 0.2f, 1));

    RectTransform* closeRt = Child(root, "Close", topRight, topRight, {-100, -80}, {160, 72});
    Image* closeBg = closeRt->gameObject()->AddComponent<Image>();
    closeBg->set_color(Color(1, 1, 1, 0.2f));
    Button* close = closeRt->gameObject()->AddComponent<Button>();
    close->onClick.AddListener(this, [this] { Close(); });
    close_ = close;
    Label(Child(closeRt, "Label", all0, all1, {0, 0}, {0, 0}), CLOSE_LABEL, 32, Color(1, 1, 1, 1));
    ShowCountdown();
}

Text* RewardedVideoOverlay::countdownText() const { return countdown_.get(); }
Button* RewardedVideoOverlay::closeButton() const { return close_.get(); }

int RewardedVideoOverlay::SecondsShown() const { return int(std::ceil(remaining_ - 1e-9)); }

void RewardedVideoOverlay::ShowCountdown() {
    int n = SecondsShown();
    // shown_ starts at -1, which no countdown value equals, so the first call always writes the
    // text.
    if (n == shown_) return;  // texts change once a second, not every frame
    shown_ = n;
    if (Text* t = countdown_.get()) t->set_text(std::to_string(n));
}

void RewardedVideoOverlay::Update() {
    // The flag is set before the object is destroyed, so an Update that still arrives afterwards
    // neither counts on nor answers again.
    if (finished_) return;
    remaining_ -= Time::unscaledDeltaTime();
    // Frame times do not sum exactly; a hair's breadth counts as the end.
    if (remaining_ <= 1e-6) {
        // Set to exactly 0 so that the last text drawn is "0" and remaining() never reports a
        // negative rest.
        remaining_ = 0.0;
        ShowCountdown();
        // The video runs its full length either way; watchToEnd_ only decides which answer is sent
        // at the end.
        Finish(watchToEnd_);
        return;
    }
    ShowCountdown();
}

void RewardedVideoOverlay::Close() {
    // A press after the end is ignored, so a reward already given is not followed by a refusal.
    if (!finished_) Finish(false);
}

void RewardedVideoOverlay::Finish(bool rewarded) {
    // Set before any message goes out: a receiver that reacts by asking for another video must
    // find this one finished, or SimulatedHostActivity::ShowAds would ignore the request.
    finished_ = true;
    Debug::Log(std::string("SimulatedHost: video ") + (rewarded ? "watched to the end" : "closed early"));
    Destroy(gameObject());
    // The answers may ask for the next video; this one has already ended.
    SendMessageTo(receiver_, rewarded ? "GiveReward" : "NoGiveReward", "");
    // Sent second, after the reward answer, with the ad type as text, for example "2".
    SendMessageTo(receiver_, "DealAdsClose", std::to_string(adType_));
}
