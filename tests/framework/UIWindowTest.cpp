// Windows by type: member collection, node views, the window stack, the view helpers and
// their log texts, and the UI modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/ui/ShowMsgPanel.h"
#include "framework/ui/UIAnimation.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/WindowBase.h"
#include "screens/menu/MainMenuModule.h"
#include "screens/results/BossSettlementModule.h"
#include "screens/results/SettlementModule.h"
#include "screens/shop/ShopNodeModule.h"
#include "screens/stagemap/StageNodeModule.h"
#include "screens/upgrade/UpgradeNodeModule.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

// Views that write what is called on them into the journal.
template <class Base>
class Journaled : public Base {
public:
    // The base runs first, so anything journaled during its loading stands ahead of this view's
    // own entry.
    void OnLoaded() override {
        Base::OnLoaded();
        journal.push_back(Name() + ".OnLoaded");
    }
    // Unlike OnLoaded and OnExit, this does not call the base: the entry is the whole effect.
    void UpdateView() override { journal.push_back(Name() + ".UpdateView"); }
    // The argument goes into the entry, so a call with 3 reads "UpdateView(3)" and cannot be
    // mistaken for the plain UpdateView.
    void UpdateView(const EventArg& a) override { journal.push_back(Name() + ".UpdateView(" + std::to_string(a.AsInt(-1)) + ")"); }
    void OnExit() override {
        Base::OnExit();
        journal.push_back(Name() + ".OnExit");
    }
    void OnUpdateAnimation() override { journal.push_back(Name() + ".OnUpdateAnimation"); }
    // Base is a template parameter, so "this->" is needed: it puts off the lookup of TypeName
    // until the real base is known.
    std::string Name() const { return std::string(this->TypeName()); }
};

class UITestNodeView : public Journaled<UIBase> {
    // The class name is matched against the template: the child "UITestNodeView_PN" is trimmed to
    // it, so renaming one without the other loses the node.
    VT_COMPONENT(UITestNodeView)
};
VT_REGISTER_COMPONENT(UITestNodeView)
class UITestOtherView : public Journaled<UIBase> {
    VT_COMPONENT(UITestOtherView)
};
VT_REGISTER_COMPONENT(UITestOtherView)
class UITestWindow : public Journaled<WindowBase> {
    // The type name is also the last part of the template path, "UIViews/UITestWindow", so class
    // and template must keep the same name.
    VT_COMPONENT(UITestWindow)
};
VT_REGISTER_COMPONENT(UITestWindow)
class UITestOtherWindow : public Journaled<WindowBase> {
    VT_COMPONENT(UITestOtherWindow)
};
VT_REGISTER_COMPONENT(UITestOtherWindow)
// A window type without a template.
class UITestNoTemplateWindow : public WindowBase {
    VT_COMPONENT(UITestNoTemplateWindow)
};
VT_REGISTER_COMPONENT(UITestNoTemplateWindow)

std::set<std::string> Keys(const UIBase* v) {
    // A set, so the comparisons do not depend on the order in which allObject yields its keys.
    std::set<std::string> out;
    for (auto& [k, t] : v->allObject) out.insert(k);
    return out;
}

// Fixture for the window tests. SetUp lets the base prepare first, then drops whatever is in the
// journal and makes the UI layer the windows are opened on.
class WindowTest : public vt_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        journal.clear();
        MakeUILayer();
    }
    UITestWindow* OpenTestWindow() {
        // With false the window goes on top of the stack; true would replace the top entry, as the
        // stack test shows.
        UIMgr::Instance()->OpenPanel<UITestWindow>(false);
        // Null when the window did not become active, so callers assert the result before using
        // it.
        return UIMgr::Instance()->GetActiveUIPanel<UITestWindow>();
    }
    static std::vector<std::string> Stack() {
        std::vector<std::string> out;
        // Bottom entry first, top last. An entry whose window no longer exists shows as "<gone>"
        // and is not dereferenced.
        for (auto& w : UIMgr::Instance()->WindowStack()) out.push_back(w ? std::string(w->TypeName()) : "<gone>");
        return out;
    }
};

// ---- member collection -------------------------------------------------------------------

