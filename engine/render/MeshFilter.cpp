/*
 * Resolves the mesh a filter hands to its renderer: a built-in shape named in the fields, or a
 * private copy made when code asks for one to edit.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

VT_REGISTER_COMPONENT(MeshFilter)

Mesh* MeshFilter::mesh() {
    if (ownedByMe_) return mesh_;
    auto copy = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
    if (mesh_) copy->name = mesh_->name + " Instance";
    // The copying is finished by now, because this assignment may free the mesh that mesh_ still
    // points at.
    owned_ = copy;
    mesh_ = copy.get();
    ownedByMe_ = true;
    return mesh_;
}

void MeshFilter::Awake() {
    if (auto* r = GetComponent<MeshRenderer>()) r->Attach(this);
}

void MeshFilter::Fields(FieldVisitor& v) {
    std::string name;
    v.Field("mesh", name);
    if (name.empty()) return;
    if (Mesh* m = Mesh::PrimitiveByName(name)) set_sharedMesh(m);
    else Debug::LogError("MeshFilter: no mesh named \"" + name + "\" (Sphere, Capsule, Cylinder, Cube, Plane, Quad)");
}

}  // namespace engine
