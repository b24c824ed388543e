/*
 * Places the children of a rectangle in a row, a column or a grid, and fits a rectangle to its
 * content. A group collects its children into kids_, works out sizes and offsets from the left and
 * top edges, and writes them through SetChildAlongAxis. The preferred sizes use the same
 * collection step but move nothing, so parent groups and ContentSizeFitter can ask for them
 * through LayoutUtility. kids_ is scratch space, refilled by each pass, and holds nothing worth
 * keeping between calls.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

VT_REGISTER_COMPONENT(HorizontalLayoutGroup)
VT_REGISTER_COMPONENT(VerticalLayoutGroup)
VT_REGISTER_COMPONENT(GridLayoutGroup)
VT_REGISTER_COMPONENT(ContentSizeFitter)

// ----- base ------------------------------------------------------------------------------

void LayoutGroup::Children(std::vector<RectTransform*>& out) const {
    out.clear();
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        // Inactive and ignored children take no slot and no spacing, and keep the place they had.
        if (!rt || !rt->gameObject()->activeSelf() || LayoutUtility::Ignored(rt)) continue;
        out.push_back(rt);
    }
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Positions count from the left or top edge, so a larger value on axis 1 lies further down.
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

float LayoutGroup::AlignOnAxis(int axis) const {
    int a = int(childAlignment);
    // Gives 0 for left or top, 0.5 for the middle and 1 for right or bottom. Value 5 has remainder
    // 2 and quotient 1, so it yields 1.0 across and 0.5 down.
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

void LayoutGroup::Fields(FieldVisitor& v) {
    LayoutController::Fields(v);
    std::vector<int> pad{padding.left, padding.right, padding.top, padding.bottom};
    v.Field("padding", pad);
    // A list of any other length leaves the old padding as it was.
    if (pad.size() == 4) padding = {pad[0], pad[1], pad[2], pad[3]};
    int al = int(childAlignment);
    v.Field("childAlignment", al);
    childAlignment = al >= 0 && al <= 8 ? TextAnchor(al) : TextAnchor::UpperLeft;
    MarkDirty();
}

// ----- rows and columns ------------------------------------------------------------------

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* c, int axis) const {
    // An axis the group does not control uses the child's present size, which SetLayout then
    // writes back unchanged.
    return Controls(axis) ? LayoutUtility::GetPreferredSize(c, axis) : c->size()[axis];
}

float HorizontalOrVerticalLayoutGroup::Preferred(int axis) {
    Children(kids_);
    int main = isVertical() ? 1 : 0;
    float pad = axis == 0 ? float(padding.horizontal()) : float(padding.vertical());
    float total = 0.0f;
    for (size_t i = 0; i < kids_.size(); ++i) {
        float s = ChildSize(kids_[i], axis);
        // Sizes add up along the main axis, with spacing before each child but the first; across
        // it the largest counts. Widths 50 and 30 with spacing 5 and padding 20 ask for 105 in a
        // row.
        if (axis == main) total += s + (i ? spacing : 0.0f);
        else total = std::max(total, s);
    }
    return pad + total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Children(kids_);
    if (reverseArrangement) std::reverse(kids_.begin(), kids_.end());
    int main = isVertical() ? 1 : 0, cross = 1 - main;
    Vector2 size = rt->size();
    float padStart[2] = {float(padding.left), float(padding.top)};
    float padTotal[2] = {float(padding.horizontal()), float(padding.vertical())};
    size_t n = kids_.size();
    // Along the main axis.
    sizes_.assign(n, 0.0f);
    slots_.assign(n, 0.0f);
    float avail = size[main] - padTotal[main];
    float total = n ? spacing * float(n - 1) : 0.0f, flexSum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        sizes_[i] = ChildSize(kids_[i], main);
        total += sizes_[i];
        float f = LayoutUtility::GetFlexibleSize(kids_[i], main);
        // Force-expand gives children without a flexible size a weight of 1, so they share spare
        // room too.
        if (f <= 0 && Expands(main)) f = 1.0f;
        slots_[i] = f;
        flexSum += f;
    }
    float extra = avail - total;
    float pos = padStart[main];
    // With no weights to take up the spare room, the whole run is shifted by the alignment
    // instead. If the children do not fit, extra is negative: they keep their sizes and run past
    // the end.
    if (extra > 0 && flexSum <= 0) pos += extra * AlignOnAxis(main);
    for (size_t i = 0; i < n; ++i) {
        float slot = sizes_[i];
        // Spare room is split by weight. With 300 available, sizes 100 and 50, spacing 10 and
        // weights 1 and 3, extra is 140, so the slots become 135 and 155 and fill the space
        // exactly.
        if (extra > 0 && flexSum > 0) slot += extra * slots_[i] / flexSum;
        float s = Controls(main) ? slot : sizes_[i];
        // A child whose size is not controlled keeps it and is aligned inside its slot: 100 in a
        // slot of 135, centred, starts 17.5 in.
        float inSlot = (slot - s) * AlignOnAxis(main);
        SetChildAlongAxis(kids_[i], main, pos + inSlot, s);
        pos += slot + spacing;
    }
    // Across.
    float cavail = size[cross] - padTotal[cross];
    for (size_t i = 0; i < n; ++i) {
        RectTransform* c = kids_[i];
        float s = ChildSize(c, cross);
        // A stretched child fills the cross axis but does not go below its minimum size, so it may
        // overflow.
        if (Controls(cross) && Expands(cross)) s = std::max(cavail, LayoutUtility::GetMinSize(c, cross));
        // The difference may be negative: a centred child of 120 in a space of 100 starts 10
        // before the padding edge.
        float p = padStart[cross] + (cavail - s) * AlignOnAxis(cross);
        SetChildAlongAxis(c, cross, p, s);
    }
}

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("spacing", spacing);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
    v.Field("reverseArrangement", reverseArrangement);
}

// ----- grid ------------------------------------------------------------------------------

void GridLayoutGroup::Grid(int n, float width, int& cols, int& rows) const {
    // At least 1, because the count is used as a divisor below.
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cols = count;
        // Division rounded up, so a part-filled row counts: 7 cells in 3 columns need 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        cols = (n + rows - 1) / rows;
    } else {
        float cw = cellSize.x + spacing.x;
        // The last column has no spacing after it, so one spacing is added to the width: 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small term keeps a rounding
        // error from losing a column that just fits.
        cols = cw > 0 ? int(std::floor((width - float(padding.horizontal()) + spacing.x + 1e-3f) / cw)) : 1;
        cols = std::max(1, cols);
        rows = (n + cols - 1) / cols;
    }
    // An empty grid with fixed rows computes 0 columns; callers rely on at least 1.
    cols = std::max(cols, 1);
    rows = std::max(rows, 0);
}

float GridLayoutGroup::preferredWidth() {
    Children(kids_);
    int n = int(kids_.size()), cols = 1, rows = 0;
    // No width is known yet, so a flexible grid asks for a near-square shape: 7 cells give 3
    // columns. The fixed modes do not read the width, hence the 0 passed to Grid.
    if (constraint == Constraint::Flexible) cols = std::max(1, int(std::ceil(std::sqrt(float(n)))));
    else Grid(n, 0.0f, cols, rows);
    return float(padding.horizontal()) + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
}

float GridLayoutGroup::preferredHeight() {
    Children(kids_);
    RectTransform* rt = rectTransform();
    int n = int(kids_.size()), cols = 1, rows = 0;
    // The row count of a flexible grid follows from the current width, so the width has to be
    // settled before the height is asked for.
    Grid(n, rt ? rt->size().x : 0.0f, cols, rows);
    return float(padding.vertical()) + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Children(kids_);
    int n = int(kids_.size()), cols = 1, rows = 0;
    Grid(n, rt->size().x, cols, rows);
    if (startAxis == Axis::Vertical && constraint != Constraint::FixedColumnCount) {
        // Filling down first: as many rows as fit, columns follow.
        if (constraint == Constraint::Flexible) {
            float ch = cellSize.y + spacing.y;
            // The same fit as in Grid, turned to the height: 210 with cells of 60 and spacing 10
            // gives 220 / 70 = 3 rows.
            rows = ch > 0 ? std::max(1, int(std::floor((rt->size().y - float(padding.vertical()) + spacing.y + 1e-3f) / ch))) : 1;
            cols = (n + rows - 1) / rows;
        }
    }
    // Columns beyond the number of cells are left out, so 2 cells in a grid with room for 5
    // columns are aligned as a block of 2.
    int cc = std::min(cols, std::max(n, 1)), rr = rows;
    Vector2 block(cc * cellSize.x + std::max(0, cc - 1) * spacing.x, rr * cellSize.y + std::max(0, rr - 1) * spacing.y);
    Vector2 avail(rt->size().x - float(padding.horizontal()), rt->size().y - float(padding.vertical()));
    float ox = float(padding.left) + (avail.x - block.x) * AlignOnAxis(0);
    float oy = float(padding.top) + (avail.y - block.y) * AlignOnAxis(1);
    bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (startAxis == Axis::Horizontal) {
            col = i % cols;
            row = i / cols;
        } else {
            row = i % std::max(1, rows);
            col = i / std::max(1, rows);
        }
        // Mirrors within the block, so with 3 columns column 0 becomes 2 and the block itself
        // stays where it was aligned.
        if (flipX) col = cc - 1 - col;
        if (flipY) row = rr - 1 - row;
        SetChildAlongAxis(kids_[size_t(i)], 0, ox + col * (cellSize.x + spacing.x), cellSize.x);
        SetChildAlongAxis(kids_[size_t(i)], 1, oy + row * (cellSize.y + spacing.y), cellSize.y);
    }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    int sc = int(startCorner), sa = int(startAxis), c = int(constraint);
    v.Field("startCorner", sc);
    v.Field("startAxis", sa);
    v.Field("constraint", c);
    startCorner = sc >= 0 && sc <= 3 ? Corner(sc) : Corner::UpperLeft;
    startAxis = sa == 1 ? Axis::Vertical : Axis::Horizontal;
    constraint = c >= 0 && c <= 2 ? Constraint(c) : Constraint::Flexible;
    v.Field("constraintCount", constraintCount);
    if (constraintCount < 1) constraintCount = 1;
}

// ----- fitter ----------------------------------------------------------------------------

void ContentSizeFitter::CalculateLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    FitMode modes[2] = {horizontalFit, verticalFit};
    // Width goes first, so a height that depends on it, as in a flexible grid, is asked for
    // afterwards.
    for (int a = 0; a < 2; ++a) {
        if (modes[a] == FitMode::Unconstrained) continue;
        // MinSize reads only a LayoutElement; without one that sets a minimum, the size becomes 0.
        float s = modes[a] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, a) : LayoutUtility::GetPreferredSize(rt, a);
        rt->SetSizeWithCurrentAnchors(a == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, s);
    }
}

void ContentSizeFitter::Fields(FieldVisitor& v) {
    LayoutController::Fields(v);
    int h = int(horizontalFit), vf = int(verticalFit);
    v.Field("horizontalFit", h);
    v.Field("verticalFit", vf);
    // An unknown value falls back to the mode that leaves the axis alone.
    horizontalFit = h >= 0 && h <= 2 ? FitMode(h) : FitMode::Unconstrained;
    verticalFit = vf >= 0 && vf <= 2 ? FitMode(vf) : FitMode::Unconstrained;
    MarkDirty();
}

}  // namespace engine