TEST_F(WindowTest, MembersAndNodesAreCollectedFromTheMarkedChildren) {
    // Must exist before the window is made, since the lines about unknown node classes are logged
    // while its members are collected.
    vt_test::LogCapture log;
    // This makes the window without opening it, which is why the journal below holds OnLoaded
    // entries and no UpdateView.
    UITestWindow* w = UIMgr::Instance()->GetUIPanel<UITestWindow>();
    ASSERT_NE(w, nullptr);

    // "_M": trimmed of every trailing '_' and 'M'; inactive children count.
    EXPECT_EQ(Keys(w), (std::set<std::string>{"Title", "Btn", "BtnBg", "Hidden"}));
    // The key "Btn" comes from "BtnM_M": the trim takes the suffix and then the M before it, so a
    // member's key can be shorter than its name without "_M".
    EXPECT_EQ(w->GetObject("Btn")->gameObject()->name(), "BtnM_M");

    // "_PN": the view class of that name on the child, in the order found; inactive too.
    ASSERT_EQ(w->nodeUIBase.size(), 2u);
    EXPECT_EQ(w->nodeUIBase[0].first, "UITestNodeView");
    EXPECT_EQ(w->nodeUIBase[1].first, "UITestOtherView");
    UIBase* node = w->nodeUIBase[0].second.get();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->gameObject()->name(), "UITestNodeView_PN");
    // "_N": members of the current node, nested or not under it; "_N" before any node, and
    // under a node whose class is unknown or not a view, belongs to nobody.
    EXPECT_EQ(Keys(node), (std::set<std::string>{"Price", "Icon", "Label", "Stray"}));
    EXPECT_EQ(Keys(w->nodeUIBase[1].second.get()), (std::set<std::string>{"Count"}));

    EXPECT_TRUE(log.Contains("node \"NoSuchView_PN\" has no view class named \"NoSuchView\""));
    EXPECT_TRUE(log.Contains("node \"Text_PN\" has no view class named \"Text\""));
    Transform* textNode = w->transform()->Find("Text_PN");
    ASSERT_NE(textNode, nullptr);
    EXPECT_EQ(textNode->gameObject()->GetComponent<Text>(), nullptr) << "nothing put on a child with a wrong class";

    // Nodes load first, in node order, then the window; each gets its slide animation.
    EXPECT_EQ(journal, (std::vector<std::string>{"UITestNodeView.OnLoaded", "UITestOtherView.OnLoaded",
                                                 "UITestWindow.OnLoaded"}));
    EXPECT_NE(w->uIAnimation.get(), nullptr);
    EXPECT_NE(node->uIAnimation.get(), nullptr);
    // The node's animation sits on the node's own object, not on the window's.
    EXPECT_EQ(node->uIAnimation->gameObject(), node->gameObject());
}

