/*
 * Draws the stage result and runs the countdown of its revive offers. UpdateView asks the module
 * for the button state once and passes it to the centre and the button, so the two agree, while
 * the bar fills by a tween of its own. Update then counts down each frame in the revive states and
 * sends the player home at zero. The looping tweens of the button are stopped before they are
 * started again and when the window exits.
 */
#include "screens/results/SettlementPanel.h"

#include <fmt/format.h>

#include <cmath>

#include "battle/flow/BattleModel.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "framework/host/AppCallUm.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/results/SettlementModule.h"

using namespace engine;

VT_REGISTER_COMPONENT(SettlementPanel)

namespace {

// Indexed by the module's button state, so the order has to follow the State enum and each state
// needs an entry.
constexpr const char* kButtonText[] = {"continue 9s", "continue 9s", "upgrade your tank!!", "Get more bonus",
                                       "go home"};

void Stop(Transform* t) {
    if (!t) return;
    // Rewinding comes first: a killed tween can no longer put the transform back, and it would
    // stay at whatever scale or position it had reached.
    Tweens::Rewind(t);
    Tweens::Kill(t);
}

void SetAlpha(Image& img, float a) {
    Color c = img.color();
    c.a = a;
    img.set_color(c);
}

}  // namespace

void SettlementPanel::OnLoaded() {
    WindowBase::OnLoaded();
    settlementModule = UIModuleMgr::Instance()->GetModule<SettlementModule>();
    SpriteBtns = Resources::LoadAll<Sprite>(kButtonSprites);
    // The window still works with fewer pictures: DrawButton keeps the old picture for a state
    // that has none.
    if (SpriteBtns.size() < 5)
        Debug::LogError(std::string("SettlementPanel: ") + kButtonSprites + " holds " +
                        std::to_string(SpriteBtns.size()) + " pictures, the button needs 5");
    ProgressBar = GetObject<Slider>("ProgressBar");
    AddClickEvent("BtnEnd", [this] {
        if (settlementModule) settlementModule->ClickButton();
    });
}

void SettlementPanel::UpdateView() {
    transform()->SetAsLastSibling();
    if (!settlementModule) return;
    const int state = settlementModule->CheckButtonState();
    DrawBar();
    DrawCentre(state);
    DrawButton(state);
    PulseButton();
}

void SettlementPanel::DrawBar() {
    SetText("TxtBarStart", settlementModule->GetChapterStart());
    SetText("TxtBarEnd", settlementModule->GetChapterEnd());
    SetActive("RightBarBg", false);
    SetText("TxtCompleted", "0%");
    SetActive("TxtCompleted", true);
    if (!ProgressBar) return;
    // A tween from an earlier draw would go on writing its values over the 0 set next.
    Tweens::Kill(ProgressBar);
    ProgressBar->set_value(0.0f);
    const bool win = settlementModule->GetIsWin();
    // Drives the slider from 0 to the module's bar value within a second. The text follows the
    // slider and not the target, so at 0.456 it reads 46%.
    Tweens::TargetTo(
        ProgressBar, [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.set_value(v); },
        settlementModule->GetBarValue(), 1.0f)
        .OnUpdate([this] { SetText("TxtCompleted", fmt::format("{0}%", int(std::lround(ProgressBar->value() * 100)))); })
        .OnComplete([this, win] {
            SetText("TxtCompleted", fmt::format("{0}%", int(std::lround(ProgressBar->value() * 100))));
            // The right end lights up only after the bar has filled, and only for a win as it
            // stood when the bar was drawn.
            if (win) SetActive("RightBarBg", true);
        });
}

void SettlementPanel::DrawCentre(int state) {
    if (Transform* centre = GetObject("Centre")) {
        Stop(centre);
        // The start is a local position while MoveX aims at the panel's world x, so the centre
        // slides in from the left and stops level with the panel.
        centre->set_localPosition(Vector3(-750, 120, 0));
        Tweens::MoveX(centre, transform()->position().x, 1.0f);
    }
    const int gold = settlementModule->GetGameEndGold();
    switch (state) {
        case SettlementModule::kMustUpgrade:
            SetActive("PassReward0", false);
            SetActive("PassReward1", false);
            SetActive("PassReward2", false);
            SetText("TxtCentreTpis", "You had  to Upgrade yourself");
            break;
        case SettlementModule::kNext: {
            SetActive("TxtPassReward0", false);
            SetText("TxtCentreTpis", settlementModule->GetGameLevel());
            const auto& r = settlementModule->GetMaxLevelReward();
            // The slots follow the module's stringRewardName: gold, diamond, piece. A column of 0
            // hides its node.
            SetActive("PassReward0", r[0] > 0);
            SetActive("PassReward1", r[1] > 0);
            SetActive("PassReward2", r[2] > 0);
            break;
        }
        // Serves both revives and going home. It shows the gold of the lost battle, which SetIsWin
        // did not pay out; at 0 the node stays and only its number is hidden.
        default:
            SetText("TxtCentreTpis", "Continue to get them:");
            SetActive("PassReward0", true);
            SetActive("TxtPassReward0", gold > 0);
            SetText("TxtPassReward0", gold);
            SetActive("PassReward1", false);
            SetActive("PassReward2", false);
            break;
    }
}

