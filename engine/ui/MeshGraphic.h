#pragma once
// A graphic whose owner hands it the vertices (local space, origin at the pivot) and
// triangles to draw; SetAllDirty after changing them redraws it.
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class MeshGraphic : public MaskableGraphic {
    VT_COMPONENT(MeshGraphic)
public:
    std::vector<UIVertex> vertices;
    std::vector<int> triangles;  // three indices per triangle
    Texture2D* texture = nullptr;
    // Vertex colours are multiplied by the graphic's colour.
    void SetMesh(std::vector<UIVertex> v, std::vector<int> t) {
        vertices = std::move(v);
        triangles = std::move(t);
        SetAllDirty();
    }
    Texture2D* mainTexture() const override { return texture; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        for (const UIVertex& v : vertices) vh.AddVert(v.position, v.color * color_, v.uv);
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) vh.AddTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
    }
};

}  // namespace engine