// The second argument of TrimEnd is a set of characters, not a suffix. "GROUP_PN" loses N, P, the
// underscore and then the P of the name, and stops at U, leaving "GROU". "M_M" is made of such
// characters alone and ends up empty.
TEST_F(WindowTest, TrimmingRemovesTheWholeRunOfSuffixCharacters) {
    struct Case {
        const char* name;
        const char* chars;
        const char* key;
    } cases[] = {
        {"Title_M", "_M", "Title"},   {"BtnM_M", "_M", "Btn"},   {"IconN_N", "_N", "Icon"},
        {"ShopNodeView_PN", "_PN", "ShopNodeView"}, {"GROUP_PN", "_PN", "GROU"}, {"Item__M", "_M", "Item"},
        {"M_M", "_M", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowBase::TrimEnd(c.name, c.chars), c.key) << c.name;
}

// ---- helpers and their log texts ---------------------------------------------------------

TEST_F(WindowTest, HelpersActOnMembersAndLogWhatIsMissing) {
    UITestWindow* w = OpenTestWindow();
    ASSERT_NE(w, nullptr);
    UIBase* node = w->nodeUIBase[0].second.get();

    w->SetText("Title", "Shop");
    EXPECT_EQ(w->GetObject<Text>("Title")->text(), "Shop");
    // The number overload writes plain digits, with no grouping: 1250 becomes "1250".
    node->SetText("Price", 1250);
    EXPECT_EQ(node->GetObject<Text>("Price")->text(), "1250");
    EXPECT_FALSE(w->GetActive("Hidden"));
    w->SetActive("Hidden", true);
    EXPECT_TRUE(w->GetActive("Hidden"));
    // Only x and y are passed; z is expected to be 0.
    w->SetLocalPosition("Title", 12, -7);
    EXPECT_EQ(w->GetObject("Title")->localPosition(), Vector3(12, -7, 0));
    Sprite sprite;
    node->SetSprite("Icon", &sprite);
    EXPECT_EQ(node->GetObject<Image>("Icon")->sprite(), &sprite);
    int got = -1, plain = 0;
    // The value 42 is bound when the listener is added. The second call adds to the first and does
    // not replace it, so a single Press runs both.
    w->AddClickEvent<int>("Btn", [&](int v) { got = v; }, 42);
    w->AddClickEvent("Btn", [&] { ++plain; });
    w->GetObject<Button>("Btn")->Press();
    EXPECT_EQ(got, 42);
    EXPECT_EQ(plain, 1);

    // Each row makes one faulty call and gives the exact error it must log. The texts are compared
    // whole, so any change of wording in the helpers has to be repeated here, letter for letter.
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {"missing member", [&] { EXPECT_EQ(w->GetObject("Nope"), nullptr); }, "allObjec not exist name:Nope"},
        {"missing member, active", [&] { EXPECT_FALSE(w->GetActive("Nope")); }, "allObjec not exist name:Nope"},
        {"node member asked of the window", [&] { w->SetText("Price", "x"); }, "allObjec not exist name:Price"},
        {"no text", [&] { w->SetText("Btn", "x"); }, "Btn: not exist Button Component"},
        {"no image", [&] { w->SetSprite("Title", &sprite); }, "Title: not exist Button Component"},
        {"no button", [&] { w->AddClickEvent("Title", [] {}); }, "Title: not exist Button Component"},
        {"no component T", [&] { EXPECT_EQ(w->GetObject<Slider>("Title"), nullptr); },
         "Title: not exist Button Component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each row, so the count of one covers this call alone.
        vt_test::LogCapture log;
        c.call();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].first, LogType::Error);
        EXPECT_EQ(log.lines[0].second, c.text);
    }
    // A node the window does not hold: a plain log line, nothing done.
    vt_test::LogCapture log;
    // The line names the window by its object, "UITestWindow(Clone)", not by its type. Each of the
    // three calls adds one line, and the text is checked on the first.
    w->SetNodeActive("Nope", true, true);
    w->SetNodeExit("Nope");
    w->OnUpdateChildAnimation("Nope");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].first, LogType::Log);
    EXPECT_EQ(log.lines[0].second, "UITestWindow(Clone) not exist node :Nope");
}

TEST_F(WindowTest, OpeningAndClosingReachTheActiveNodesInOrder) {
    UITestWindow* w = OpenTestWindow();
    ASSERT_NE(w, nullptr);
    // The second node is inactive: only the first is reset, then the window draws itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"UITestNodeView.OnLoaded", "UITestOtherView.OnLoaded",
                                                 "UITestWindow.OnLoaded", "UITestNodeView.UpdateView",
                                                 "UITestWindow.UpdateView"}));
    journal.clear();
    // Activating a node with an argument hands it to the node's UpdateView, hence
    // "UITestOtherView.UpdateView(3)" in the list below.
    w->SetNodeActive("UITestOtherView", true, 3, true);
    // Hiding a node writes no entry, and being inactive it gets no OnExit at the close either:
    // UITestNodeView is absent from the expected list.
    w->SetNodeActive("UITestNodeView", false, false);
    w->OnUpdateChildAnimation("UITestOtherView");
    UIMgr::Instance()->ClosePanel();
    EXPECT_EQ(journal, (std::vector<std::string>{"UITestOtherView.UpdateView(3)", "UITestOtherView.OnUpdateAnimation",
                                                 "UITestOtherView.OnExit", "UITestWindow.OnExit"}));
    // Closing hides the window and keeps the object, which is why w can still be used for the
    // reopening below.
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_FALSE(w->nodeUIBase[0].second->GetActiveSelf());

    // Reopening with an argument: only the window's UpdateView with it, no node reset.
    journal.clear();
    UIMgr::Instance()->OpenPanel<UITestWindow>(7, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"UITestWindow.UpdateView(7)"}));
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_EQ(UIMgr::Instance()->GetUIPanel<UITestWindow>(), w) << "made once";
}

// ---- the window stack --------------------------------------------------------------------

