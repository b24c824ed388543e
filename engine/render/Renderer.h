#pragma once
// Base of everything that draws in the 3D world: materials (shared, or the renderer's own
// copy made on first ask), enabled flag, shadow flags, sorting order. Enabled renderers on
// active objects are known to the render system, which asks each one for its draws.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class RenderCollector;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Behaviour {
    VT_ABSTRACT_COMPONENT(Renderer)
public:
    Renderer() = default;
    Renderer(const Renderer& o);
    ~Renderer() override;

    // The first material, as shared with other renderers.
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void set_sharedMaterial(Material* m);
    const std::vector<Material*>& sharedMaterials() const { return materials_; }
    void set_sharedMaterials(const std::vector<Material*>& m);
    // This renderer's own copy of the first material, made from the shared one on first ask;
    // changing it changes this renderer only.
    Material* material();
    // Assigning a material gives the renderer that (shared) material.
    void set_material(Material* m) { set_sharedMaterial(m); }
    std::vector<Material*> materials();
    // The renderer's own copy of one slot (null past the last slot).
    Material* OwnMaterial(int index);
    bool HasOwnMaterial(int index = 0) const;

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    // World-space box of what it draws.
    virtual Bounds bounds() const;
    // Drawn by some camera in the last frame built.
    bool isVisible() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

    // Hands this renderer's draws for one camera to the collector.
    virtual void Collect(RenderCollector& c) = 0;
    // Engine-internal.
    size_t registryIndex_ = SIZE_MAX;
    int lastDrawnFrame_ = -1;

protected:
    // Material of a sub-mesh: its own slot, else the last one, else null.
    const Material* MaterialFor(int subMesh) const;

private:
    std::vector<Material*> materials_;
    // The renderer's own copies, per slot (null where the slot is shared). A copy of the
    // renderer shares the original's copies until it asks for its own.
    std::vector<std::shared_ptr<Material>> owned_;
    std::vector<bool> ownedByMe_;
};

}  // namespace engine
