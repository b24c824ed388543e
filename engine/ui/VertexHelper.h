#pragma once
// The mesh a graphic fills: vertices in the graphic's local space (origin at its pivot),
// triangles, and texture segments for graphics that draw from more than one texture
// (text spread over several glyph pages).
#include <cstdint>
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine {

class VertexHelper {
public:
    struct Segment {
        Texture2D* texture = nullptr;
        bool useMainTexture = true;  // the graphic's main texture rather than `texture`
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    void Clear() {
        verts.clear();
        indices.clear();
        segments.clear();
    }
    int currentVertCount() const { return int(verts.size()); }
    int currentIndexCount() const { return int(indices.size()); }
    void AddVert(const Vector3& pos, const Color& c, const Vector2& uv) { verts.push_back({pos, uv, c}); }
    void AddVert(const UIVertex& v) { verts.push_back(v); }
    void AddTriangle(int a, int b, int c) {
        int n = currentVertCount();
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) return;  // a bad index would read past the mesh
        EnsureSegment();
        indices.push_back(uint32_t(a));
        indices.push_back(uint32_t(b));
        indices.push_back(uint32_t(c));
        segments.back().indexCount += 3;
    }
    // Corners bottom left, top left, top right, bottom right.
    void AddQuad(const Vector3 p[4], const Vector2 uv[4], const Color& c) {
        int s = currentVertCount();
        for (int i = 0; i < 4; ++i) AddVert(p[i], c, uv[i]);
        AddTriangle(s, s + 1, s + 2);
        AddTriangle(s + 2, s + 3, s);
    }
    void AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c) {
        Vector3 p[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
        Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        AddQuad(p, uv, c);
    }
    // Triangles added from now on draw with this texture (null: plain white).
    void SetTexture(Texture2D* t) {
        if (!segments.empty() && segments.back().indexCount == 0) segments.pop_back();
        segments.push_back({t, false, uint32_t(indices.size()), 0});
    }
    void UseMainTexture() {
        if (!segments.empty() && segments.back().indexCount == 0) segments.pop_back();
        segments.push_back({nullptr, true, uint32_t(indices.size()), 0});
    }

    std::vector<UIVertex> verts;
    std::vector<uint32_t> indices;
    std::vector<Segment> segments;

private:
    void EnsureSegment() {
        if (segments.empty()) segments.push_back({nullptr, true, uint32_t(indices.size()), 0});
    }
};

}  // namespace engine