TEST_F(WindowTest, TheStackIsTheOrderOfOpenings) {
    UIMgr* ui = UIMgr::Instance();
    EXPECT_EQ(UIMgr::GetUIPath<UITestWindow>(), "UIViews/UITestWindow");
    // The rows are steps of one story: each starts from the stack the row before it left, so they
    // cannot be reordered or run alone.
    struct Row {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> stack;
        bool windowShown, otherShown;
    } rows[] = {
        {"open", [&] { ui->OpenPanel<UITestWindow>(false); }, {"UITestWindow"}, true, false},
        {"open another on top", [&] { ui->OpenPanel<UITestOtherWindow>(false); },
         {"UITestWindow", "UITestOtherWindow"}, true, true},
        {"the same again: pushed twice", [&] { ui->OpenPanel<UITestOtherWindow>(false); },
         {"UITestWindow", "UITestOtherWindow", "UITestOtherWindow"}, true, true},
        {"close: the top entry", [&] { ui->ClosePanel(); }, {"UITestWindow", "UITestOtherWindow"}, true, false},
        {"close again: its second entry", [&] { ui->ClosePanel(); }, {"UITestWindow"}, true, false},
        {"replace the top", [&] { ui->OpenPanel<UITestOtherWindow>(true); }, {"UITestOtherWindow"}, false, true},
        {"close the last", [&] { ui->ClosePanel(); }, {}, false, false},
        {"close on an empty stack", [&] { ui->ClosePanel(); }, {}, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.act();
        EXPECT_EQ(Stack(), r.stack);
        // Being on the stack and being shown are separate. After the first close UITestOtherWindow
        // still has an entry but is hidden, since both entries stand for the same window.
        EXPECT_EQ(ui->GetActiveUIPanel<UITestWindow>() != nullptr, r.windowShown);
        EXPECT_EQ(ui->GetActiveUIPanel<UITestOtherWindow>() != nullptr, r.otherShown);
        int calls = 0;
        ui->CallUIPanel<UITestOtherWindow>([&](UITestOtherWindow*) { ++calls; });
        // The callback runs only for a window that is active; for a hidden one the call does
        // nothing.
        EXPECT_EQ(calls, r.otherShown ? 1 : 0);
    }
    // Three comes from the two closes of the doubled entry and the close after the replacement.
    // The replacement itself pops UITestWindow, which is not counted here.
    int exits = int(std::count(journal.begin(), journal.end(), "UITestOtherWindow.OnExit"));
    EXPECT_EQ(exits, 3) << "every pop calls OnExit, the twice-pushed window twice";
}

TEST_F(WindowTest, AWindowWithoutTemplateIsLoggedAndNotPushed) {
    vt_test::LogCapture log;
    UIMgr::Instance()->OpenPanel<UITestNoTemplateWindow>(false);
    EXPECT_TRUE(log.Contains("the window template \"UIViews/UITestNoTemplateWindow\" cannot be loaded"));
    EXPECT_TRUE(UIMgr::Instance()->WindowStack().empty());
    EXPECT_EQ(UIMgr::Instance()->GetActiveUIPanel<UITestNoTemplateWindow>(), nullptr);
}

// ---- the message window ------------------------------------------------------------------

TEST_F(WindowTest, ASecondMessageWithinTheSecondKeepsTheWindowASecondMore) {
    UIMgr* ui = UIMgr::Instance();
    UIBase::ShowMsg("first");
    ShowMsgPanel* p = ui->GetActiveUIPanel<ShowMsgPanel>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetObject<Text>("TxtMsg")->text(), "first");
    // The second message comes at 0.5 s and moves the closing time from 1.0 s to 1.5 s. The checks
    // fall on either side of it: still open at 1.4 s, gone at 1.6 s.
    StepSeconds(0.5);
    UIBase::ShowMsg("second");
    EXPECT_EQ(p->GetObject<Text>("TxtMsg")->text(), "second");
    StepSeconds(0.9);  // 1.4 s after the first
    EXPECT_NE(ui->GetActiveUIPanel<ShowMsgPanel>(), nullptr);
    StepSeconds(0.2);  // 1.1 s after the second
    EXPECT_EQ(ui->GetActiveUIPanel<ShowMsgPanel>(), nullptr);
    EXPECT_TRUE(ui->WindowStack().empty()) << "no entry of the message window is left behind";
}

TEST_F(WindowTest, TheMessageClosesItselfNotTheWindowOpenedOverIt) {
    UIMgr* ui = UIMgr::Instance();
    ui->OpenPanel<UITestWindow>(false);
    UIBase::ShowMsg("Not enough diamonds");
    StepSeconds(0.3);
    ui->OpenPanel<UITestOtherWindow>(false);
    // Now 1.1 s after the message, whose entry lies between the two windows. It has to be taken
    // out of the middle of the stack, leaving the top window alone.
    StepSeconds(0.8);
    EXPECT_EQ(ui->GetActiveUIPanel<ShowMsgPanel>(), nullptr);
    EXPECT_NE(ui->GetActiveUIPanel<UITestOtherWindow>(), nullptr);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"UITestWindow", "UITestOtherWindow"}));
    ui->ClosePanel();
    EXPECT_EQ(ui->GetActiveUIPanel<UITestOtherWindow>(), nullptr) << "close still takes the top window";
}

