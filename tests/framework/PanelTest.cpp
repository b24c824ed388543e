// Panels by name: the table, first and later openings, closings, and names that cannot
// make a panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/UIPanelType.h"

using namespace engine;

namespace {

// Counts its calls; two names so two panels can be open together.
class SpyPanel : public BasePanel {
    VT_COMPONENT(SpyPanel)
public:
    // The counts belong to one copy of the panel, so awakes still at 1 after several openings
    // shows that the same copy was used again and not made anew.
    int restarts = 0, exits = 0, awakes = 0;
    void Awake() override { ++awakes; }
    void OnReStart() override { ++restarts; }
    void OnExit() override { ++exits; }
};
VT_REGISTER_COMPONENT(SpyPanel)
class OtherSpyPanel : public SpyPanel {
    VT_COMPONENT(OtherSpyPanel)
};
VT_REGISTER_COMPONENT(OtherSpyPanel)
class ThirdSpyPanel : public SpyPanel {
    VT_COMPONENT(ThirdSpyPanel)
};
VT_REGISTER_COMPONENT(ThirdSpyPanel)

class PanelTest : public vt_test::UITest {
protected:
    // The table rows go in last, after the base set-up and the UI layer. Both rows borrow
    // templates of other panels: the class of the opened panel follows from the row's name, not
    // from its path.
    void SetUp() override {
        UITest::SetUp();
        MakeUILayer();
        // Test classes over a placeholder template: what the template holds does not matter here.
        UIMgr::Instance()->AddPanelPath("SpyPanel", "UIPanel/PausePanel");
        UIMgr::Instance()->AddPanelPath("OtherSpyPanel", "UIPanel/ComboPanel");
    }
    // Looks among the canvas's children by object name, which is the panel's name and not its
    // template's. Hidden panels are found too. Asking for SpyPanel also matches classes derived
    // from it, so OtherSpyPanel comes back through the same helper. Null means there is no such
    // child, or it has no spy on it.
    static SpyPanel* Spy(const char* name) {
        Transform* t = UIMgr::Instance()->CanvasTransform()->Find(name);
        return t ? t->gameObject()->GetComponent<SpyPanel>() : nullptr;
    }
    // The stack is compared by Ref, so the raw pointer is wrapped first; a match means this very
    // copy, not another panel of the same class.
    static bool InStack(BasePanel* p) {
        auto& s = UIMgr::Instance()->PanelStack();
        return std::find(s.begin(), s.end(), Ref<BasePanel>(p)) != s.end();
    }
    // Later siblings are drawn over earlier ones, so the top panel is the last child: with 3
    // children its index is 2.
    static bool OnTop(BasePanel* p) {
        Transform* t = p->transform();
        return t->GetSiblingIndex() == t->parent()->childCount() - 1;
    }
};

TEST_F(PanelTest, TableListsEveryPanelWithALoadableTemplate) {
    auto& paths = UIMgr::Instance()->PanelPaths();
    for (std::string_view name : UIPanelType::All) {
        SCOPED_TRACE(std::string(name));
        auto it = paths.find(name);
        ASSERT_NE(it, paths.end());
        GameObject* proto = Resources::Load<GameObject>(it->second);
        ASSERT_NE(proto, nullptr) << it->second;
        // The cast gives null for a plain Transform, so this also catches a template whose root is
        // not a UI object.
        EXPECT_NE(dynamic_cast<RectTransform*>(proto->transform()), nullptr);
    }
    // 18 rows of the table plus the two this fixture added.
    EXPECT_EQ(paths.size(), UIPanelType::All.size() + 2);
}

TEST_F(PanelTest, BrokenTablesAndRowsAreLoggedAndSkipped) {
    vt_test::LogCapture log;
    UIMgr* ui = UIMgr::Instance();
    EXPECT_EQ(ui->LoadPanelTable("{ not json"), 0);
    EXPECT_EQ(ui->LoadPanelTable(R"({"panelInfoList": 3})"), 0);
    // The result counts the rows added, here only "Fresh". The two unusable tables above log one
    // error each; this one logs four: a number as the type, no type, a string in place of a row,
    // and a name already in the table. That makes the 6 below.
    EXPECT_EQ(ui->LoadPanelTable(R"({"panelInfoList": [
        {"panelType": "Fresh", "path": "UIPanel/PausePanel"},
        {"panelType": 5, "path": "x"}, {"path": "UIPanel/PausePanel"}, "row",
        {"panelType": "SpyPanel", "path": "UIPanel/Other"}]})"),
              1);
    EXPECT_EQ(log.Count(LogType::Error), 6);
    EXPECT_TRUE(log.Contains("lists \"SpyPanel\" twice"));
    EXPECT_EQ(ui->PanelPaths().at("SpyPanel"), "UIPanel/PausePanel") << "the first row counts";
    EXPECT_EQ(ui->PanelPaths().count("Fresh"), 1u);
}

