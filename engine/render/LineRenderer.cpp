/*
 * Turns a list of points into a ribbon mesh and queues it for drawing. The mesh is built lazily:
 * point edits set a dirty flag, and the next call that needs the mesh or its bounds rebuilds it.
 * Widths, colours and the loop flag are public fields with no setter to notice a change, so they
 * are compared with the values of the last build. A copied renderer takes settings and points but
 * builds its own mesh.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderCollector.h"

namespace engine {

VT_REGISTER_COMPONENT(LineRenderer)

LineRenderer::LineRenderer(const LineRenderer& o)
    : Renderer(o), startWidth(o.startWidth), endWidth(o.endWidth), widthMultiplier(o.widthMultiplier),
      startColor(o.startColor), endColor(o.endColor), useWorldSpace(o.useWorldSpace), loop(o.loop),
      positions_(o.positions_) {}

// Growing adds points at the origin, shrinking drops them from the end, and a negative count
// empties the line.
void LineRenderer::set_positionCount(int n) {
    if (n < 0) n = 0;
    positions_.resize(size_t(n), Vector3(0.0f));
    dirty_ = true;
}

void LineRenderer::SetPosition(int i, const Vector3& p) {
    if (i < 0 || i >= int(positions_.size())) return;
    positions_[size_t(i)] = p;
    dirty_ = true;
}

Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < int(positions_.size()) ? positions_[size_t(i)] : Vector3(0.0f);
}

void LineRenderer::SetPositions(const std::vector<Vector3>& p) {
    positions_ = p;
    dirty_ = true;
}

void LineRenderer::SetPositions(const Vector3* p, int count) {
    positions_.assign(p, p + std::max(0, count));
    dirty_ = true;
}

void LineRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("widthMultiplier", widthMultiplier);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("useWorldSpace", useWorldSpace);
    v.Field("loop", loop);
    // The visitor works on a copy, so a pass that only reads the points does not force a rebuild.
    std::vector<Vector3> pts = positions_;
    v.Field("positions", pts);
    if (pts != positions_) SetPositions(pts);
}

// Two vertices per point: the point itself twice, with the line's direction there in the
// normal (its length is half the width) and the side in uv.y; the GPU pushes them apart
// across the direction, facing whichever camera draws them.
const Mesh& LineRenderer::GetMesh() {
    // useWorldSpace is not compared: it changes the matrix and the bounds, not the mesh.
    if (!dirty_ && builtStart_ == startWidth && builtEnd_ == endWidth && builtMul_ == widthMultiplier &&
        builtStartColor_ == startColor && builtEndColor_ == endColor && builtLoop_ == loop)
        return mesh_;
    dirty_ = false;
    builtStart_ = startWidth;
    builtEnd_ = endWidth;
    builtMul_ = widthMultiplier;
    builtStartColor_ = startColor;
    builtEndColor_ = endColor;
    builtLoop_ = loop;
    mesh_.vertices.clear();
    mesh_.normals.clear();
    mesh_.uv.clear();
    mesh_.colors.clear();
    size_t n = positions_.size();
    std::vector<uint32_t>& tris = tris_;
    tris.clear();
    if (n >= 2) {
        size_t count = loop ? n + 1 : n;  // a loop closes back on its first point
        for (size_t i = 0; i < count; ++i) {
            const Vector3& p = positions_[i % n];
            // Interior points take the direction from the previous to the next neighbour, which
            // smooths the corners. An open line's ends use their single segment; a loop's first
            // and closing points use the same two neighbours, so the seam matches.
            Vector3 prev = i > 0 ? positions_[(i - 1) % n] : (loop ? positions_[n - 1] : p);
            Vector3 next = i + 1 < count ? positions_[(i + 1) % n] : (loop ? positions_[1 % n] : p);
            Vector3 dir = Vec3::Normalized(next - prev);
            // Coinciding neighbours give no direction. Any unit vector will do here, since the
            // normal must still carry the half width.
            if (dir == Vector3(0.0f)) dir = Vector3(1, 0, 0);
            float t = float(i) / float(count - 1);
            // Widths 1 and 3 with multiplier 1 give width 2 at t = 0.5, so half is 1.
            float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier * 0.5f;
            Color col = Color::Lerp(startColor, endColor, t);
            for (float side : {0.0f, 1.0f}) {
                mesh_.vertices.push_back(p);
                mesh_.normals.push_back(dir * std::max(half, 0.0f));
                mesh_.uv.emplace_back(t, side);
                mesh_.colors.push_back(col);
            }
            if (i > 0) {
                // Points i - 1 and i own vertices b to b + 3; for i = 1 the triangles are 0, 1, 3
                // and 0, 3, 2.
                uint32_t b = uint32_t((i - 1) * 2);
                tris.insert(tris.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
            }
        }
    }
    // The vertices must be in place first, because the indices are checked against their count.
    // With fewer than two points both lists are empty and nothing is drawn.
    mesh_.set_triangles(tris);
    // The box of the points, grown by the widest half width.
    mesh_.RecalculateBounds();
    Bounds b = mesh_.bounds();
    float grow = std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier) * 0.5f;
    // The ribbon turns with the camera, so the box grows on every axis.
    b.extents += Vector3(grow);
    mesh_.set_bounds(b);
    mesh_.MarkChanged();
    return mesh_;
}

Bounds LineRenderer::bounds() const {
    // The cast is needed because asking for the bounds may rebuild the mesh.
    const Mesh& m = const_cast<LineRenderer*>(this)->GetMesh();
    return useWorldSpace ? m.bounds() : m.bounds().Transformed(transform()->localToWorldMatrix());
}

void LineRenderer::Collect(RenderCollector& c) {
    const Mesh& m = GetMesh();
    if (m.triangleCount() == 0) return;
    Matrix4x4 model = useWorldSpace ? Matrix4x4(1.0f) : transform()->localToWorldMatrix();
    // Culling and the depth both use the world box, so a local-space line is transformed first.
    Bounds wb = useWorldSpace ? m.bounds() : m.bounds().Transformed(model);
    if (!c.Visible(wb)) {
        c.culled++;
        return;
    }
    c.Add(&m, 0, sharedMaterial(), nullptr, DrawKind::Line, model, Color::White(), c.DepthOf(wb.center), sortingOrder);
}

}  // namespace engine