// ---- button animation, points, slide-in --------------------------------------------------

TEST_F(WindowTest, ButtonAnimationBreathesAsOneEndlessSequence) {
    UITestWindow* w = OpenTestWindow();
    Transform* btn = w->GetObject("Btn");
    Transform* bg = w->GetObject("BtnBg");
    Image* bgImage = bg->gameObject()->GetComponent<Image>();
    Sequence s = w->ButtonAnimation("Btn", Vector3(1.05f), "BtnBg", Vector3(1.15f));
    ASSERT_TRUE(s.IsActive());
    EXPECT_EQ(bgImage->color(), Color(1, 1, 1, 0));
    // Frames after the call, at 60 per second; 95 is just before the 1.6 s loop ends.
    struct Sample {
        // Frames are counted from the ButtonAnimation call, so the loop steps only the difference:
        // 48, then 47, then 49. A negative bg means that the glow's scale is not checked at that
        // frame.
        int frame;
        float btn, bg, alpha;
    } samples[] = {
        {48, 1.05f, -1.0f, 1.0f},   // 0.8 s: btn at its peak, the glow fully in
        {95, 1.0f, 1.15f, 0.0f},    // btn back, the glow grown and faded out
        {144, 1.05f, -1.0f, 1.0f},  // 2.4 s: the next loop, the same again
    };
    int done = 0;
    for (const Sample& x : samples) {
        SCOPED_TRACE(x.frame);
        Step(x.frame - done);
        done = x.frame;
        EXPECT_NEAR(btn->localScale().x, x.btn, 0.005f);
        if (x.bg > 0) {
            EXPECT_NEAR(bg->localScale().x, x.bg, 0.005f);
        }
        EXPECT_NEAR(bgImage->color().a, x.alpha, 0.01f);
    }
    // A second call puts both back at rest first and leaves one sequence running.
    int live = Tweens::ActiveCount();
    // Stops partway through a loop, with the animation under way, so that the second call has
    // something to put back to rest.
    StepSeconds(0.3);
    Sequence again = w->ButtonAnimation("Btn", Vector3(1.05f), "BtnBg", Vector3(1.15f));
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(again.IsActive());
    EXPECT_EQ(btn->localScale(), Vector3(1.0f));
    EXPECT_EQ(bg->localScale(), Vector3(1.0f));
    // The same number of tweens as before the second call: the old sequence was replaced, not
    // joined by another.
    EXPECT_EQ(Tweens::ActiveCount(), live);
    // Killing the sequence must also end what it runs on the button and on the glow's image, as
    // the next two checks show.
    again.Kill();
    EXPECT_FALSE(Tweens::IsTweening(btn));
    EXPECT_FALSE(Tweens::IsTweening(bgImage));
}

// The first x is -(length - 1) * (spacing / 2) and each next one adds the full spacing. For 4 and
// 101 that is -(3 * 50) = -150, then -49, 52 and 153, so an odd spacing ends slightly off centre.
// The x of the given point (999) is ignored, while y and z are kept. Length 0 gives an empty list.
TEST(UIBasePoints, PointsAreCentredWithTheHalfSpacingInWholeNumbers) {
    struct Case {
        int length, spacing;
        std::vector<float> xs;
    } cases[] = {
        {3, 100, {-100, 0, 100}},
        {4, 101, {-150, -49, 52, 153}},  // 101 / 2 is 50
        {1, 80, {0}},
        {0, 80, {}},
    };
    for (const Case& c : cases) {
        auto pts = UIBase::GetPoint(Vector3(999, 7, -2), c.length, c.spacing);
        ASSERT_EQ(pts.size(), c.xs.size());
        for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(pts[i], Vector3(c.xs[i], 7, -2)) << i;
    }
}

