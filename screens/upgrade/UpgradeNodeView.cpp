/*
 * Draws the upgrades tab from the module's state and plays the lottery over a draw that is already
 * made. A click goes to UpgradeAttribute, whose callback starts the Lottery coroutine; its spin is
 * decoration, after which the module's stored result is shown and IssueAward grants it.
 * lotteryRunning_ marks the time between draw and grant, and leaving the tab in that time grants
 * at once through GrantPending. The counting animation starts from the numbers on screen, so it
 * has to run before those texts are rewritten with the new levels.
 */
#include "screens/upgrade/UpgradeNodeView.h"

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "battle/flow/BattleModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/core/PlayerModel.h"
#include "framework/host/AppCallUm.h"
#include "framework/ui/UIAnimation.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/upgrade/UpgradeNodeModule.h"

using namespace engine;

VT_REGISTER_COMPONENT(UpgradeNodeView)

namespace {
constexpr int kAttr = UpgradeNodeModule::kAttributes;
std::string N(const char* name, int k) { return name + std::to_string(k); }

// Only the alpha changes, the tint is written back as read. A null graphic is ignored, so callers
// can pass a failed lookup or an expired Ref.
void SetAlpha(Graphic* g, float a) {
    if (!g) return;
    Color c = g->color();
    c.a = a;
    g->set_color(c);
}

// The digits of a text ("(Lv 12)" -> 12); 0 when there are none.
int DigitsOf(const std::string& s) {
    long long v = 0;
    bool any = false;
    for (char c : s)
        if (c >= '0' && c <= '9') {
            // The cap keeps the result within int however long the text is. All digits join into
            // one number, so "1.5" reads as 15.
            v = std::min<long long>(v * 10 + (c - '0'), 1000000000LL);
            any = true;
        }
    return any ? int(v) : 0;
}
}  // namespace

void UpgradeNodeView::OnLoaded() {
    UIBase::OnLoaded();
    upgradeNodeModule = UIModuleMgr::Instance()->GetModule<UpgradeNodeModule>();
    spriteTanks = Resources::LoadAll<Sprite>(kTankSprites);
    spriteAwards = Resources::LoadAll<Sprite>(kAwardSprites);
    for (int k = 0; k < 5; ++k) AddClickEvent(N("Tank", k), [this, k] { ClickTank(k); });
    AddClickEvent("BtnUpgrade", [this] { ClickUpgrade(); });
    // Emptied first so a repeated load lists no part twice. Parts the layout lacks are left out.
    allAniNodeTransform.clear();
    for (std::string name : {std::string("SelectTankGroup"), N("Attribute", 0), N("Attribute", 1), N("Attribute", 2),
                             N("Attribute", 3), N("Attribute", 4), std::string("BtnUp")})
        if (Transform* t = GetObject(name)) allAniNodeTransform.emplace_back(t);
    UpdateMarks(true);
    // The flag in the player record keeps the host call from repeating; it is set even when there
    // is no AppCallUm instance.
    if (PlayerModel* r = BattleModel::Instance()->GetPlayerModel(); r && !r->First_enterUp) {
        if (AppCallUm* um = AppCallUm::GetInstance()) um->First_enterUp();
        r->First_enterUp = true;
    }
}

