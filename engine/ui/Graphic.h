#pragma once
// Base of everything a canvas draws. A graphic fills a mesh in its own local space
// (OnPopulateMesh); the mesh is rebuilt only after something marked it dirty. The canvas maps
// it to screen pixels each frame, with the tint of control transitions and the alpha of
// canvas groups applied on top of the vertex colours.
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;

// A component that decides whether a screen point may hit the graphics on or under its object
// (canvas groups, masks, and the guide mask's hole).
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) = 0;
};

class Graphic : public MonoBehaviour {
    VT_ABSTRACT_COMPONENT(Graphic)
public:
    Graphic() = default;
    Graphic(const Graphic& o);
    ~Graphic() override;

    const Color& color() const { return color_; }
    void set_color(const Color& c);
    Material* material() const { return material_; }
    void set_material(Material* m) { material_ = m; }
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    virtual Texture2D* mainTexture() const { return nullptr; }
    // True while the graphic has nothing it can draw (a sprite or font that was not found).
    virtual bool drawsNothing() const { return false; }

    // "Mark for redraw": the mesh is rebuilt before the next draw.
    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetMaterialDirty() {}
    void SetLayoutDirty();
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }
    bool verticesDirty() const { return verticesDirty_; }

    // Colour multiplier of control transitions, separate from the authored colour.
    const Color& tint() const { return tint_; }
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void set_tint(const Color& c) { tint_ = c; }

    // Hit test past the rectangle test: asks every raycast filter on this object and above.
    virtual bool Raycast(const Vector2& screenPoint, Camera* eventCamera);

    // Sizes the layout groups ask for.
    virtual float preferredWidth() { return 0.0f; }
    virtual float preferredHeight() { return 0.0f; }

    // The current mesh, rebuilt if dirty.
    const VertexHelper& GetMesh();
    uint64_t meshVersion() const { return meshVersion_; }
    // Bounds of the current mesh in local space (valid after GetMesh).
    const Rect& meshBounds() const { return meshBounds_; }

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine-internal.
    virtual void OnRectChanged() { SetVerticesDirty(); }
    void DetachFromRect(RectTransform* rt) {
        if (registeredIn_ == rt) registeredIn_ = nullptr;
    }

protected:
    // Fills the mesh in local space. The base draws the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

    Color color_ = Color::White();
    Material* material_ = nullptr;

private:
    void Register();
    void Unregister();
    VertexHelper mesh_;
    Rect meshBounds_;
    bool verticesDirty_ = true;
    uint64_t meshVersion_ = 0;
    Color tint_ = Color::White();
    RectTransform* registeredIn_ = nullptr;
};

// A graphic that masks and rect masks above it clip.
class MaskableGraphic : public Graphic {
    VT_ABSTRACT_COMPONENT(MaskableGraphic)
public:
    bool maskable = true;
    void Fields(FieldVisitor& v) override {
        Graphic::Fields(v);
        v.Field("maskable", maskable);
    }
};

// Logs a missing asset once per path for the whole run.
void LogMissingOnce(const std::string& what, const std::string& path);

}  // namespace engine
