/*
 * Shows the shop tab and forwards its three buttons to the shop module. OnLoaded builds the
 * reusable sequences once, and UpdateView refreshes the counts, restarts the star and halo loops
 * and picks which button pulses. The free-gold text is kept current by a coroutine that asks the
 * module for the time left once a second. OnExit ends that routine and quiets the loops, so the
 * next UpdateView has to set them going again. Nodes held past the current call are kept as Ref
 * and tested before use.
 */
#include "screens/shop/ShopNodeView.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/ui/UIAnimation.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/shop/ShopNodeModule.h"

using namespace engine;

VT_REGISTER_COMPONENT(ShopNodeView)

namespace {
constexpr const char* kParts[] = {"DiamondFrame", "DiamondToGold", "FreeToGold"};

// The breathing pulse of a deal's button: swell and back four times, then a rest.
Sequence Pulse(Transform* t) {
    Sequence s = Tweens::NewSequence();
    if (!t) return s;
    s.Append(Tweens::Scale(t, 1.1f, 0.2f).SetLoops(4, LoopType::Yoyo));
    s.AppendInterval(1.0f);
    // One round takes 1.8 s: four loops of 0.2 s and a second of rest. Without auto-kill the
    // sequence survives for the later Rewind and Restart calls.
    s.SetLoops(-1, LoopType::Restart).SetAutoKill(false).SetTarget(t);
    // Leaves the pulse waiting at its start; UpdateGuide decides which one runs.
    s.Rewind();
    return s;
}
}  // namespace

void ShopNodeView::OnLoaded() {
    UIBase::OnLoaded();
    shopNodeModule = UIModuleMgr::Instance()->GetModule<ShopNodeModule>();
    AddClickEvent("BtnWatchADS", [this] { ClickWatchADS(); });
    AddClickEvent("BtnBuy", [this] { ClickBuy(); });
    AddClickEvent("BtnGetIt", [this] { ClickGetIt(); });
    // The amounts are written once, so the module must have read its settings table before this
    // view loads.
    if (ShopNodeModule* m = shopNodeModule) {
        SetText("TxtAddADSNumber", fmt::format("{0}", m->addADSNumber));
        SetText("TxtAddBuyGold", fmt::format("{0}", m->addBuyGold));
        SetText("TxtSubBuyDiamond", fmt::format("{0}", m->subBuyDiamond));
        SetText("TxtAddGetNum", fmt::format("{0}", m->addGetItNumber));
    }
    if (Transform* funnel = GetObject("ImgFunnel")) {
        sequence = Tweens::NewSequence();
        sequence.Append(Tweens::ShakeRotation(funnel, 2.0f, Vector3(0, 0, 30), 10, 90.0f, true));
        sequence.AppendInterval(0.5f);
        sequence.SetLoops(-1, LoopType::Restart).SetAutoKill(false).SetTarget(funnel);
        // Built at rest; UpdateFreeGold starts the shaking while a countdown is running and
        // CountDown pauses it at the end.
        sequence.Pause();
    }
    watchADSSequence = Pulse(GetObject("WatchADS"));
    getItSequence = Pulse(GetObject("GetIt"));
    allAniNodeTransform.clear();
    // The order of kParts is the order in which OnUpdateAnimation passes the parts to SlipInfo; a
    // part that is absent is skipped.
    for (const char* name : kParts)
        if (Transform* t = GetObject(name)) allAniNodeTransform.emplace_back(t);
}

