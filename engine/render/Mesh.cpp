/*
 * Holds triangle meshes on the CPU: vertex arrays, one index list per sub-mesh and a bounding box,
 * plus generators for the basic shapes. Each mesh has its own id, and the version moves when
 * triangles are set, normals are recalculated, or the mesh is assigned, cleared or combined, so a
 * user can tell a changed mesh from a new one. While tracking is on, destroyed meshes leave their
 * ids in a shared list to be collected. Vertices must be filled before triangles, since indices
 * are checked against the vertex count at that moment. The generators append triangles in either
 * winding and let one pass turn them to match the normals.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include "engine/core/Application.h"

namespace engine {

namespace {
// Starts at 1, so no mesh is given id 0.
uint64_t g_nextMeshId = 1;
bool g_trackReleases = false;
std::vector<uint64_t>& Released() {
    static auto* v = new std::vector<uint64_t>();  // outlives the shared meshes at exit
    return *v;
}

// Puts every triangle the way round whose face normal agrees with its vertex normals, so the
// generators need not get each index order right by hand.
void Orient(std::vector<uint32_t>& t, const std::vector<Vector3>& v, const std::vector<Vector3>& n) {
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0) the face normal is (0,0,1). If the vertex normals
    // are (0,0,-1), the dot product is negative and the triangle becomes a, c, b. A zero-area
    // triangle gives 0 and stays as it is. Every index needs an entry in both v and n.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vector3 face = glm::cross(b - a, c - a);
        Vector3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        if (glm::dot(face, avg) < 0.0f) std::swap(t[i + 1], t[i + 2]);
    }
}

// The corners must go round the edge in order, either way; the quad is split along a to c. Crossed
// corners would overlap the two triangles.
void Quad(std::vector<uint32_t>& t, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    t.insert(t.end(), {a, b, c, a, c, d});
}
}  // namespace

// A new mesh starts with one empty sub-mesh, while its copy constructor below takes the source's
// contents under a fresh id.
Mesh::Mesh() : subMeshes_(1), id_(g_nextMeshId++) {}
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), normals(o.normals), uv(o.uv), colors(o.colors), subMeshes_(o.subMeshes_),
      bounds_(o.bounds_), id_(g_nextMeshId++) {}
// Assignment replaces the contents but keeps this mesh's id, so the version has to move for the
// change to be noticed.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices = o.vertices;
    normals = o.normals;
    uv = o.uv;
    colors = o.colors;
    subMeshes_ = o.subMeshes_;
    bounds_ = o.bounds_;
    ++version_;
    return *this;
}
Mesh::~Mesh() {
    if (g_trackReleases) Released().push_back(id_);
}

void Mesh::TrackReleases(bool on) { g_trackReleases = on; }
// Hands over the ids gathered since the last call. The swap puts the caller's old contents into
// the shared list, and the clear then discards them, so out need not be empty beforehand.
void Mesh::TakeReleased(std::vector<uint64_t>& out) {
    out.swap(Released());
    Released().clear();
}

// Shrinking drops the last index lists and growing adds empty ones; the vertices are not touched.
void Mesh::set_subMeshCount(int n) {
    if (n < 0) n = 0;
    subMeshes_.resize(size_t(n));
    ++version_;
}

// An index outside the range yields a shared empty list, so callers can loop without checking. The
// reference points into the mesh and does not outlast a change in the number of sub-meshes.
const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= int(subMeshes_.size())) return none;
    return subMeshes_[size_t(subMesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

// One bad index rejects the whole list. With 3 vertices only 0, 1 and 2 pass, so with no vertices
// any non-empty list fails.
static bool ValidTriangles(const std::vector<uint32_t>& t, size_t vertexCount, const std::string& name) {
    if (t.size() % 3 != 0) {
        Debug::LogError("Mesh.SetTriangles: the index count is not a multiple of 3 (mesh \"" + name + "\")");
        return false;
    }
    for (uint32_t i : t)
        if (i >= vertexCount) {
            Debug::LogError("Mesh.SetTriangles: an index is out of the vertex range (mesh \"" + name + "\")");
            return false;
        }
    return true;
}

// Leaves exactly one sub-mesh, dropping any others. A rejected list changes nothing, and the
// bounds are not recalculated here.
void Mesh::set_triangles(const std::vector<uint32_t>& t) {
    if (!ValidTriangles(t, vertices.size(), name)) return;
    subMeshes_.resize(1);
    subMeshes_[0] = t;  // reuses the old storage
    ++version_;
}

bool Mesh::SetTriangles(const std::vector<uint32_t>& t, int subMesh) {
    // Checked before the conversion to size_t, which would turn -1 into a huge index.
    if (subMesh < 0) {
        Debug::LogError("Mesh.SetTriangles: negative sub-mesh index");
        return false;
    }
    if (!ValidTriangles(t, vertices.size(), name)) return false;
    // Setting sub-mesh 2 on a new mesh also creates sub-mesh 1, left empty.
    if (size_t(subMesh) >= subMeshes_.size()) subMeshes_.resize(size_t(subMesh) + 1);
    subMeshes_[size_t(subMesh)] = t;
    ++version_;
    return true;
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : subMeshes_) n += s.size() / 3;
    return n;
}
size_t Mesh::triangleCount(int subMesh) const { return GetTriangles(subMesh).size() / 3; }

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
    // lies away from it. Vertices that no triangle uses count as well.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Adds each face's normal to its three vertices, then scales the sums to unit length. Faces that
// share a vertex are therefore shaded smoothly across it; a hard edge needs separate vertices on
// each side.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    for (auto& s : subMeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            Vector3 a = vertices[s[i]], b = vertices[s[i + 1]], c = vertices[s[i + 2]];
            Vector3 f = glm::cross(b - a, c - a);  // length is twice the area: larger faces weigh more
            normals[s[i]] += f;
            normals[s[i + 1]] += f;
            normals[s[i + 2]] += f;
        }
    for (auto& n : normals) n = Vec3::Normalized(n);
    ++version_;
}

// The name and id survive, and one empty sub-mesh remains as in a new mesh.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    subMeshes_.resize(1);
    subMeshes_[0].clear();
    bounds_ = Bounds();
    ++version_;
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes, bool useMatrices) {
    // An attribute found in any part must be filled for all of them, or the output arrays would no
    // longer line up with the vertices.
    bool anyNormals = false, anyUv = false, anyColors = false;
    for (auto& p : parts) {
        if (!p.mesh) continue;
        anyNormals |= !p.mesh->normals.empty();
        anyUv |= !p.mesh->uv.empty();
        anyColors |= !p.mesh->colors.empty();
    }
    // Built apart from this mesh, which may itself be one of the parts; its old arrays stay
    // readable until the moves at the end.
    Mesh out;
    // Without merging, each source sub-mesh appends its own list, so the empty one from the
    // constructor must go first. With merging, a single list takes everything through back().
    out.subMeshes_.clear();
    if (mergeSubMeshes) out.subMeshes_.resize(1);
    for (auto& p : parts) {
        const Mesh* m = p.mesh;
        if (!m) continue;
        // -1 selects all sub-meshes of the part; other values must name an existing one.
        if (p.subMeshIndex >= m->subMeshCount() || p.subMeshIndex < -1) {
            Debug::LogWarning("Mesh.CombineMeshes: sub-mesh " + std::to_string(p.subMeshIndex) + " of \"" + m->name +
                              "\" does not exist; part skipped");
            continue;
        }
        // Indices shift by the vertices already written: after a 24-vertex part, index 5 of the
        // next one becomes 29.
        uint32_t base = uint32_t(out.vertices.size());
        Matrix4x4 mat = useMatrices ? p.transform : Matrix4x4(1.0f);
        // Normals need the inverse transpose to stay at right angles to the surface. Scaling x by
        // 2 takes the direction (1,1,0) to (0.5,1,0) before it is normalized, where the plain
        // matrix would give (2,1,0).
        glm::mat3 nmat = glm::transpose(glm::inverse(glm::mat3(mat)));
        // Negative for a mirror: scale (-1,1,1) has determinant -1.
        bool flip = glm::determinant(glm::mat3(mat)) < 0.0f;
        // All the part's vertices are copied even when one sub-mesh is chosen, because its indices
        // refer to the full array.
        for (size_t i = 0; i < m->vertices.size(); ++i) {
            out.vertices.push_back(Vector3(mat * Vector4(m->vertices[i], 1.0f)));
            // Vertices without a value of their own get a default: an upward normal, a zero uv or
            // white.
            if (anyNormals)
                out.normals.push_back(i < m->normals.size() ? Vec3::Normalized(nmat * m->normals[i]) : Vector3(0, 1, 0));
            if (anyUv) out.uv.push_back(i < m->uv.size() ? m->uv[i] : Vector2(0.0f));
            if (anyColors) out.colors.push_back(i < m->colors.size() ? m->colors[i] : Color::White());
        }
        int first = p.subMeshIndex < 0 ? 0 : p.subMeshIndex;
        int last = p.subMeshIndex < 0 ? m->subMeshCount() - 1 : p.subMeshIndex;
        for (int s = first; s <= last; ++s) {
            if (!mergeSubMeshes) out.subMeshes_.emplace_back();
            auto& dst = out.subMeshes_.back();
            const auto& src = m->subMeshes_[size_t(s)];
            for (size_t i = 0; i + 2 < src.size(); i += 3) {
                dst.push_back(base + src[i]);
                // A mirroring matrix turns the faces inside out unless the order turns too.
                dst.push_back(base + src[flip ? i + 2 : i + 1]);
                dst.push_back(base + src[flip ? i + 1 : i + 2]);
            }
        }
    }
    // With no usable part and no merging there would be no list at all; keep the usual single
    // empty one.
    if (out.subMeshes_.empty()) out.subMeshes_.resize(1);
    std::string keepName = name;
    vertices = std::move(out.vertices);
    normals = std::move(out.normals);
    uv = std::move(out.uv);
    colors = std::move(out.colors);
    subMeshes_ = std::move(out.subMeshes_);
    name = keepName;
    RecalculateBounds();
    ++version_;
}

// ----- procedural shapes -----------------------------------------------------------------

std::unique_ptr<Mesh> Mesh::CreateSphere(float radius, int lon, int lat) {
    // Fewer than 3 columns or 2 rows would not enclose a volume.
    lon = std::max(lon, 3);
    lat = std::max(lat, 2);
    auto m = std::make_unique<Mesh>();
    m->name = "Sphere";
    for (int y = 0; y <= lat; ++y) {
        float v = float(y) / float(lat);
        float phi = (v - 0.5f) * Mathf::PI;  // -90 .. 90 degrees
        // One column more than lon: the last repeats the positions of the first but has u = 1, so
        // the texture does not run backwards across the seam. The pole rows likewise repeat one
        // point with different u.
        for (int x = 0; x <= lon; ++x) {
            float u = float(x) / float(lon);
            float theta = u * 2.0f * Mathf::PI;
            Vector3 n(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
            m->vertices.push_back(n * radius);
            m->normals.push_back(n);
            m->uv.emplace_back(u, v);
        }
    }
    std::vector<uint32_t> t;
    // With lon = 4 and lat = 2 there are 5 * 3 = 15 vertices and 8 triangles, four round each
    // pole.
    auto idx = [&](int x, int y) { return uint32_t(y * (lon + 1) + x); };
    for (int y = 0; y < lat; ++y)
        for (int x = 0; x < lon; ++x) {
            // The rows next to the poles would give slivers of zero area: one triangle there.
            if (y == 0) t.insert(t.end(), {idx(x, 0), idx(x, 1), idx(x + 1, 1)});
            else if (y == lat - 1) t.insert(t.end(), {idx(x, y), idx(x, y + 1), idx(x + 1, y)});
            else Quad(t, idx(x, y), idx(x, y + 1), idx(x + 1, y + 1), idx(x + 1, y));
        }
    Orient(t, m->vertices, m->normals);
    m->SetTriangles(t, 0);
    m->RecalculateBounds();
    return m;
}

// Each face has its own four vertices, 24 in all, so normals and uv do not blend across the edges.
std::unique_ptr<Mesh> Mesh::CreateCube(const Vector3& size) {
    auto m = std::make_unique<Mesh>();
    m->name = "Cube";
    const std::array<Vector3, 6> normals = {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0),
                                            Vector3(0, -1, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)};
    std::vector<uint32_t> t;
    for (const Vector3& n : normals) {
        // Two axes across the face, chosen so (u, v) reads the face's picture upright.
        Vector3 up = std::fabs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        // The top and bottom faces take z as up because (0,1,0) is parallel to their normal: the
        // cross product would be zero and the face would collapse to a line.
        Vector3 right = glm::cross(up, n);  // left-handed: right of a face seen from outside
        uint32_t base = uint32_t(m->vertices.size());
        const Vector2 c[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (auto& q : c) {
            // A corner of the unit cube, each coordinate 0.5 or -0.5, which is then scaled per
            // axis. The corner (0.5,-0.5,0.5) with size (2,4,6) becomes (1,-2,3).
            Vector3 p = (n + right * q.x + up * q.y) * 0.5f;
            m->vertices.push_back(p * size);
            m->normals.push_back(n);
            m->uv.emplace_back(q.x * 0.5f + 0.5f, q.y * 0.5f + 0.5f);
        }
        Quad(t, base, base + 1, base + 2, base + 3);
    }
    Orient(t, m->vertices, m->normals);
    m->SetTriangles(t, 0);
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_unique<Mesh>();
    m->name = "Cylinder";
    float h = height * 0.5f;
    std::vector<uint32_t> t;
    // The wall stores a bottom and a top vertex per column, at 2i and 2i + 1, with the first
    // column repeated at u = 1.
    for (int i = 0; i <= segments; ++i) {
        float u = float(i) / float(segments);
        float a = u * 2.0f * Mathf::PI;
        Vector3 n(std::cos(a), 0, std::sin(a));
        m->vertices.push_back(n * radius + Vector3(0, -h, 0));
        m->normals.push_back(n);
        m->uv.emplace_back(u, 0.0f);
        m->vertices.push_back(n * radius + Vector3(0, h, 0));
        m->normals.push_back(n);
        m->uv.emplace_back(u, 1.0f);
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t b = uint32_t(i * 2);
        // b + 3 comes before b + 2 so that the corners go round the quad instead of crossing it.
        Quad(t, b, b + 1, b + 3, b + 2);
    }
    // The caps cannot share the wall's vertices, because their normals point along y. Each is a
    // fan around its own centre vertex.
    for (float side : {-1.0f, 1.0f}) {
        Vector3 n(0, side, 0);
        uint32_t centre = uint32_t(m->vertices.size());
        m->vertices.emplace_back(0, side * h, 0);
        m->normals.push_back(n);
        m->uv.emplace_back(0.5f, 0.5f);
        for (int i = 0; i <= segments; ++i) {
            float a = float(i) / float(segments) * 2.0f * Mathf::PI;
            m->vertices.emplace_back(std::cos(a) * radius, side * h, std::sin(a) * radius);
            m->normals.push_back(n);
            m->uv.emplace_back(std::cos(a) * 0.5f + 0.5f, std::sin(a) * 0.5f + 0.5f);
        }
        // The rim also repeats its first point, so the last triangle needs no wrap-around. With 3
        // segments the wall has 8 vertices, the first centre is 8, its rim is 9 to 12 and the last
        // triangle is 8, 11, 12.
        for (int i = 0; i < segments; ++i) t.insert(t.end(), {centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i)});
    }
    Orient(t, m->vertices, m->normals);
    m->SetTriangles(t, 0);
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // The two caps need at least a diameter of height; a smaller value gives a sphere-shaped
    // capsule.
    height = std::max(height, radius * 2.0f);
    auto m = std::make_unique<Mesh>();
    m->name = "Capsule";
    // Radius 0.5 and height 2 give 0.5, so the straight part runs from y = -0.5 to 0.5.
    float half = height * 0.5f - radius;  // centre of each cap
    // Rows from the bottom pole to the top pole; the equator row is doubled so the straight
    // part between the caps has its own ring at each end.
    std::vector<std::pair<float, float>> rows;  // (latitude angle, y offset)
    // With rings = 1 the two loops give four rows: bottom pole, lower equator, upper equator, top
    // pole.
    for (int r = 0; r <= rings; ++r) rows.emplace_back(-Mathf::PI * 0.5f + float(r) / float(rings) * Mathf::PI * 0.5f, -half);
    for (int r = 0; r <= rings; ++r) rows.emplace_back(float(r) / float(rings) * Mathf::PI * 0.5f, half);
    int nrows = int(rows.size());
    for (int y = 0; y < nrows; ++y) {
        float phi = rows[size_t(y)].first, off = rows[size_t(y)].second;
        for (int x = 0; x <= segments; ++x) {
            float u = float(x) / float(segments);
            float theta = u * 2.0f * Mathf::PI;
            Vector3 n(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
            Vector3 p = n * radius + Vector3(0, off, 0);
            m->vertices.push_back(p);
            m->normals.push_back(n);
            // v follows the height, not the row number, so the texture is not squeezed into the
            // caps. With radius 0.5 and height 2 the lower equator at y = -0.5 gets v = 0.25.
            m->uv.emplace_back(u, (p.y + height * 0.5f) / height);
        }
    }
    std::vector<uint32_t> t;
    auto idx = [&](int x, int y) { return uint32_t(y * (segments + 1) + x); };
    for (int y = 0; y + 1 < nrows; ++y)
        for (int x = 0; x < segments; ++x) {
            // The first and last bands touch a pole, where a quad would have one triangle of zero
            // area, so they get one triangle per column.
            if (y == 0) t.insert(t.end(), {idx(x, 0), idx(x, 1), idx(x + 1, 1)});
            else if (y == nrows - 2) t.insert(t.end(), {idx(x, y), idx(x, y + 1), idx(x + 1, y)});
            else Quad(t, idx(x, y), idx(x, y + 1), idx(x + 1, y + 1), idx(x + 1, y));
        }
    Orient(t, m->vertices, m->normals);
    m->SetTriangles(t, 0);
    m->RecalculateBounds();
    return m;
}

// Lies in the xy plane around the origin and faces -z.
std::unique_ptr<Mesh> Mesh::CreateQuad(const Vector2& size) {
    auto m = std::make_unique<Mesh>();
    m->name = "Quad";
    const Vector2 c[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (auto& q : c) {
        m->vertices.emplace_back(q.x * size.x, q.y * size.y, 0.0f);
        m->normals.emplace_back(0, 0, -1);
        m->uv.emplace_back(q.x + 0.5f, q.y + 0.5f);
    }
    std::vector<uint32_t> t;
    Quad(t, 0, 1, 2, 3);
    Orient(t, m->vertices, m->normals);
    m->SetTriangles(t, 0);
    m->RecalculateBounds();
    return m;
}

// Lies flat and faces +y; size.y is the extent along z. Two cells a side make 9 vertices and 8
// triangles.
std::unique_ptr<Mesh> Mesh::CreatePlane(const Vector2& size, int cells) {
    cells = std::max(cells, 1);
    auto m = std::make_unique<Mesh>();
    m->name = "Plane";
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = float(x) / float(cells), v = float(z) / float(cells);
            m->vertices.emplace_back((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y);
            m->normals.emplace_back(0, 1, 0);
            m->uv.emplace_back(u, v);
        }
    std::vector<uint32_t> t;
    auto idx = [&](int x, int z) { return uint32_t(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) Quad(t, idx(x, z), idx(x, z + 1), idx(x + 1, z + 1), idx(x + 1, z));
    Orient(t, m->vertices, m->normals);
    m->SetTriangles(t, 0);
    m->RecalculateBounds();
    return m;
}

// Builds each shape on first use and returns the same mesh from then on. The static array owns it,
// so callers must not delete it, and an edit shows up for every user of that shape.
Mesh* Mesh::Primitive(PrimitiveType type) {
    static std::array<std::unique_ptr<Mesh>, 6> shared;
    // The enum value is the slot number, so it must stay below the array size of 6.
    auto& slot = shared[size_t(type)];
    if (!slot) {
        switch (type) {
            case PrimitiveType::Sphere: slot = CreateSphere(); break;
            case PrimitiveType::Capsule: slot = CreateCapsule(); break;
            case PrimitiveType::Cylinder: slot = CreateCylinder(); break;
            case PrimitiveType::Cube: slot = CreateCube(); break;
            case PrimitiveType::Plane: slot = CreatePlane(); break;
            case PrimitiveType::Quad: slot = CreateQuad(); break;
        }
    }
    return slot.get();
}

// The match is exact and case-sensitive; an unknown name gives null.
Mesh* Mesh::PrimitiveByName(const std::string& n) {
    static const std::pair<const char*, PrimitiveType> names[] = {
        {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
        {"Cube", PrimitiveType::Cube},     {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad}};
    for (auto& [name, type] : names)
        if (n == name) return Primitive(type);
    return nullptr;
}

}  // namespace engine
