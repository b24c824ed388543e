/*
 * Bakes the meshes below an object into a single mesh on that object, then hides the direct
 * children that supplied them. Children with the ground name are left out of the merge and stay
 * visible. Start merges first and resets the object's position and rotation afterwards.
 */
#include "framework/camera/TaskelMergeMesh.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "framework/resources/ResourceMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(TaskelMergeMesh)

void TaskelMergeMesh::Start() {
    oldTransform = transform();
    // Has to come before the reset below: the parts' matrices are read from the current pose, and
    // moving the object first would move its children with it.
    MergeMesh();
    // The merged mesh is in world coordinates: at the origin, unturned, it lies where the parts were.
    transform()->set_position(Vector3(0.0f));
    transform()->set_localRotation(Quat::Identity());
}

void TaskelMergeMesh::MergeMesh() {
    std::vector<CombineInstance> parts;
    for (MeshFilter* f : gameObject()->GetComponentsInChildren<MeshFilter>()) {
        // A filter without a mesh has nothing to contribute and is skipped along with the ground.
        if (f->gameObject()->name() == kGroundName || !f->sharedMesh()) continue;
        CombineInstance part;
        part.mesh = f->sharedMesh();
        part.subMeshIndex = -1;
        // The full world matrix carries each part's position, rotation and scale into the merged
        // vertices.
        part.transform = f->transform()->localToWorldMatrix();
        parts.push_back(part);
    }
    auto merged = std::make_shared<Mesh>();
    merged->name = gameObject()->name() + " merged";
    merged->CombineMeshes(parts, true, true);

    // Added after the parts were gathered, so the merged mesh cannot be collected as one of its
    // own parts.
    auto* filter = gameObject()->AddComponent<MeshFilter>();
    filter->set_sharedMesh(merged);
    auto* renderer = gameObject()->AddComponent<MeshRenderer>();
    renderer->set_sharedMaterial(ResourceMgr::Load<Material>(kMaterialPath));

    // Walks a copy of the child list, so the loop does not depend on that list staying unchanged
    // while objects are deactivated.
    for (Transform* child : std::vector<Transform*>(transform()->children())) {
        GameObject* go = child->gameObject();
        if (go->name() != kGroundName) {
            go->SetActive(false);
            continue;
        }
        // The ground keeps being drawn but no longer casts a shadow; a ground object without a
        // renderer is left as it is.
        if (auto* r = go->GetComponent<MeshRenderer>()) r->shadowCastingMode = ShadowCastingMode::Off;
    }
}