void UpgradeNodeView::OnReset() {
    if (Text* tips = GetObject<Text>("UpgradeNodeViewTips")) {
        Tweens::Kill(static_cast<Graphic*>(tips));
        // A fade killed halfway leaves a partial alpha, and the yoyo returns to the alpha it
        // started from, so it must start at 1.
        SetAlpha(tips, 1.0f);
        Ref<Text> ref(tips);
        Tweens::GraphicFade(tips, 0.0f, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([ref] { SetAlpha(ref.get(), 1.0f); });
    }
    for (int k = 0; k < kAttr; ++k) {
        SetActive(N("ImgAttributeIcon", k), false);
        SetActive(N("ImgAttributeIconBright", k), false);
    }
    UpdateShowTank();
    UpdateAttribute();
    UpdateButton();
    for (auto& ref : allAniNodeTransform)
        if (Transform* t = ref.get()) {
            // The offset is added to the present position, so the parts must be back in place
            // before the next reset: two in a row would put them 1500 to the right.
            Vector3 p = t->localPosition();
            p.x += 750.0f;
            t->set_localPosition(p);
        }
}

void UpgradeNodeView::OnUpdateAnimation() {
    std::vector<Transform*> parts;
    for (auto& ref : allAniNodeTransform)
        if (Transform* t = ref.get()) parts.push_back(t);
    if (UIAnimation* a = uIAnimation.get()) a->SlipInfo(parts, 1.0f, 0.5f);
}

void UpgradeNodeView::OnExit() {
    UIBase::OnExit();
    // A draw already paid for is granted now rather than lost with its display.
    GrantPending();
    // Comes after GrantPending, whose UpdateButton may have just started the pulse again.
    btnUpSequence.Rewind();
}

// Cuts the lottery short and does what its end would do, without the animation. Once Lottery has
// cleared lotteryRunning_ itself, an exit during the blinking returns here at once.
void UpgradeNodeView::GrantPending() {
    if (!lotteryRunning_) return;
    StopCoroutine(routineLottery_);
    StopCoroutine(spinRoutine_);
    routineLottery_ = {};
    spinRoutine_ = {};
    lotteryRunning_ = false;
    SetActive("UpgradeLottery", false);
    if (upgradeNodeModule) upgradeNodeModule->IssueAward();
    UpdateAttribute();
    UpdateButton();
}

bool UpgradeNodeView::IsLotteryRunning() const { return lotteryRunning_; }

void UpgradeNodeView::ClickUpgrade() {
    if (!upgradeNodeModule) return;
    // The callback holds a Ref, not this, so it does nothing if the view is gone by the time the
    // draw is made.
    Ref<UpgradeNodeView> self(this);
    upgradeNodeModule->UpgradeAttribute([self] {
        if (UpgradeNodeView* v = self.get()) v->OnDraw();
    });
}

void UpgradeNodeView::OnDraw() {
    btnUpSequence.Rewind();
    // An earlier lottery may still be blinking its icons after its grant; stopping it keeps two
    // routines off the same objects.
    StopCoroutine(routineLottery_);
    lotteryRunning_ = true;
    routineLottery_ = StartCoroutine(Lottery());
}

void UpgradeNodeView::ShowAward(int slot, int outcome) {
    // Sprites are picked by outcome number, so their load order must match the outcomes. Without a
    // sprite the old picture stays, but the caption still changes.
    if (outcome >= 0 && outcome < int(spriteAwards.size())) SetSprite(N("ImgAdd", slot), spriteAwards[size_t(outcome)]);
    if (upgradeNodeModule) SetText(N("TxtAdd", slot), upgradeNodeModule->GetAttributeUpTips(outcome));
}

Coroutine UpgradeNodeView::RandomAward() {
    // Ten rounds of 0.1 s make about 1 s; Lottery waits 1.1 s so that the spin is over before the
    // real result appears.
    for (int round = 0; round < 10; ++round) {
        for (int k = 0; k < 3; ++k) ShowAward(k, Random::Range(0, 8));
        co_await WaitForSeconds(0.1f);
    }
}

Coroutine UpgradeNodeView::Lottery() {
    SetActive("UpgradeLottery", true);
    StopCoroutine(spinRoutine_);
    spinRoutine_ = StartCoroutine(RandomAward());
    co_await WaitForSeconds(1.1f);
    // A copy, so the animation keeps its values whatever the module does with its result later.
    // Without a module all slots show 7, the empty outcome.
    const auto outcomes = upgradeNodeModule ? upgradeNodeModule->GetResultAward() : std::array<int, 3>{7, 7, 7};
    for (int k = 0; k < 3; ++k) {
        ShowAward(k, outcomes[size_t(k)]);
        co_await WaitForSeconds(0.1f);
    }
    co_await WaitForSeconds(1.3f);

    SetActive("UpgradeLottery", false);
    lotteryRunning_ = false;
    // The flag is cleared first so that GrantPending does not grant too. The grant precedes the
    // two updates because they read the new levels and price.
    if (upgradeNodeModule) upgradeNodeModule->IssueAward();
    UpdateDigitalAnim(outcomes);
    UpdateButton();
    std::vector<int> changed;
    // Outcomes 1, 1, 5 give just row 1: repeats are dropped, and 5 and above have no attribute
    // row.
    for (int o : outcomes)
        if (o >= 0 && o < kAttr && std::find(changed.begin(), changed.end(), o) == changed.end()) changed.push_back(o);
    for (int k : changed) {
        SetActive(N("ImgAttributeIconBright", k), true);
        if (Image* img = GetObject<Image>(N("ImgAttributeIconBright", k))) {
            SetAlpha(img, 0.0f);
            Tweens::GraphicFade(img, 1.0f, 0.4f);
        }
    }
    // Odd steps show the icon and even ones hide it: five blinks in 2 s, ending hidden.
    for (int i = 1; i <= 10; ++i) {
        for (int k : changed) SetActive(N("ImgAttributeIcon", k), i % 2 == 1);
        co_await WaitForSeconds(0.2f);
    }
    for (int k = 0; k < kAttr; ++k) SetActive(N("ImgAttributeIcon", k), false);
    for (int k : changed)
        if (Image* img = GetObject<Image>(N("ImgAttributeIconBright", k))) {
            Ref<Image> ref(img);
            Tweens::GraphicFade(img, 0.0f, 0.4f).OnComplete([ref] {
                if (Image* i = ref.get()) i->gameObject()->SetActive(false);
            });
        }
    btnUpSequence.Rewind();
}

void UpgradeNodeView::UpdateDigitalAnim(const std::array<int, 3>& outcomes) {
    if (!upgradeNodeModule) return;
    std::vector<int> seen;
    for (int k : outcomes) {
        if (k < 0 || k >= kAttr || std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
        seen.push_back(k);
        Text* lv = GetObject<Text>(N("TxtAttributeLevel", k));
        Text* num = GetObject<Text>(N("TxtAttributeNum", k));
        if (!lv || !num) continue;
        // Taken from the screen, since the module already holds the new values. A count
        // interrupted midway goes on from the number shown.
        const int fromLevel = DigitsOf(lv->text()), fromNum = DigitsOf(num->text());
        const int toLevel = upgradeNodeModule->GetAttributeLevel(k), toNum = upgradeNodeModule->GetAttributeNum(k);
        // One integer tween per text, rewriting it on every step.
        Tweens::Kill(static_cast<Graphic*>(lv));
        Tweens::Kill(static_cast<Graphic*>(num));
        // The tween's callbacks outlive this call, so getter and setter share the running value on
        // the heap.
        auto level = std::make_shared<int>(fromLevel);
        auto value = std::make_shared<int>(fromNum);
        Tweens::TargetTo(
            lv, [level](Text&) { return *level; },
            [level](Text& t, int v) {
                *level = v;
                t.set_text(fmt::format("(Lv {0})", v));
            },
            toLevel, 1.0f);
        Tweens::TargetTo(
            num, [value](Text&) { return *value; },
            [value](Text& t, int v) {
                *value = v;
                t.set_text(std::to_string(v));
            },
            toNum, 1.0f);
    }
}

void UpgradeNodeView::UpdateButton() {
    if (!upgradeNodeModule) return;
    const RamdomUpgradeShowType type = upgradeNodeModule->GetUpgradeButtonType();
    SetActive("UpgradeADS", type == RamdomUpgradeShowType::ADS);
    SetActive("UpgradeDiamond", type == RamdomUpgradeShowType::Diamond);
    // Gray has no panel of its own: it uses the gold one, and the default case below writes the
    // gold price for it.
    SetActive("UpgradeGold", type == RamdomUpgradeShowType::Gold || type == RamdomUpgradeShowType::Gray);
    switch (type) {
        case RamdomUpgradeShowType::ADS:
            SetText("TxtUpConsumeADS", "x " + std::to_string(upgradeNodeModule->GetADSNumber()));
            break;
        case RamdomUpgradeShowType::Diamond:
            SetText("TxtUpConsumeDiamond", "x " + std::to_string(upgradeNodeModule->GetConsumeDiamond()));
            break;
        default:
            SetText("TxtUpConsumeGold", "x " + std::to_string(upgradeNodeModule->GetConsumeGold()));
            break;
    }
    if (type != RamdomUpgradeShowType::Diamond)
        btnUpSequence = ButtonAnimation("BtnUpgrade", Vector3(1.05f, 1.05f, 1.0f), "BtnUpgradeBg", Vector3(1.1f, 1.1f, 1.0f));
}

void UpgradeNodeView::UpdateAttribute() {
    if (!upgradeNodeModule) return;
    for (int k = 0; k < kAttr; ++k) {
        SetText(N("TxtAttributeName", k), upgradeNodeModule->GetAttributeName(k));
        // DigitsOf reads this text back, so it must hold no other digits: "(Lv 2/30)" would count
        // up from 230.
        SetText(N("TxtAttributeLevel", k), fmt::format("(Lv {0})", upgradeNodeModule->GetAttributeLevel(k)));
        SetText(N("TxtAttributeNum", k), upgradeNodeModule->GetAttributeNum(k));
    }
}

void UpgradeNodeView::UpdateShowTank() {
    if (!upgradeNodeModule) return;
    const int cur = upgradeNodeModule->CurrTank();
    if (cur < 0 || cur >= int(spriteTanks.size())) return;
    SetSprite("ShowTank", spriteTanks[size_t(cur)]);
    const std::string fragment = upgradeNodeModule->GetTankFragment();
    SetText("TxtTankFragment", fragment);
    SetActive("ImgTankFragment", !fragment.empty());
}

// Showing turns marks on but clears none, so a change of tank needs a call with false first.
void UpgradeNodeView::UpdateMarks(bool show) {
    if (!upgradeNodeModule) return;
    if (!show) {
        for (int k = 0; k < 5; ++k) {
            SetActive(N("ImgSelect", k), false);
            SetActive(N("ImgPitchOn", k), false);
        }
        return;
    }
    const int cur = upgradeNodeModule->CurrTank(), on = upgradeNodeModule->PitchOn();
    if (cur >= 0 && cur < 5) SetActive(N("ImgSelect", cur), true);
    if (on >= 0 && on < 5) SetActive(N("ImgPitchOn", on), true);
}

void UpgradeNodeView::ClickTank(int index) {
    if (!upgradeNodeModule) return;
    UpdateMarks(false);
    // Marks are redrawn from the module afterwards, so they follow its state whatever CutTank
    // decides.
    upgradeNodeModule->CutTank(index);
    UpdateShowTank();
    UpdateAttribute();
    UpdateMarks(true);
}