// One panel through its whole life, step by step.
TEST_F(PanelTest, LifecycleOfAPanelByName) {
    UIMgr* ui = UIMgr::Instance();
    ui->OpenPanel("OtherSpyPanel");  // another panel, so the stack is not empty
    enum Action { Open, Close };
    // The counts are running totals over the steps, not what one step adds, so the order of the
    // rows matters.
    struct Row {
        Action action;
        const char* what;
        int restarts, exits;
        bool active;
    } rows[] = {
        {Open, "first opening: pushed as authored, no call", 0, 0, true},
        {Close, "closing: hidden, OnExit", 0, 1, false},
        {Close, "closing again: the same once more", 0, 2, false},
        {Open, "reopening: shown, OnReStart, on top", 1, 2, true},
        {Open, "opening while open: OnReStart again, on top", 2, 2, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Something drawn above it before each step: a reopening must bring it forward.
        Spy("OtherSpyPanel")->transform()->SetAsLastSibling();
        if (r.action == Open) ui->OpenPanel("SpyPanel");
        else ui->ClosePanel("SpyPanel");
        SpyPanel* p = Spy("SpyPanel");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->awakes, 1) << "made once";
        EXPECT_EQ(p->restarts, r.restarts);
        EXPECT_EQ(p->exits, r.exits);
        EXPECT_EQ(p->gameObject()->activeSelf(), r.active);
        // A first opening leaves the copy where it was made (last, as it was just made).
        if (r.active) {
            EXPECT_TRUE(OnTop(p));
        }
        EXPECT_TRUE(InStack(p));
        EXPECT_EQ(p->transform()->parent(), ui->CanvasTransform());
    }
    // Three openings and two closings of SpyPanel leave one entry for it beside OtherSpyPanel's:
    // reopening does not push it a second time.
    EXPECT_EQ(ui->PanelStack().size(), 2u) << "closing never takes a panel off the stack";
}

TEST_F(PanelTest, ClosingAPanelNeverOpenedMakesItAsAuthoredWithoutExit) {
    UIMgr* ui = UIMgr::Instance();
    ui->ClosePanel("SpyPanel");
    EXPECT_EQ(Spy("SpyPanel"), nullptr) << "empty stack: nothing happens";

    ui->OpenPanel("OtherSpyPanel");
    // With something on the stack the call gets as far as making the panel. The new copy is not on
    // the stack, so it is neither hidden nor told to exit.
    ui->ClosePanel("SpyPanel");
    SpyPanel* p = Spy("SpyPanel");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->exits, 0);
    EXPECT_FALSE(InStack(p));
    // Its first opening is then the plain first opening.
    ui->OpenPanel("SpyPanel");
    // The copy existed before this opening, yet no OnReStart came: what counts as a reopening is
    // being on the stack, not having been made.
    EXPECT_EQ(p->restarts, 0);
    EXPECT_TRUE(InStack(p));
}

TEST_F(PanelTest, APanelUnderAGivenParent) {
    GameObject* host = RectTransform::CreateUIObject("Host", UIMgr::Instance()->CanvasTransform());
    UIMgr::Instance()->OpenPanel("SpyPanel", host->transform());
    // Found directly under the host, so the given parent replaces the canvas for this copy.
    Transform* t = host->transform()->Find("SpyPanel");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->gameObject()->GetComponent<SpyPanel>(), nullptr);
}

TEST_F(PanelTest, NamesThatCannotMakeAPanelAreLoggedAndOpenNothing) {
    UIMgr* ui = UIMgr::Instance();
    ui->AddPanelPath("Text", "UIPanel/PausePanel");          // a class, but no panel class
    ui->AddPanelPath("NoSuchPanelClass", "UIPanel/PausePanel");
    ui->AddPanelPath("ThirdSpyPanel", "UIPanel/NoSuchTemplate");  // a panel class without its template
    struct Row {
        const char* name;
        const char* log;
    } rows[] = {
        {"Text", "\"Text\" is not a panel class"},
        {"NoSuchPanelClass", "\"NoSuchPanelClass\" is not a panel class"},
        {"NotInTheTable", "no panel named \"NotInTheTable\""},
        {"ThirdSpyPanel", "the template \"UIPanel/NoSuchTemplate\" of the panel \"ThirdSpyPanel\" cannot be loaded"},
    };
    Transform* canvasT = ui->CanvasTransform();
    // Taken after the table rows and before any attempt, so a copy left by any of the four names
    // would change the count.
    int children = canvasT->childCount();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh capture for each row, so a message logged for an earlier name cannot satisfy
        // this one.
        vt_test::LogCapture log;
        EXPECT_EQ(ui->GetPanel(r.name), nullptr);
        // Opened twice, then closed: a half-made panel left by the first failure would show up in
        // the second call, in the child count or on the stack.
        ui->OpenPanel(r.name);
        ui->OpenPanel(r.name);
        ui->ClosePanel(r.name);
        EXPECT_TRUE(log.Contains(r.log));
        EXPECT_EQ(canvasT->childCount(), children) << "no copy of the template is left behind";
        EXPECT_TRUE(ui->PanelStack().empty());
    }
}

}  // namespace
