#pragma once
// A line through a list of points, drawn as a ribbon that turns to face the camera; its
// width and colour run from the start values to the end values along the line.
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    VT_COMPONENT(LineRenderer)
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& o);

    float startWidth = 1.0f, endWidth = 1.0f, widthMultiplier = 1.0f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return int(positions_.size()); }
    void set_positionCount(int n);
    void SetPosition(int i, const Vector3& p);
    Vector3 GetPosition(int i) const;
    void SetPositions(const std::vector<Vector3>& p);
    void SetPositions(const Vector3* p, int count);
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }

    void Fields(FieldVisitor& v) override;
    Bounds bounds() const override;
    void Collect(RenderCollector& c) override;
    const Mesh& GetMesh();

private:
    std::vector<Vector3> positions_;
    Mesh mesh_;
    std::vector<uint32_t> tris_;
    bool dirty_ = true;
    float builtStart_ = -1, builtEnd_ = -1, builtMul_ = -1;
    Color builtStartColor_, builtEndColor_;
    bool builtLoop_ = false;
};

}  // namespace engine
