// Layout groups and size fitters: recomputed when something changed, not every frame.
#include "UITestSupport.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace uitest {
namespace {

// Provides a 300 by 500 content box and measures children from its top-left corner, with y growing
// downwards as lists are read.
class Groups : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeCanvas();
        content = Child(canvasGo->transform(), "Content", {0, 0}, {300, 500});
        // With the pivot on the top edge, a fitter that changes the height moves the bottom and
        // leaves the top in place.
        content->set_pivot({0.5f, 1});
    }
    // Top-left corner of a child relative to the content's top-left corner.
    Vector2 TopLeft(RectTransform* c) {
        std::array<Vector3, 4> a, b;
        c->GetWorldCorners(a);
        content->GetWorldCorners(b);
        // Corner 1 is the top-left. Both corners are converted to the content's space before
        // subtracting, so the canvas scale drops out. Rounding to thousandths then allows exact
        // comparison.
        Vector3 d = content->InverseTransformPoint(a[1]) - content->InverseTransformPoint(b[1]);
        return Vector2(std::round(d.x * 1000) / 1000, std::round(-d.y * 1000) / 1000);
    }
    RectTransform* content = nullptr;
};

TEST_F(Groups, VerticalListWithPaddingSpacingAndAFitter) {
    auto* g = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->padding = {10, 10, 20, 5};
    g->spacing = 8;
    // The rows keep their own heights of 40, 50 and 60, while the width is handed out by the
    // group.
    g->childControlHeight = false;
    g->childForceExpandHeight = false;
    g->childForceExpandWidth = true;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(Child(content, "row", {0, 0}, {50, 40.0f + 10 * i}));
    auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(TopLeft(rows[0]), Vector2(10, 20));
    EXPECT_EQ(TopLeft(rows[1]), Vector2(10, 20 + 40 + 8));
    EXPECT_EQ(TopLeft(rows[2]), Vector2(10, 20 + 40 + 8 + 50 + 8));
    // 300 less the side paddings of 10 and 10.
    EXPECT_FLOAT_EQ(rows[1]->rect().width, 280.0f);  // stretched across
    EXPECT_FLOAT_EQ(content->rect().height, 20 + 40 + 8 + 50 + 8 + 60 + 5);
    // Steady frames do no layout work; a new row does, once.
    int passes = CanvasRegistry::layoutPasses();
    Step(3);
    EXPECT_EQ(CanvasRegistry::layoutPasses(), passes);
    RectTransform* extra = Child(content, "row", {0, 0}, {50, 30});
    Step(3);
    // Three frames but one pass: the first frame handles the new row, and nothing is left to do in
    // the others.
    EXPECT_EQ(CanvasRegistry::layoutPasses(), passes + 1);
    EXPECT_EQ(TopLeft(extra), Vector2(10, 20 + 40 + 8 + 50 + 8 + 60 + 8));
    EXPECT_FLOAT_EQ(content->rect().height, 20 + 40 + 8 + 50 + 8 + 60 + 8 + 30 + 5);
    // Hidden and ignored rows leave no gap.
    rows[1]->gameObject()->SetActive(false);
    rows[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    // Writing the field directly does not announce a change, so SetDirty has to request the new
    // layout.
    rows[2]->gameObject()->GetComponent<LayoutElement>()->SetDirty();
    Canvas::ForceUpdateCanvases();
    // Only the first row still counts, so the extra row moves up to 20 + 40 + 8 = 68.
    EXPECT_EQ(TopLeft(extra), Vector2(10, 20 + 40 + 8));
}

TEST_F(Groups, HorizontalRowSharesTheFreeRoomAndAligns) {
    content->set_sizeDelta({300, 100});
    auto* g = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->childAlignment = TextAnchor::MiddleCenter;
    g->childControlWidth = true;
    g->childForceExpandWidth = false;
    g->childControlHeight = false;
    g->childForceExpandHeight = false;
    RectTransform* a = Child(content, "a", {0, 0}, {10, 40});
    RectTransform* b = Child(content, "b", {0, 0}, {10, 60});
    auto* la = a->gameObject()->AddComponent<LayoutElement>();
    la->preferredWidth = 50;
    auto* lb = b->gameObject()->AddComponent<LayoutElement>();
    lb->preferredWidth = 70;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(a->rect().width, 50);
    // Across, (300 - 120) / 2 = 90; down, (100 - 40) / 2 = 30. Then b starts at 90 + 50 = 140, and
    // its height of 60 leaves 20 above it.
    EXPECT_EQ(TopLeft(a), Vector2(90, 30));   // 120 wide block centred in 300; 40 high in 100
    EXPECT_EQ(TopLeft(b), Vector2(140, 20));
    lb->flexibleWidth = 1;  // b takes the free room
    lb->SetDirty();
    Canvas::ForceUpdateCanvases();
    // The preferred widths leave 180 free, and b takes it all: 70 + 180. With no room left over,
    // centring has no effect and a starts at 0.
    EXPECT_FLOAT_EQ(b->rect().width, 250);
    EXPECT_EQ(TopLeft(a), Vector2(0, 30));
}

TEST_F(Groups, GridFillsRowsFromTheTopLeft) {
    auto* g = content->gameObject()->AddComponent<GridLayoutGroup>();
    // Three cells and two gaps take 3 * 90 + 2 * 15 = 300, exactly the width, so this case also
    // checks that the last column is not lost at the limit.
    g->cellSize = {90, 50};
    g->spacing = {15, 10};
    g->padding = {0, 0, 5, 0};
    std::vector<RectTransform*> cells;
    // The authored 1 by 1 size is replaced by the cell size.
    for (int i = 0; i < 5; ++i) cells.push_back(Child(content, "cell", {0, 0}, {1, 1}));
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(TopLeft(cells[0]), Vector2(0, 5));
    EXPECT_EQ(TopLeft(cells[2]), Vector2(210, 5));  // three columns fit in 300
    EXPECT_EQ(TopLeft(cells[3]), Vector2(0, 65));
    EXPECT_EQ(cells[4]->rect().width, 90);
    EXPECT_FLOAT_EQ(g->preferredHeight(), 5 + 50 + 10 + 50);
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    // The constraint fields are written directly, so the grid must be told to lay out again.
    g->MarkDirty();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(TopLeft(cells[2]), Vector2(0, 65));
    // With two columns, cell 4 opens the third row: 5 + 2 * (50 + 10) = 125.
    EXPECT_EQ(TopLeft(cells[4]), Vector2(0, 125));
}

}  // namespace
}  // namespace uitest