TEST_F(WindowTest, SlideInStartsEachPartInTurnAndExitPutsThemInPlace) {
    GameObject* host = RectTransform::CreateUIObject("Host", UIMgr::Instance()->CanvasTransform());
    auto* anim = host->AddComponent<UIAnimation>();
    std::vector<Transform*> parts;
    for (int i = 0; i < 3; ++i) {
        Transform* t = RectTransform::CreateUIObject("Part" + std::to_string(i), host->transform())->transform();
        // Each part has its own y, so the last check can tell that the slide and the exit change x
        // alone.
        t->set_localPosition(Vector3(750, 10.0f * i, 0));
        parts.push_back(t);
    }
    // Starts are 0.1 s apart: 0, 0.1 and 0.2 s. The checks at 0.05 s and 0.15 s each fall between
    // two starts, so one more part has moved each time.
    anim->SlipInfo(parts, 0.3f, 0.1f);
    StepSeconds(0.05);
    EXPECT_LT(parts[0]->localPosition().x, 750.0f);
    EXPECT_EQ(parts[1]->localPosition().x, 750.0f) << "the second waits 0.1 s";
    StepSeconds(0.1);
    EXPECT_LT(parts[1]->localPosition().x, 750.0f);
    EXPECT_EQ(parts[2]->localPosition().x, 750.0f);
    anim->Exit();
    for (Transform* t : parts) EXPECT_EQ(t->localPosition().x, 0.0f);
    // Gives any tween left over from the slide time to show itself by moving a part.
    StepSeconds(0.5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[size_t(i)]->localPosition(), Vector3(0, 10.0f * i, 0)) << "nothing moves after the exit";
        EXPECT_FALSE(Tweens::IsTweening(parts[size_t(i)]));
    }
}

// ---- modules -----------------------------------------------------------------------------

class CountingModule : public StageNodeModule {
public:
    // The list is borrowed, not owned: it must be alive whenever one of the methods below runs.
    explicit CountingModule(std::vector<std::string>* log) : log_(log) {}
    // Recorded too, so the two-entry list in the test also shows that neither Register nor
    // LoadOtherModel calls this.
    void LoadData() override { log_->push_back("StageNodeModule.LoadData"); }
    void LoadOtherModel() override { log_->push_back("StageNodeModule.LoadOtherModel"); }
    std::vector<std::string>* log_;
};
class CountingShop : public ShopNodeModule {
public:
    explicit CountingShop(std::vector<std::string>* log) : log_(log) {}
    void LoadOtherModel() override { log_->push_back("ShopNodeModule.LoadOtherModel"); }
    std::vector<std::string>* log_;
};
// Has a module name but is never handed to the manager, so looking it up takes the error path.
class NeverRegistered : public UIModuleBase {
    VT_UI_MODULE(NeverRegistered)
};

TEST_F(WindowTest, ModulesAreMadeInOrderAndFoundByType) {
    UIModuleMgr* mgr = UIModuleMgr::Instance();
    mgr->Init();
    std::vector<std::string> names;
    for (auto& [n, m] : mgr->Modules()) names.push_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"MainMenuModule", "ShopNodeModule", "StageNodeModule",
                                               "UpgradeNodeModule", "SettlementModule", "BossSettlementModule"}));
    EXPECT_NE(mgr->GetModule<MainMenuModule>(), nullptr);
    EXPECT_NE(mgr->GetModule<ShopNodeModule>(), nullptr);
    EXPECT_NE(mgr->GetModule<StageNodeModule>(), nullptr);
    EXPECT_NE(mgr->GetModule<UpgradeNodeModule>(), nullptr);
    EXPECT_NE(mgr->GetModule<SettlementModule>(), nullptr);
    EXPECT_NE(mgr->GetModule<BossSettlementModule>(), nullptr);

    // A stand-in takes the place of the module it replaces; LoadOtherModel follows the order.
    std::vector<std::string> calls;
    // Registered in the reverse of the module order on purpose: the shop still comes first in the
    // calls below, so a replacement keeps the old module's place and the count stays at six.
    mgr->Register("StageNodeModule", std::make_unique<CountingModule>(&calls));
    mgr->Register("ShopNodeModule", std::make_unique<CountingShop>(&calls));
    EXPECT_EQ(mgr->Modules().size(), 6u);
    mgr->LoadOtherModel();
    EXPECT_EQ(calls, (std::vector<std::string>{"ShopNodeModule.LoadOtherModel", "StageNodeModule.LoadOtherModel"}));

    // Opened only now, so that the one line expected can come only from the failed lookup.
    vt_test::LogCapture log;
    EXPECT_EQ(mgr->GetModule<NeverRegistered>(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogType::Error);
    EXPECT_EQ(log.lines[0].second, "module not exist className:NeverRegistered");
}

}  // namespace
