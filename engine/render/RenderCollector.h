#pragma once
// What a renderer sees while the draw list is built for one camera: the view, a visibility
// test, and the calls that hand in draws.
#include <cstdint>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"

namespace engine {

class Renderer;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const Texture2D* texture = nullptr;
    int subMesh = 0;
    DrawKind kind = DrawKind::Mesh;
    int queue = 2000;
    int sortingOrder = 0;
    float depth = 0.0f;  // along the camera's forward axis
    uint32_t firstInstance = 0, instanceCount = 0;
    uint32_t seq = 0;    // order of submission, the last tie-break
    uint32_t group = 0;  // batch group (opaque) or rank
    uint32_t triangles = 0;
};

class RenderCollector {
public:
    const CameraPass& pass() const { return *pass_; }
    // False when the box lies wholly outside the camera's view.
    bool Visible(const Bounds& worldBounds) const;
    float DepthOf(const Vector3& worldPoint) const { return glm::dot(worldPoint - pass_->position, pass_->forward); }

    // One draw of a mesh's sub-mesh (null material: the engine's default look).
    void Add(const Mesh* mesh, int subMesh, const Material* material, const Texture2D* texture, DrawKind kind,
             const Matrix4x4& model, const Color& tint, float depth, int sortingOrder = 0);
    // Many instances of one draw; returns where to write them (valid until the next Add).
    DrawInstance* AddMany(const Mesh* mesh, int subMesh, const Material* material, const Texture2D* texture,
                          DrawKind kind, uint32_t count, float depth, int sortingOrder = 0);

    // Engine-internal.
    void Begin(const CameraPass* pass, std::vector<DrawItem>* items, std::vector<DrawInstance>* instances);
    int culled = 0;
    static const Material* DefaultMaterial();

private:
    const CameraPass* pass_ = nullptr;
    std::vector<DrawItem>* items_ = nullptr;
    std::vector<DrawInstance>* instances_ = nullptr;
    Vector4 planes_[6];
};

}  // namespace engine
