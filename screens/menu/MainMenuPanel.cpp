/*
 * Runs the main menu window: counters, settings fold-out, switches and the sliding strip of tabs.
 * OnLoaded() finds the module and wires the buttons; a tab button or an opening argument then goes
 * through JumpPanel(), which lights the button and has ClickMenuButton() swap the nodes and slide
 * the strip. Amounts and switch values live in MainMenuModule and are read again for each redraw.
 * currOpenNodeIndex decides whether a switch has work to do, so the opening and closing steps set
 * it with care.
 */
#include "screens/menu/MainMenuPanel.h"

#include <charconv>

#include "battle/flow/BattleModel.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/PlayerModel.h"
#include "framework/host/AppCallUm.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuModule.h"

using namespace engine;

VT_REGISTER_COMPONENT(MainMenuPanel)

namespace {
// The tab index an opening hands over: an int, or its decimal text; -1 for anything else.
int TabOf(const EventArg& arg) {
    if (arg.kind() == EventArg::Kind::Int) return arg.AsInt();
    if (arg.kind() == EventArg::Kind::String) {
        const std::string& s = arg.AsString();
        int v = -1;
        // The whole text must be a number: "2" gives 2, while "2a" and an empty text give -1. The
        // range is left to the caller, so "7" gives 7 and UpdateView() turns it down.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc() && p == s.data() + s.size()) return v;
    }
    return -1;
}
}  // namespace

void MainMenuPanel::OnLoaded() {
    WindowBase::OnLoaded();
    mainMenuModule = UIModuleMgr::Instance()->GetModule<MainMenuModule>();
    spriteSets = Resources::LoadAll<Sprite>(kSpriteSetPath);
    if (spriteSets.size() < 6)
        Debug::LogError(std::string("MainMenuPanel: ") + kSpriteSetPath + " holds " + std::to_string(spriteSets.size()) +
                        " pictures, the switches need 6");
    if (GlobalConfig::IsTest) UIMgr::Instance()->OpenPanel("GmPanel", transform());
    if (PlayerModel* r = BattleModel::Instance()->GetPlayerModel(); r && !r->First_enterMain) {
        if (AppCallUm* um = AppCallUm::GetInstance()) um->First_enterMain();
        r->First_enterMain = true;
    }
    // Matches the strip's resting place, as the stage tab sits at x = 0. Until this index changes,
    // a click on the stage button ends early in ClickMenuButton().
    currOpenNodeIndex = kStage;
    UpdateMenuBtn(menuButtonName[kStage]);
    // The fold-out's laid-out place is kept before ClickSet() first moves it; it is the end of the
    // opening move and the start of the closing one.
    if (Transform* set = GetObject("SetGroups")) setPoint = set->localPosition();
    setClickCount = 0;
    freshWindow_ = true;

    // i is captured by value, so each button keeps its own tab index after the loop has ended.
    for (int i = 0; i < 3; ++i) AddClickEvent(menuButtonName[size_t(i)], [this, i] { JumpPanel(i); });
    AddClickEvent("BtnSet", [this] { ClickSet(); });
    AddClickEvent("BtnShake", [this] { ClickShake(); });
    AddClickEvent("BtnMusic", [this] { ClickMusic(); });
    AddClickEvent("BtnSound", [this] { ClickSound(); });
}

void MainMenuPanel::OnReset() {
    // An opening without an argument asks for no tab, so the mark is dropped and the stage tab
    // stays the current one.
    freshWindow_ = false;
    WindowBase::OnReset();
}

void MainMenuPanel::OnReset(const EventArg& arg) {
    // The window this opening made shows tab 1 but has drawn none: switch as after a close,
    // so the tab asked for is refreshed even when it is the stage map.
    if (freshWindow_) currOpenNodeIndex = -1;
    freshWindow_ = false;
    WindowBase::OnReset(arg);
}

void MainMenuPanel::UpdateView() {
    transform()->SetAsLastSibling();
    UpdateDiamond();
    UpdateGold();
    UpdateSwitches();
}

void MainMenuPanel::UpdateView(const EventArg& arg) {
    const int index = TabOf(arg);
    // A bad index is logged and the tab stays as it was; the counters and switches below are drawn
    // all the same.
    if (index >= 0 && index < 3) JumpPanel(index);
    else Debug::LogError("MainMenuPanel: no tab " + std::to_string(index) + " to open");
    UpdateView();
}

void MainMenuPanel::OnExit() {
    WindowBase::OnExit();
    // A child animation still waiting out its delay must not run on a closed window.
    StopCoroutine(childAnimation_);
    childAnimation_ = {};
    // With no current tab, the next opening's JumpPanel() passes the same-tab check and sets up
    // its node again, even for the tab shown last.
    currOpenNodeIndex = -1;
}

void MainMenuPanel::UpdateGold() { SetText("TxtGoldNum", mainMenuModule ? mainMenuModule->GetGoldNum() : 0); }

void MainMenuPanel::UpdateDiamond() {
    SetText("TxtDiamondNum", mainMenuModule ? mainMenuModule->GetDiamondNum() : 0);
}

void MainMenuPanel::JumpPanel(int index) {
    if (index < 0 || index >= 3) {
        Debug::LogError("MainMenuPanel: no tab " + std::to_string(index));
        return;
    }
    UpdateMenuBtn(menuButtonName[size_t(index)]);
    ClickMenuButton(index);
}

