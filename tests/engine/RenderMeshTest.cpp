// Procedural meshes, combining, and how renderers draw sub-meshes.
#include <cmath>

#include "RenderFixture.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace vt_render {
namespace {

// Every face of a convex primitive must point away from its centre (front faces clockwise
// on screen): a face turned inwards would be culled from outside.
TEST(RenderMesh, PrimitivesFaceOutwardsAndHaveTheUsualSizes) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
        bool closed;
    } cases[] = {{PrimitiveType::Sphere, {1, 1, 1}, true},     {PrimitiveType::Cube, {1, 1, 1}, true},
                 {PrimitiveType::Cylinder, {1, 2, 1}, true},   {PrimitiveType::Capsule, {1, 2, 1}, true},
                 {PrimitiveType::Quad, {1, 1, 0}, false},      {PrimitiveType::Plane, {10, 0, 10}, false}};
    for (auto& c : cases) {
        const Mesh* m = Mesh::Primitive(c.type);
        SCOPED_TRACE(m->name);
        Vector3 size = m->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uv.size(), m->vertices.size());
        const auto& t = m->GetTriangles(0);
        ASSERT_FALSE(t.empty());
        int inward = 0, degenerate = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = m->vertices[t[i]], b = m->vertices[t[i + 1]], cc = m->vertices[t[i + 2]];
            Vector3 face = glm::cross(b - a, cc - a);
            if (glm::length(face) < 1e-9f) {
                ++degenerate;
                continue;
            }
            Vector3 out = c.closed ? (a + b + cc) / 3.0f : m->normals[t[i]];
            if (glm::dot(face, out) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(degenerate, 0);
    }
    // The quad faces a camera that looks along +z.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals[0], Vector3(0, 0, -1));
    EXPECT_EQ(Mesh::PrimitiveByName("Capsule"), Mesh::Primitive(PrimitiveType::Capsule));
    EXPECT_EQ(Mesh::PrimitiveByName("Teapot"), nullptr);
}

TEST(RenderMesh, CombiningAppliesMatricesAndKeepsOrMergesSubMeshes) {
    Mesh two;
    two.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    two.normals.assign(4, Vector3(0, 0, -1));
    two.set_subMeshCount(2);
    ASSERT_TRUE(two.SetTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(two.SetTriangles({0, 2, 3}, 1));
    Matrix4x4 moved = glm::translate(Matrix4x4(1.0f), Vector3(10, 0, 0));
    Matrix4x4 mirrored = glm::scale(Matrix4x4(1.0f), Vector3(-1, 1, 1));

    Mesh merged;
    merged.CombineMeshes({{&two, -1, moved}, {&two, 0, Matrix4x4(1.0f)}, {nullptr, 0, Matrix4x4(1.0f)}}, true);
    EXPECT_EQ(merged.subMeshCount(), 1);
    EXPECT_EQ(merged.triangleCount(), 3u);  // both sub-meshes of the first part, the first of the second
    EXPECT_EQ(merged.vertices.size(), 8u);
    EXPECT_EQ(merged.vertices[2], Vector3(11, 1, 0));
    EXPECT_EQ(merged.GetTriangles(0)[3], 0u);  // second sub-mesh, first index
    EXPECT_EQ(merged.GetTriangles(0)[6], 4u);  // the second part's vertices follow the first's
    EXPECT_NEAR(merged.bounds().max().x, 11.0f, 1e-5f);

    Mesh separate;
    separate.CombineMeshes({{&two, 0, Matrix4x4(1.0f)}, {&two, 1, moved}}, false);
    EXPECT_EQ(separate.subMeshCount(), 2);
    EXPECT_EQ(separate.GetTriangles(1), (std::vector<uint32_t>{4, 6, 7}));

    // A mirroring matrix would turn the face inside out; the order turns with it.
    Mesh flipped;
    flipped.CombineMeshes({{&two, 0, mirrored}});
    const auto& t = flipped.GetTriangles(0);
    Vector3 face = glm::cross(flipped.vertices[t[1]] - flipped.vertices[t[0]], flipped.vertices[t[2]] - flipped.vertices[t[0]]);
    EXPECT_LT(face.z, 0.0f);  // still facing -z like the source
    EXPECT_NEAR(flipped.normals[0].z, -1.0f, 1e-5f);

    // Nothing to combine: an empty mesh, not a failure.
    Mesh none;
    none.CombineMeshes({});
    EXPECT_EQ(none.triangleCount(), 0u);
    EXPECT_EQ(none.subMeshCount(), 1);
}

TEST(RenderMesh, BoxesMoveTurnAndScaleWithTheirMatrix) {
    Bounds b(Vector3(1, 0, 0), Vector3(1, 2, 1));
    Matrix4x4 m = glm::translate(Matrix4x4(1.0f), Vector3(0, 10, 0)) * glm::mat4_cast(Quat::Euler(0, 45, 0)) *
                  glm::scale(Matrix4x4(1.0f), Vector3(2.0f));
    Bounds t = b.Transformed(m);
    Vector3 c = Vector3(m * Vector4(1, 0, 0, 1));
    EXPECT_NEAR(glm::distance(t.center, c), 0.0f, 1e-5f);
    const float half = std::sqrt(2.0f);  // a unit square turned 45 degrees, doubled
    EXPECT_NEAR(t.extents.x, half, 1e-5f);
    EXPECT_NEAR(t.extents.y, 2.0f, 1e-5f);
    EXPECT_NEAR(t.extents.z, half, 1e-5f);
}

TEST(RenderMesh, BadTrianglesAreRefusedAndLogged) {
    RenderLog log;
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}, 0));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}, 0));
    EXPECT_FALSE(m.SetTriangles({0, 1}, 0));
    EXPECT_FALSE(m.SetTriangles({0, 1, 2}, -1));
    m.set_triangles({5, 5, 5});
    EXPECT_EQ(m.GetTriangles(0), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(log.errors.size(), 4u);
    EXPECT_TRUE(m.GetTriangles(7).empty());
}

