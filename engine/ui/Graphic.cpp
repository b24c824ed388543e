/*
 * Keeps a cached mesh for a drawable component and claims the single graphic slot of its
 * RectTransform. Changes only set a dirty flag, and GetMesh does the rebuild when the mesh is next
 * asked for. Enabling takes the slot and marks everything dirty; disabling gives it back. Both
 * tell CanvasRegistry that the structure changed.
 */
#include "engine/ui/Graphic.h"

#include <set>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/LayoutController.h"

namespace engine {

void LogMissingOnce(const std::string& what, const std::string& path) {
    static std::set<std::string> seen;
    // The newline keeps the two parts apart, so different pairs cannot join into the same key.
    if (seen.insert(what + "\n" + path).second) Debug::LogWarning(what + " not found: " + path);
}

// The mesh, its version and the slot registration are not copied: the copy starts dirty and must
// register with its own rect.
Graphic::Graphic(const Graphic& o)
    : MonoBehaviour(o), raycastTarget(o.raycastTarget), color_(o.color_), material_(o.material_), tint_(o.tint_) {}

Graphic::~Graphic() { Unregister(); }

void Graphic::set_color(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

void Graphic::SetLayoutDirty() {
    CanvasRegistry::LayoutChanged();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // The parent's controller is marked too, since it may size this rect from its preferred size.
    if (rt->layout_) rt->layout_->MarkDirty();
    if (RectTransform* p = rt->parentRect(); p && p->layout_) p->layout_->MarkDirty();
}

// Leaves the mesh alone, as the tint is applied on top of it. Without useAlpha the current tint
// alpha stays: target alpha 0 over a tint alpha of 0.5 keeps 0.5.
void Graphic::CrossFadeColor(const Color& target, float, bool, bool useAlpha) {
    // Transitions are immediate: headless runs stay frame-exact.
    tint_ = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
}

bool Graphic::Raycast(const Vector2& sp, Camera* cam) {
    if (!isActiveAndEnabled()) return false;
    bool groupsDone = false;
    for (Transform* t = transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* f = dynamic_cast<IRaycastFilter*>(c.get());
            if (!f) continue;
            auto* comp = c.get();
            if (!comp->isActiveAndEnabled()) continue;
            bool isGroup = dynamic_cast<CanvasGroup*>(comp) != nullptr;
            // Once a group with ignoreParentGroups has accepted the point, later groups are
            // skipped, but other filters higher up can still refuse it.
            if (isGroup && groupsDone) continue;
            if (!f->IsRaycastLocationValid(sp, cam)) return false;
            if (isGroup && static_cast<CanvasGroup*>(comp)->ignoreParentGroups) groupsDone = true;
        }
    }
    return true;
}

const VertexHelper& Graphic::GetMesh() {
    if (verticesDirty_) {
        // Cleared before populating, so a dirty mark set during OnPopulateMesh survives and causes
        // another rebuild on the next call.
        verticesDirty_ = false;
        mesh_.Clear();
        if (!drawsNothing()) OnPopulateMesh(mesh_);
        // Starts inside out so that the first vertex sets all four limits; an empty mesh gets a
        // default Rect instead of infinities.
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const UIVertex& v : mesh_.verts) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        meshBounds_ = mesh_.verts.empty() ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0};
        ++meshVersion_;
    }
    return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    vh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1, color_);
}

void Graphic::Fields(FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget);
    v.Asset("material", material_);
    // The visitor writes color_ directly and bypasses set_color, so the mesh is marked by hand.
    SetVerticesDirty();
}

void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Graphic::Register() {
    RectTransform* rt = rectTransform();
    if (!rt || registeredIn_ == rt) return;
    Unregister();
    // The first graphic keeps the slot. The later one stays unregistered and tries again only when
    // it is next enabled.
    if (rt->graphic_ && rt->graphic_ != this)
        Debug::LogWarning("\"" + gameObject()->name() + "\" already has a graphic; only the first one draws");
    else {
        rt->graphic_ = this;
        registeredIn_ = rt;
    }
}

void Graphic::Unregister() {
    // Checks ownership so that a graphic never empties a slot that another one holds.
    if (registeredIn_ && registeredIn_->graphic_ == this) registeredIn_->graphic_ = nullptr;
    registeredIn_ = nullptr;
}

void Graphic::OnEnable() {
    Register();
    SetAllDirty();
    CanvasRegistry::StructureChanged();
}

void Graphic::OnDisable() {
    Unregister();
    SetLayoutDirty();
    CanvasRegistry::StructureChanged();
}

}  // namespace engine
