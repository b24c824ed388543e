/*
 * Keeps a renderer's material slots in three parallel vectors: the pointer to draw with, an
 * optional reference that keeps a copy alive, and a flag saying that this renderer made the copy
 * for itself. The setters and OwnMaterial must keep the three the same length. Enabling registers
 * the renderer with RenderSystem; disabling and destruction both unregister it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// The new renderer holds references to the original's copies, but its flags all start false, so
// its first OwnMaterial call clones again instead of changing the original's material. The
// registry index and last drawn frame keep their defaults.
Renderer::Renderer(const Renderer& o)
    : Behaviour(o), shadowCastingMode(o.shadowCastingMode), receiveShadows(o.receiveShadows),
      sortingOrder(o.sortingOrder), materials_(o.materials_), owned_(o.owned_), ownedByMe_(o.materials_.size(), false) {}

Renderer::~Renderer() { RenderSystem::Unregister(this); }

void Renderer::set_sharedMaterial(Material* m) {
    if (materials_.empty()) {
        materials_.push_back(m);
        owned_.emplace_back();
        ownedByMe_.push_back(false);
        return;
    }
    materials_[0] = m;
    // Handing back our own copy keeps it alive; anything else lets it go.
    if (!owned_[0] || owned_[0].get() != m) owned_[0].reset();
    ownedByMe_[0] = owned_[0] != nullptr;
}

void Renderer::set_sharedMaterials(const std::vector<Material*>& m) {
    // Built aside because the loop still reads the old slots. Copies are matched by pointer, so
    // they may move: a copy from slot 0 passed at position 1 keeps its reference and flag there.
    std::vector<std::shared_ptr<Material>> keep(m.size());
    std::vector<bool> mine(m.size(), false);
    for (size_t i = 0; i < m.size(); ++i)
        for (size_t k = 0; k < owned_.size(); ++k)
            if (owned_[k] && owned_[k].get() == m[i]) {
                keep[i] = owned_[k];
                mine[i] = ownedByMe_[k];
            }
    materials_ = m;
    owned_ = std::move(keep);
    ownedByMe_ = std::move(mine);
}

Material* Renderer::OwnMaterial(int index) {
    if (index < 0) return nullptr;
    // A renderer without slots gets one null slot here, which the code below fills with a fresh
    // "Lit" material.
    if (materials_.empty() && index == 0) set_sharedMaterial(nullptr);
    if (size_t(index) >= materials_.size()) return nullptr;
    size_t i = size_t(index);
    if (ownedByMe_[i]) return materials_[i];
    auto copy = materials_[i] ? std::make_shared<Material>(*materials_[i]) : std::make_shared<Material>("Lit");
    copy->name = (materials_[i] ? materials_[i]->name : std::string("Default Lit")) + " (Instance)";
    // The clone has to be finished before this assignment, which may drop the last reference to
    // the material it was cloned from.
    owned_[i] = copy;
    ownedByMe_[i] = true;
    materials_[i] = copy.get();
    return materials_[i];
}

Material* Renderer::material() { return OwnMaterial(0); }

std::vector<Material*> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) OwnMaterial(int(i));
    return materials_;
}

bool Renderer::HasOwnMaterial(int index) const {
    return index >= 0 && size_t(index) < ownedByMe_.size() && ownedByMe_[size_t(index)];
}

const Material* Renderer::MaterialFor(int subMesh) const {
    if (materials_.empty()) return nullptr;
    // With two materials, sub-mesh 5 uses slot 1; a negative index uses slot 0.
    size_t i = subMesh < 0 ? 0 : std::min(size_t(subMesh), materials_.size() - 1);
    return materials_[i];
}

Bounds Renderer::bounds() const {
    Bounds b;
    b.center = transform()->position();
    return b;
}

// One frame of slack lets a renderer drawn in frame 10 still count as visible in frame 11, before
// that frame's list is built.
bool Renderer::isVisible() const { return lastDrawnFrame_ >= 0 && lastDrawnFrame_ >= Time::frameCount() - 1; }

void Renderer::Fields(FieldVisitor& v) {
    Material* m = sharedMaterial();
    v.Asset("material", m);
    if (m != sharedMaterial()) set_sharedMaterial(m);
    std::vector<std::string> paths;
    v.Field("materials", paths);
    // An absent or empty list leaves the slots alone, so it does not wipe the single material read
    // above.
    if (!paths.empty()) {
        std::vector<Material*> mats;
        for (auto& p : paths) mats.push_back(Resources::Load<Material>(p));
        set_sharedMaterials(mats);
    }
    int mode = int(shadowCastingMode);
    v.Field("shadowCastingMode", mode);
    if (mode >= 0 && mode <= 3) shadowCastingMode = ShadowCastingMode(mode);
    bool cast = shadowCastingMode != ShadowCastingMode::Off;
    v.Field("castShadows", cast);
    // Compared as on or off, so a flag that agrees with the mode leaves TwoSided and ShadowsOnly
    // as they are.
    if (cast != (shadowCastingMode != ShadowCastingMode::Off))
        shadowCastingMode = cast ? ShadowCastingMode::On : ShadowCastingMode::Off;
    v.Field("receiveShadows", receiveShadows);
    v.Field("sortingOrder", sortingOrder);
}

void Renderer::OnEnable() { RenderSystem::Register(this); }
void Renderer::OnDisable() { RenderSystem::Unregister(this); }

}  // namespace engine
