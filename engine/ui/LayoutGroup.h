#pragma once
// Layout groups for list content: children in a row (horizontal), a column (vertical) or a
// grid, inside the padding, spaced, aligned, optionally sized to their preferred sizes and
// stretched into the free room. Children are anchored to the group's top left.
#include <vector>

#include "engine/ui/LayoutController.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutGroup : public LayoutController {
    VT_ABSTRACT_COMPONENT(LayoutGroup)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool isGroup() const override { return true; }
    void Fields(FieldVisitor& v) override;

protected:
    // Active children that take part in the layout, in sibling order.
    void Children(std::vector<RectTransform*>& out) const;
    // Places a child along one axis (0 x from the left, 1 y from the top).
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    float AlignOnAxis(int axis) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    VT_ABSTRACT_COMPONENT(HorizontalOrVerticalLayoutGroup)
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void SetLayout() override;
    float preferredWidth() override { return Preferred(0); }
    float preferredHeight() override { return Preferred(1); }
    void Fields(FieldVisitor& v) override;

protected:
    virtual bool isVertical() const = 0;

private:
    float Preferred(int axis);
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float ChildSize(RectTransform* c, int axis) const;
    std::vector<RectTransform*> kids_;
    std::vector<float> sizes_, slots_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    VT_COMPONENT(HorizontalLayoutGroup)
protected:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    VT_COMPONENT(VerticalLayoutGroup)
protected:
    bool isVertical() const override { return true; }
};

class GridLayoutGroup : public LayoutGroup {
    VT_COMPONENT(GridLayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    float preferredWidth() override;
    float preferredHeight() override;
    void Fields(FieldVisitor& v) override;

private:
    void Grid(int n, float width, int& cols, int& rows) const;
    std::vector<RectTransform*> kids_;
};

// Sizes its own rectangle to what its content asks for.
class ContentSizeFitter : public LayoutController {
    VT_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void CalculateLayout() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