void SettlementPanel::DrawButton(int state) {
    if (state >= 0 && size_t(state) < SpriteBtns.size()) SetSprite("BtnEnd", SpriteBtns[size_t(state)]);
    const bool revive = state == SettlementModule::kVideoRevive || state == SettlementModule::kDiamondRevive;
    SetText("TxtBtnTips", kButtonText[state]);
    SetActive("BtnBar", revive);
    SetActive("UpTask", state == SettlementModule::kMustUpgrade);
    SetActive("PassReward", state != SettlementModule::kMustUpgrade);
    // Each draw starts the count again from the full 9 s in a revive state and switches it off in
    // the others, so a count from an earlier state cannot run on.
    countdownOn_ = revive;
    countdownLeft_ = kCountdown;
    if (revive)
        if (AppCallUm* um = AppCallUm::GetInstance()) um->ResurrectionCount();
}

// Rounds up, so 8.3 s shows 9 and 0 appears only at the end. The small offset absorbs float error:
// 8.00005 still shows 8 instead of 9.
int SettlementPanel::CountdownValue() const { return int(std::ceil(countdownLeft_ - 1e-4f)); }

void SettlementPanel::Update() {
    if (!countdownOn_ || !settlementModule) return;
    // The count holds while a revive video plays: the player is watching, not deciding.
    if (settlementModule->VideoPending()) return;
    countdownLeft_ -= Time::deltaTime();
    if (countdownLeft_ <= 0.0f) {
        countdownLeft_ = 0.0f;
        // Cleared before GotoMain, so a further Update returns at the top and does not send the
        // player home twice.
        countdownOn_ = false;
        SetText("TxtBtnTips", "continue 0s");
        settlementModule->GotoMain(1);
        return;
    }
    SetText("TxtBtnTips", fmt::format("continue {0}s", CountdownValue()));
    // The fill is the share of time left: 4.5 s of 9 gives half a bar.
    if (Image* bar = GetObject<Image>("BtnBarFill")) bar->set_fillAmount(countdownLeft_ / kCountdown);
}

void SettlementPanel::PulseButton() {
    // Without this, each redraw would stack another endless tween on the same nodes, starting from
    // a half-grown scale.
    StopPulse();
    if (Transform* btn = GetObject("BtnEnd"))
        Tweens::Scale(btn, Vector3(1.1f, 1.1f, 1), 1.0f).SetLoops(-1, LoopType::Yoyo);
    if (Transform* bg = GetObject("BtnEndBg")) {
        Tweens::Scale(bg, Vector3(1.15f, 1.15f, 1), 2.0f).SetLoops(-1, LoopType::Restart);
        if (Image* img = bg->gameObject()->GetComponent<Image>()) {
            // The glow starts invisible and fades in and out in one second each. Together that
            // matches the 2 s growth, so it is brightest halfway and gone when the scale jumps
            // back.
            img->set_color(Color(1, 1, 1, 0));
            auto fade = [img](float a) {
                return Tweens::TargetTo(
                    img, [](Image& i) { return i.color().a; }, [](Image& i, float v) { SetAlpha(i, v); }, a, 1.0f);
            };
            Tweens::NewSequence().Append(fade(1.0f)).Append(fade(0.0f)).SetLoops(-1, LoopType::Restart).SetTarget(img);
        }
    }
}

void SettlementPanel::StopPulse() {
    Stop(GetObject("BtnEnd"));
    if (Transform* bg = GetObject("BtnEndBg")) {
        Stop(bg);
        if (Image* img = bg->gameObject()->GetComponent<Image>()) {
            // The fade has the image as its target and the growth has the transform, so stopping
            // one does not stop the other.
            Tweens::Kill(img);
            img->set_color(Color(1, 1, 1, 0));
        }
    }
}

void SettlementPanel::OnExit() {
    // A countdown left running would send the player home from a battle that goes on.
    countdownOn_ = false;
    StopPulse();
    WindowBase::OnExit();
}