class RenderMeshRenderer : public RenderFixture {};

TEST_F(RenderMeshRenderer, SubMeshesDrawWithTheMaterialOfTheirSlot) {
    auto two = std::make_shared<Mesh>();
    two->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    two->set_subMeshCount(2);
    two->SetTriangles({0, 1, 2}, 0);
    two->SetTriangles({0, 2, 3}, 1);
    two->RecalculateBounds();
    Material a("Lit"), b("Unlit/Color");
    MakeCamera("main", {0, 0, -10});
    GameObject* go = GameObject::Create("two");
    // Renderer first, filter second: either order finds the other.
    auto* r = go->AddComponent<MeshRenderer>();
    go->AddComponent<MeshFilter>()->set_sharedMesh(two);
    r->set_sharedMaterials({&a, &b});
    auto cmds = Commands(Build(), 0);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0]->subMesh + cmds[1]->subMesh, 1);
    for (auto* c : cmds) EXPECT_EQ(c->material, c->subMesh == 0 ? &a : &b);

    // Fewer materials than sub-meshes: the rest is not drawn; none at all: the default look.
    r->set_sharedMaterials({&a});
    EXPECT_EQ(Commands(Build(), 0).size(), 1u);
    r->set_sharedMaterials({});
    auto def = Commands(Build(), 0);
    ASSERT_EQ(def.size(), 2u);
    EXPECT_EQ(def[0]->material->name, "Default Lit");
}

TEST_F(RenderMeshRenderer, SkinnedMeshesDrawAsPlainMeshesAndKeepTheirShadowFlag) {
    Material skin("Lit");
    MakeCamera("main", {0, 0, -10});
    GameObject* go = GameObject::Create("npc");
    auto* s = go->AddComponent<SkinnedMeshRenderer>();
    s->set_sharedMesh(Mesh::Primitive(PrimitiveType::Capsule));
    s->set_sharedMaterial(&skin);
    s->shadowCastingMode = ShadowCastingMode::Off;
    auto cmds = Commands(Build(), 0);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0]->mesh, Mesh::Primitive(PrimitiveType::Capsule));
    EXPECT_EQ(cmds[0]->kind, DrawKind::Mesh);
    GameObject* copy = Instantiate(go);
    EXPECT_EQ(copy->GetComponent<SkinnedMeshRenderer>()->shadowCastingMode, ShadowCastingMode::Off);
}

}  // namespace
}  // namespace vt_render