void MainMenuPanel::UpdateMenuBtn(const std::string& btnName) {
    // currBtn is empty until the first call, when there is no earlier button to turn off.
    if (!currBtn.empty())
        if (Image* img = GetObject<Image>(currBtn)) img->set_enabled(false);
    currBtn = btnName;
    Transform* btn = GetObject(currBtn);
    if (Image* img = GetObject<Image>(currBtn)) img->set_enabled(true);
    Transform* light = GetObject("ImgBtnLight");
    if (!btn || !light) return;
    // The offset is in the bar's own units (reference pixels), under the button's centre.
    Transform* bar = light->parent();
    Vector3 p = bar ? bar->InverseTransformPoint(btn->position()) : btn->position();
    light->set_localPosition(p + Vector3(0.01f, -2.0f, 0.0f));
}

void MainMenuPanel::ClickMenuButton(int index) {
    // A click on the current tab ends here, so its node is not restarted and the strip does not
    // move.
    if (index == currOpenNodeIndex) return;
    const int previous = currOpenNodeIndex;
    // previous is -1 after a close or on a fresh opening with an argument; there is then no node
    // to exit.
    if (previous >= 0 && previous < 3) SetNodeExit(menuNodeName[size_t(previous)]);
    // The stage node is also told which tab was left, -1 standing for none.
    if (index == kStage) SetNodeActive(menuNodeName[size_t(index)], true, EventArg(previous), true);
    else SetNodeActive(menuNodeName[size_t(index)], true, true);
    currOpenNodeIndex = index;
    if (Transform* strip = GetObject("NodeView")) {
        // A slide still running is killed first, or two tweens would pull the strip towards
        // different places.
        Tweens::Kill(strip);
        // Tab 0 puts the strip at x = 750, tab 1 at 0 and tab 2 at -750.
        Tweens::LocalMoveX(strip, kStripWidth * float(1 - index), 0.7f);
    }
    // Quick clicks through the tabs leave one pending animation, that of the last tab.
    StopCoroutine(childAnimation_);
    childAnimation_ = StartCoroutine(PlayChildAnimation(index));
}

Coroutine MainMenuPanel::PlayChildAnimation(int index) {
    // Shorter than the strip's 0.7 s slide, so the node's animation begins while the strip is
    // still moving.
    co_await WaitForSeconds(0.5f);
    OnUpdateChildAnimation(menuNodeName[size_t(index)]);
}

void MainMenuPanel::ClickSet() {
    Transform* group = GetObject("SetGroups");
    Transform* from = GetObject("TxtBtnSet");
    if (!group || !from) return;
    // Even counts open and odd ones close: the first click finds 0 and opens, the second finds 1
    // and closes. The return above comes before the count, so a click that could do nothing does
    // not swap the two.
    const bool open = setClickCount % 2 == 0;
    ++setClickCount;
    // Worked in the group's parent space: world points taken before the canvas is laid out
    // would be stale.
    Transform* parent = group->parent();
    const Vector3 start = parent ? parent->InverseTransformPoint(from->position()) : from->position();
    // The fold-out still moving is stopped where it is (killed, not paused: paused tweens
    // would pile up, one pair per click).
    Tweens::Kill(group);
    if (open) {
        group->gameObject()->SetActive(true);
        group->set_localScale(Vector3(0.0f, 0.0f, 1.0f));
        Tweens::Scale(group, 1.0f, 1.0f);
        group->set_localPosition(start);
        Tweens::LocalMove(group, setPoint, 1.0f);
    } else {
        // Closing starts from full size at the resting place, even when the opening was cut short
        // halfway.
        group->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
        Tweens::Scale(group, 0.0f, 1.0f);
        group->set_localPosition(setPoint);
        // The callback runs a second later, so it holds a Ref and checks it instead of trusting
        // the raw pointer. The object is hidden at the end, since hiding it sooner would cut the
        // move from view.
        Ref<Transform> g(group);
        Tweens::LocalMove(group, start, 1.0f).OnComplete([g] {
            if (Transform* t = g.get()) t->gameObject()->SetActive(false);
        });
    }
}

namespace {
// 1 becomes 0; any other value, 0 included, becomes 1.
int Toggled(int v) { return v == 1 ? 0 : 1; }
}  // namespace

void MainMenuPanel::ClickShake() {
    if (!mainMenuModule) return;
    mainMenuModule->SetShakeOpen(Toggled(mainMenuModule->GetShakeOpen()));
    UpdateSwitches();
}

void MainMenuPanel::ClickMusic() {
    if (!mainMenuModule) return;
    mainMenuModule->SetMusicOpen(Toggled(mainMenuModule->GetMusicOpen()));
    UpdateSwitches();
}

void MainMenuPanel::ClickSound() {
    if (!mainMenuModule) return;
    mainMenuModule->SetSoundOpen(Toggled(mainMenuModule->GetSoundOpen()));
    UpdateSwitches();
}

void MainMenuPanel::DrawSwitch(const char* button, int value, int offPicture) {
    // Pictures lie in pairs, off then on. Sound has offPicture 4, so value 0 (on) takes picture 5
    // and value 1 takes picture 4. If the set is too short, the button keeps the picture it has.
    const size_t i = size_t(value == 0 ? offPicture + 1 : offPicture);
    if (i < spriteSets.size()) SetSprite(button, spriteSets[i]);
}

void MainMenuPanel::UpdateSwitches() {
    if (!mainMenuModule) return;
    DrawSwitch("BtnMusic", mainMenuModule->GetMusicOpen(), 0);
    DrawSwitch("BtnShake", mainMenuModule->GetShakeOpen(), 2);
    DrawSwitch("BtnSound", mainMenuModule->GetSoundOpen(), 4);
}
