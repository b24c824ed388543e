#pragma once
// Triangle meshes held on the CPU: positions, normals, uvs, colours and one triangle list per
// sub-mesh. Triangles are clockwise seen from the front (the face's normal points at the
// viewer), the way the left-handed world expects. The GL backend uploads a mesh again when
// its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Mesh;

// One part of a combine: which mesh, which of its sub-meshes (-1: all of them), and where.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4 transform{1.0f};
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh& o);
    ~Mesh();

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty or one per vertex
    std::vector<Vector2> uv;       // empty or one per vertex
    std::vector<Color> colors;     // empty or one per vertex (white when empty)

    int subMeshCount() const { return int(subMeshes_.size()); }
    void set_subMeshCount(int n);
    const std::vector<uint32_t>& GetTriangles(int subMesh) const;
    // Every sub-mesh's triangles, one after the other.
    std::vector<uint32_t> triangles() const;
    void set_triangles(const std::vector<uint32_t>& t);  // one sub-mesh
    // False (and logged) when an index is outside the vertex list or the count is not a
    // multiple of three; the sub-mesh is left as it was.
    bool SetTriangles(const std::vector<uint32_t>& t, int subMesh);
    size_t triangleCount() const;
    size_t triangleCount(int subMesh) const;

    const Bounds& bounds() const { return bounds_; }
    void set_bounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    void RecalculateNormals();
    void Clear();
    // Call after editing the arrays directly so the GPU copy is refreshed.
    void MarkChanged() { ++version_; }
    uint32_t version() const { return version_; }
    uint64_t id() const { return id_; }

    // Replaces this mesh by the parts, transformed by their matrices. mergeSubMeshes gives one
    // sub-mesh; otherwise each part becomes a sub-mesh of its own. Parts with no mesh are skipped.
    void CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true, bool useMatrices = true);

    // Procedural shapes centred on the origin, the sizes of the usual primitives:
    // sphere of diameter 1, cube of side 1, cylinder 1 wide and 2 tall, capsule 1 wide and 2
    // tall, quad 1x1 in the xy plane facing -z, plane 10x10 in the xz plane facing up.
    static std::unique_ptr<Mesh> CreateSphere(float radius = 0.5f, int longitude = 24, int latitude = 16);
    static std::unique_ptr<Mesh> CreateCube(const Vector3& size = Vector3(1.0f));
    static std::unique_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::unique_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                               int rings = 8);
    static std::unique_ptr<Mesh> CreateQuad(const Vector2& size = Vector2(1.0f));
    static std::unique_ptr<Mesh> CreatePlane(const Vector2& size = Vector2(10.0f), int cells = 10);
    // The shared built-in mesh of that shape (lives for the process; never edit it).
    static Mesh* Primitive(PrimitiveType type);
    // By name: "Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"; null otherwise.
    static Mesh* PrimitiveByName(const std::string& name);

    // Ids of meshes destroyed since the last call (the GL backend frees their buffers).
    static void TrackReleases(bool on);
    static void TakeReleased(std::vector<uint64_t>& out);

private:
    std::vector<std::vector<uint32_t>> subMeshes_;
    Bounds bounds_;
    uint32_t version_ = 1;
    uint64_t id_;
};

}  // namespace engine
