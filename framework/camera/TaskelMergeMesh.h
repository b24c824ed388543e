#pragma once
// Merges the meshes under an object into one mesh drawn once, before the first frame. The
// ground "dimian" is left out and kept as it is (it stops casting shadows); every other direct
// child is switched off, since the merged mesh now draws it.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Mesh;
class Transform;
}  // namespace engine

class TaskelMergeMesh : public engine::MonoBehaviour {
    VT_COMPONENT(TaskelMergeMesh)
public:
    static constexpr const char* kGroundName = "dimian";
    static constexpr const char* kMaterialPath = "Scene/scene02/Materials/color_swatch";

    engine::Ref<engine::Transform> oldTransform;

    void Start() override;
    bool WantsFrameCalls() const override { return false; }
    void MergeMesh();
};
