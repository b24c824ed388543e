/*
 * Tracks canvases and layout controllers, runs layout when it is due, and turns root canvases into
 * vertices, indices and draw commands. For drawing, the roots are sorted back to front and a
 * shared Builder walks each tree: Visit carries alpha and clipping down, Emit writes screen-space
 * vertices, Add chooses a batch and Finish writes out the indices. Raycasts bring layout up to
 * date too, then go through the graphics front to back. The state lives in file-level variables
 * and reused static vectors, so calls must stay on one thread.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIClipper.h"

namespace engine {

namespace {
// Not owned. A canvas adds itself when enabled and removes itself when disabled or destroyed; the
// order breaks ties in SortedRoots.
std::vector<Canvas*> g_canvases;
std::vector<LayoutController*> g_layout;
bool g_layoutDirty = true;
bool g_inLayout = false;
// Only ever counts up, so a caller holding an older value can tell that canvases or groups have
// changed.
uint64_t g_structure = 1;
// Counts passes that ran the controllers, not calls to UpdateLayout that found nothing dirty.
int g_layoutPasses = 0;

bool Overlaps(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge do not overlap, so neighbouring
    // widgets can still share a batch.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that lie apart give zero size, not a negative one: x ranges 0..10 and 20..30 give
    // x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Looks at the component's own flag only; Visit has already stopped at inactive objects on the way
// down.
bool Enabled(const Component* c) { return c && c->IsEnabledFlag(); }

// Screen bounds of a rectangle as `m` (world to screen) maps it.
Rect ScreenBounds(RectTransform* rt, const Matrix4x4& toScreen) {
    std::array<Vector3, 4> w;
    rt->GetWorldCorners(w);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& p : w) {
        Vector4 v = toScreen * Vector4(p, 1.0f);
        float iw = std::fabs(v.w) > 1e-12f ? 1.0f / v.w : 1.0f;
        x0 = std::min(x0, v.x * iw);
        x1 = std::max(x1, v.x * iw);
        y0 = std::min(y0, v.y * iw);
        y1 = std::max(y1, v.y * iw);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Vertices go straight into the list, but indices wait in `stage`, because a later graphic may
// join an earlier batch and each command needs one unbroken index range.
struct Builder {
    struct Batch {
        Texture2D* texture;
        Material* material;
        bool clip;
        Rect clipRect;
        Rect bounds;
        int firstItem, lastItem;
    };
    // A range of `stage`, linked to the next item of the same batch; -1 ends the chain.
    struct Item {
        uint32_t first, count;
        int next;
    };
    UIDrawList* list = nullptr;
    Matrix4x4 toScreen{1.0f};
    bool identity = true;  // overlay canvases: world units are screen pixels
    std::vector<Batch> batches;
    std::vector<Item> items;
    std::vector<uint32_t> stage;
    // Limits how many batches each Add examines, so large canvases do not cost quadratic time.
    static constexpr int kBatchLookBack = 128;

    void Begin(UIDrawList& l, const Matrix4x4& m) {
        list = &l;
        toScreen = m;
        identity = m == Matrix4x4(1.0f);
        batches.clear();
        items.clear();
        stage.clear();
    }

    void Add(Texture2D* tex, Material* mat, bool clip, const Rect& clipRect, const Rect& bounds, uint32_t first,
             uint32_t count) {
        int target = -1;
        int stop = std::max(0, int(batches.size()) - kBatchLookBack);
        // Walks back to the earliest matching batch that can be reached without passing one the
        // new piece overlaps. With batches T1, T2 and a new T1 piece clear of the T2 bounds, it
        // joins the first; if it overlaps T2, the search stops there and a new batch is opened to
        // draw on top.
        for (int i = int(batches.size()) - 1; i >= stop; --i) {
            Batch& b = batches[size_t(i)];
            bool same = b.texture == tex && b.material == mat && b.clip == clip && (!clip || b.clipRect == clipRect);
            // Tested before the overlap check, because an overlapping batch may still be joined:
            // its items keep their order.
            if (same) target = i;
            if (Overlaps(b.bounds, bounds)) break;
        }
        items.push_back({first, count, -1});
        int item = int(items.size()) - 1;
        if (target < 0) {
            batches.push_back({tex, mat, clip, clipRect, bounds, item, item});
            return;
        }
        Batch& b = batches[size_t(target)];
        items[size_t(b.lastItem)].next = item;
        b.lastItem = item;
        // The union may also cover empty gaps, which can prevent a merge but never lets a piece
        // slip below something it overlaps.
        float x0 = std::min(b.bounds.xMin(), bounds.xMin()), y0 = std::min(b.bounds.yMin(), bounds.yMin());
        float x1 = std::max(b.bounds.xMax(), bounds.xMax()), y1 = std::max(b.bounds.yMax(), bounds.yMax());
        b.bounds = {x0, y0, x1 - x0, y1 - y0};
    }

    void Emit(Graphic* g, float alpha, bool clip, const Rect& clipRect) {
        const VertexHelper& m = g->GetMesh();
        if (m.indices.empty() || m.verts.empty()) return;
        Color mul = g->tint();
        mul.a *= alpha;
        if (mul.a <= 0.0f) return;
        const Matrix4x4& world = g->transform()->localToWorldMatrix();
        Matrix4x4 M = identity ? world : toScreen * world;
        // Screen bounds from the mesh's local bounds: a graphic outside its mask costs four points.
        const Rect& lb = g->meshBounds();
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (Vector2 c : {Vector2(lb.xMin(), lb.yMin()), Vector2(lb.xMin(), lb.yMax()), Vector2(lb.xMax(), lb.yMax()),
                          Vector2(lb.xMax(), lb.yMin())}) {
            Vector4 p = M * Vector4(c, 0.0f, 1.0f);
            float iw = std::fabs(p.w) > 1e-12f ? 1.0f / p.w : 1.0f;
            x0 = std::min(x0, p.x * iw);
            x1 = std::max(x1, p.x * iw);
            y0 = std::min(y0, p.y * iw);
            y1 = std::max(y1, p.y * iw);
        }
        Rect bounds{x0, y0, x1 - x0, y1 - y0};
        if (clip && !Overlaps(bounds, clipRect)) return;  // wholly outside its mask
        // Mesh indices count from the graphic's own first vertex: with 4 vertices already in the
        // list, index 2 becomes 6.
        uint32_t base = uint32_t(list->vertices.size());
        // Matrices are indexed column first, so this tests the bottom row. If it is 0, 0, 0, 1
        // then w stays 1 for each point and the divide can be skipped.
        bool affine = M[0][3] == 0.0f && M[1][3] == 0.0f && M[2][3] == 0.0f && M[3][3] == 1.0f;
        for (const UIVertex& v : m.verts) {
            const Vector3& q = v.position;
            Vector3 sp;
            if (affine) {
                sp = Vector3(M[0][0] * q.x + M[1][0] * q.y + M[2][0] * q.z + M[3][0],
                             M[0][1] * q.x + M[1][1] * q.y + M[2][1] * q.z + M[3][1], 0.0f);
            } else {
                Vector4 p = M * Vector4(q, 1.0f);
                float iw = std::fabs(p.w) > 1e-12f ? 1.0f / p.w : 1.0f;
                sp = Vector3(p.x * iw, p.y * iw, 0.0f);
            }
            list->vertices.push_back({sp, v.uv, v.color * mul});
        }
        // Each segment can have its own texture, so it is batched separately, using the bounds of
        // the whole graphic.
        for (const auto& s : m.segments) {
            if (s.indexCount == 0) continue;
            Texture2D* tex = s.useMainTexture ? g->mainTexture() : s.texture;
            uint32_t first = uint32_t(stage.size());
            for (uint32_t i = 0; i < s.indexCount; ++i) stage.push_back(base + m.indices[s.firstIndex + i]);
            Add(tex, g->material(), clip, clipRect, bounds, first, s.indexCount);
        }
    }

    // Draws a parent before its children and earlier siblings before later ones. Alpha and
    // clipping are passed by value, so a change made here reaches this subtree but not the
    // siblings.
    void Visit(Transform* t, float alpha, bool clip, Rect clipRect) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf()) return;
        if (auto* rt = dynamic_cast<RectTransform*>(t)) {
            // A group of 0.5 below an inherited 0.5 gives 0.25; if it ignores its parents it gives
            // 0.5.
            if (Enabled(rt->group_)) alpha = (rt->group_->ignoreParentGroups ? 1.0f : alpha) * rt->group_->alpha();
            UIClipper* clipper = Enabled(rt->clipper_) ? rt->clipper_ : nullptr;
            Graphic* g = rt->graphic_;
            if (g && g->IsEnabledFlag() && (!clipper || clipper->drawsOwnGraphic())) {
                auto* mg = dynamic_cast<MaskableGraphic*>(g);
                // The clipper's own graphic is drawn with the clip from above, as its own
                // rectangle is added only afterwards. A MaskableGraphic with maskable off is not
                // clipped at all.
                Emit(g, alpha, clip && (!mg || mg->maskable), clipRect);
            }
            if (clipper) {
                Rect r = ScreenBounds(rt, toScreen);
                // Nested clips can only shrink. For a rotated clipper this is the upright box
                // around its corners.
                clipRect = clip ? Intersect(clipRect, r) : r;
                clip = true;
            }
        }
        for (Transform* c : t->children()) Visit(c, alpha, clip, clipRect);
    }

    void Finish() {
        list->indices.reserve(stage.size());
        for (const Batch& b : batches) {
            UIDrawCmd cmd;
            cmd.texture = b.texture;
            cmd.material = b.material;
            cmd.clip = b.clip;
            cmd.clipRect = b.clipRect;
            cmd.firstIndex = uint32_t(list->indices.size());
            // Follows the chain in the order the items were added, which keeps overlapping pieces
            // of one batch in draw order.
            for (int i = b.firstItem; i >= 0; i = items[size_t(i)].next) {
                const Item& it = items[size_t(i)];
                list->indices.insert(list->indices.end(), stage.begin() + it.first, stage.begin() + it.first + it.count);
            }
            cmd.indexCount = uint32_t(list->indices.size()) - cmd.firstIndex;
            list->commands.push_back(cmd);
        }
    }
};

// One instance is reused so its vectors keep their capacity; Begin must clear it before each
// canvas.
Builder& TheBuilder() {
    static Builder b;
    return b;
}

// Returns one shared vector that each call refills, so a result must not be held across another
// call. The stable sort leaves canvases with equal keys in registration order.
std::vector<Canvas*>& SortedRoots() {
    static std::vector<Canvas*> v;
    v.clear();
    for (Canvas* c : g_canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) v.push_back(c);
    std::stable_sort(v.begin(), v.end(), [](Canvas* a, Canvas* b) { return a->drawOrderKey() < b->drawOrderKey(); });
    return v;
}

// Graphics of a canvas in draw order (for raycasts).
void CollectGraphics(Transform* t, std::vector<Graphic*>& out) {
    // An inactive object hides its whole subtree, as in Visit.
    if (!t->gameObject()->activeSelf()) return;
    if (auto* rt = dynamic_cast<RectTransform*>(t))
        if (rt->graphic_ && rt->graphic_->IsEnabledFlag()) out.push_back(rt->graphic_);
    for (Transform* c : t->children()) CollectGraphics(c, out);
}

// Counts `t` itself: a root has depth 1, null has 0.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}
}  // namespace

const std::vector<Canvas*>& CanvasRegistry::canvases() { return g_canvases; }
bool CanvasRegistry::layoutDirty() { return g_layoutDirty; }
uint64_t CanvasRegistry::structureVersion() { return g_structure; }
int CanvasRegistry::layoutPasses() { return g_layoutPasses; }

void CanvasRegistry::AddCanvas(Canvas* c) {
    if (std::find(g_canvases.begin(), g_canvases.end(), c) == g_canvases.end()) g_canvases.push_back(c);
    g_layoutDirty = true;
    ++g_structure;
}
void CanvasRegistry::RemoveCanvas(Canvas* c) {
    std::erase(g_canvases, c);
    ++g_structure;
}
void CanvasRegistry::AddLayoutController(LayoutController* c) {
    if (std::find(g_layout.begin(), g_layout.end(), c) == g_layout.end()) g_layout.push_back(c);
    g_layoutDirty = true;
}
void CanvasRegistry::RemoveLayoutController(LayoutController* c) { std::erase(g_layout, c); }
void CanvasRegistry::StructureChanged() { ++g_structure; }
void CanvasRegistry::LayoutChanged() {
    // Changes made by the controllers during a pass are ignored, otherwise each pass would ask for
    // another.
    if (!g_inLayout) g_layoutDirty = true;
}

void CanvasRegistry::UpdateLayout() {
    if (g_inLayout) return;
    // Runs even when layout is clean, to notice a resized screen or moved camera. It comes before
    // the dirty test so that a changed scale factor gets its layout in this same call.
    for (Canvas* c : SortedRoots()) c->UpdateScreenPose();
    if (!g_layoutDirty) return;
    g_inLayout = true;
    ++g_layoutPasses;
    static std::vector<std::pair<int, LayoutController*>> order;
    order.clear();
    for (LayoutController* c : g_layout)
        if (c->isActiveAndEnabled()) order.emplace_back(Depth(c->transform()), c);
    // Sizes from the leaves up, then placement from the top down.
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [d, c] : order) c->CalculateLayout();
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, c] : order) c->SetLayout();
    // Cleared after all SetLayout calls, so marks set while placing children do not outlive the
    // pass.
    for (auto& [d, c] : order) c->dirty_ = false;
    g_inLayout = false;
    g_layoutDirty = false;
}

void CanvasRegistry::BuildDrawList(Canvas* canvas, UIDrawList& out) {
    // Cleared before the checks, so a null or disabled canvas yields an empty list instead of old
    // contents. Layout is not run here; BuildDrawLists does that once for all roots.
    out.Clear();
    out.camera = canvas ? canvas->eventCamera() : nullptr;
    out.sortingOrder = canvas ? canvas->sortingOrder : 0;
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    Builder& b = TheBuilder();
    b.Begin(out, canvas->WorldToScreenMatrix());
    b.Visit(canvas->transform(), 1.0f, false, Rect{});
    b.Finish();
}

void CanvasRegistry::BuildDrawLists(std::vector<UIDrawList>& out) {
    UpdateLayout();
    std::vector<Canvas*>& roots = SortedRoots();
    out.resize(roots.size());
    for (size_t i = 0; i < roots.size(); ++i) BuildDrawList(roots[i], out[i]);
}

void CanvasRegistry::RaycastAll(const Vector2& sp, std::vector<RaycastResult>& out) {
    out.clear();
    UpdateLayout();
    static std::vector<Graphic*> graphics;
    static std::vector<Canvas*> roots;
    // A copy, so another SortedRoots call cannot change the list while it is being walked.
    roots = SortedRoots();
    // Front to back: the canvas drawn last first, and within it the graphic drawn last first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Canvas* c = *it;
        Camera* cam = c->eventCamera();
        graphics.clear();
        CollectGraphics(c->transform(), graphics);
        for (int i = int(graphics.size()) - 1; i >= 0; --i) {
            Graphic* g = graphics[size_t(i)];
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, sp, cam)) continue;
            if (!g->Raycast(sp, cam)) continue;
            // The index `i` is the graphic's place in its canvas's draw order, so within one
            // canvas a larger value is nearer the front.
            out.push_back({g->gameObject(), g, c, cam, i, sp});
        }
    }
}

namespace {
// The static object below registers the installer during program start-up; the systems themselves
// are added when the installer is run.
struct UIInstaller {
    UIInstaller() {
        App::AddModuleInstaller([] {
            // Registered after the input module's installer (link order), so presses are routed in
            // the frame they are sampled.
            World::Get().AddSystem(FramePhase::BeginFrame, "ui.events", [] { EventSystem::current()->Process(); });
            World::Get().AddSystem(FramePhase::Render, "ui.layout", [] { CanvasRegistry::UpdateLayout(); });
            Input::SetPointerOverHook([](int id) { return EventSystem::current()->IsPointerOverGameObject(id); });
        });
    }
} g_uiInstaller;
}  // namespace

}  // namespace engine