void ShopNodeView::UpdateView() {
    if (Text* tips = GetObject<Text>("ShopNodeViewTips")) {
        Tweens::Kill(static_cast<Graphic*>(tips));
        // The killed fade may have left the text half transparent, so full opacity is restored
        // before the new fade reads its start value.
        Color c = tips->color();
        c.a = 1.0f;
        tips->set_color(c);
        // The callback fires about a second later, when the text may already be gone; the Ref then
        // yields null.
        Ref<Text> ref(tips);
        Tweens::GraphicFade(tips, 0.0f, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([ref] {
            if (Text* t = ref.get()) {
                Color k = t->color();
                k.a = 1.0f;
                t->set_color(k);
            }
        });
    }
    UpdateADSNumber();
    UpdateFreeGold();
    UpdateStar();
    UpdateGuide();
    for (auto& ref : allAniNodeTransform)
        if (Transform* t = ref.get()) {
            Vector3 p = t->localPosition();
            // The shift is relative to where the part stands: one at x 0 goes to -750.
            // OnUpdateAnimation hands the same nodes to the slide.
            p.x -= 750.0f;
            t->set_localPosition(p);
        }
}

void ShopNodeView::OnUpdateAnimation() {
    std::vector<Transform*> parts;
    for (auto& ref : allAniNodeTransform)
        if (Transform* t = ref.get()) parts.push_back(t);
    if (UIAnimation* a = uIAnimation.get()) a->SlipInfo(parts, 1.0f, 0.5f);
}

void ShopNodeView::OnExit() {
    UIBase::OnExit();
    StopCoroutine(countDownRoutine_);
    countDownRoutine_ = {};
    // Six stars and three halos, the same nodes UpdateStar sets in motion.
    for (int i = 0; i < 6; ++i)
        if (Transform* s = GetObject("ImgStar" + std::to_string(i))) Tweens::Rewind(s);
    for (int i = 0; i < 3; ++i)
        if (Transform* h = GetObject("ImgAureole" + std::to_string(i))) Tweens::Rewind(h);
    sequence.Pause();
    watchADSSequence.Rewind();
    getItSequence.Rewind();
}

void ShopNodeView::ClickWatchADS() {
    if (!shopNodeModule) return;
    // The reward can arrive after this view is destroyed. The module has paid by then, and only
    // the redraw is skipped.
    Ref<ShopNodeView> self(this);
    const bool ok = shopNodeModule->WatchADS([self] {
        if (ShopNodeView* v = self.get()) {
            v->UpdateADSNumber();
            v->UpdateGuide();
        }
    });
    if (!ok) ShowMsg("No more free diamond today");
}

void ShopNodeView::ClickBuy() {
    if (!shopNodeModule || !shopNodeModule->BuyGold()) ShowMsg("Not enough diamond");
}

void ShopNodeView::ClickGetIt() {
    if (!shopNodeModule || !shopNodeModule->GetFreeGold()) {
        ShowMsg("Get it at the end of the countdown");
        return;
    }
    // A successful claim has set a new deadline, so the countdown must be started again and the
    // pulse taken off this button.
    UpdateFreeGold();
    UpdateGuide();
}

void ShopNodeView::UpdateADSNumber() {
    if (!shopNodeModule) return;
    SetActive("RedPoint", shopNodeModule->IsCanWatchADS());
    SetText("TxtADSNum", shopNodeModule->adsNumber);
}

std::string ShopNodeView::FormatCountDown(long long seconds) {
    if (seconds < 0) seconds = -seconds;
    // 3725 s gives 01:02:05. Hours wrap at 24, so 90000 s shows 01:00:00.
    const long long h = (seconds / 3600) % 24, m = (seconds / 60) % 60, s = seconds % 60;
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

void ShopNodeView::UpdateFreeGold() {
    // The old routine goes first, or two of them would write the same text.
    StopCoroutine(countDownRoutine_);
    countDownRoutine_ = {};
    if (!shopNodeModule) return;
    countDownTime = shopNodeModule->GetCountDownTime();
    if (countDownTime > 0) sequence.Play();
    // A routine needs the node shown; a hidden node draws its countdown when it is opened.
    if (gameObject()->activeInHierarchy()) countDownRoutine_ = StartCoroutine(CountDown());
}

Coroutine ShopNodeView::CountDown() {
    while (true) {
        // Tests the value from the previous pass. When the time reaches 0, "00:00:00" is shown for
        // one more second, and the next pass writes "Get it", stills the funnel and ends the
        // routine.
        if (countDownTime <= 0) {
            SetText("TxtGetItTime", "Get it");
            sequence.Pause();
            co_return;
        }
        countDownTime = shopNodeModule ? shopNodeModule->GetCountDownTime() : 0;
        SetText("TxtGetItTime", FormatCountDown(countDownTime));
        co_await WaitForSeconds(1.0f);
    }
}

// At most one button pulses: the other is rewound, which also returns it to its normal size.
void ShopNodeView::UpdateGuide() {
    const int type = shopNodeModule ? shopNodeModule->GetGuideType() : 0;
    if (type == 2) {
        watchADSSequence.Rewind();
        getItSequence.Restart();
    } else if (type == 1) {
        watchADSSequence.Restart();
        getItSequence.Rewind();
    } else {
        watchADSSequence.Rewind();
        getItSequence.Rewind();
    }
}

void ShopNodeView::UpdateStar() {
    for (int i = 0; i < 3; ++i) {
        Transform* pos = GetObject("ImgStarPos" + std::to_string(i));
        // Two stars share each position: for i = 1 these are stars 1 and 4, both around
        // ImgStarPos1.
        for (int s : {i, i + 3}) {
            Transform* star = GetObject("ImgStar" + std::to_string(s));
            if (!star || !pos) continue;
            // Each refresh starts the loops anew; the old ones go first, or they would pile up.
            Tweens::Kill(star);
            // A killed loop leaves the star partly shrunk, and the new one would take that size as
            // its start.
            star->set_localScale(Vector3(1, 1, 1));
            Ref<Transform> st(star), ps(pos);
            // Each loop shrinks the star to nothing, and the step callback moves it at that
            // moment, so the jump is not seen.
            Tweens::Scale(star, 0.0f, 0.5f).SetLoops(-1, LoopType::Restart).OnStepComplete([st, ps] {
                Transform* a = st.get();
                Transform* b = ps.get();
                if (!a || !b) return;
                const float angle = Random::Range(0.0f, 2.0f * 3.14159265f);
                const float r = 7.0f * kCanvasUnit;
                Transform* parent = a->parent();
                // The centre is a world position but the star is placed locally, so it is first
                // converted to the space of the star's parent. The random angle then picks a point
                // on a circle of radius r: angle 0 lies to the right, a quarter turn above.
                Vector3 centre = parent ? parent->InverseTransformPoint(b->position()) : b->position();
                a->set_localPosition(centre + Vector3(r * std::cos(angle), r * std::sin(angle), 0.0f));
            });
        }
        if (Transform* halo = GetObject("ImgAureole" + std::to_string(i))) {
            Tweens::Kill(halo);
            halo->set_localRotation(Quat::Identity());
            // A full turn at constant speed, 90 degrees a second, ends where it began, so the
            // restart shows no jerk.
            Tweens::LocalRotate(halo, Vector3(0, 0, 360), 4.0f, RotateMode::Beyond360)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart);
        }
    }
}
