#pragma once
// Text in the 3D world, laid out from the font's glyph atlas into a mesh that the object's
// mesh renderer draws (one sub-mesh per atlas page). A line of font size pixels is
// fontSize * characterSize / 10 units high; the colour tints the glyphs and can change every
// frame without rebuilding the mesh.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class Font;
class Material;
class MeshRenderer;
class RenderCollector;
class Texture2D;

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Component {
    VT_COMPONENT(TextMesh)
public:
    TextMesh() = default;
    TextMesh(const TextMesh& o);

    std::string text;
    int fontSize = 0;  // 0: the font's default size (16 pixels)
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color{1, 1, 1, 1};
    float offsetZ = 0.0f;
    Font* font = nullptr;  // null: the game's default font

    void Awake() override;
    void Fields(FieldVisitor& v) override;
    bool WantsFrameCalls() const override { return false; }

    // The laid-out mesh (rebuilt when a setting changed) and the atlas page of each sub-mesh.
    const Mesh& GetMesh();
    const std::vector<Texture2D*>& pages() { GetMesh(); return pages_; }
    Bounds WorldBounds();
    void CollectDraws(RenderCollector& c, const MeshRenderer& r);
    static Material* DefaultMaterial();

private:
    void Rebuild();
    Mesh mesh_;
    std::vector<Texture2D*> pages_;
    bool built_ = false;
    // What the mesh was built from.
    std::string builtText_;
    int builtSize_ = -1;
    float builtCharSize_ = 0, builtSpacing_ = 0, builtOffsetZ_ = 0;
    TextAnchor builtAnchor_ = TextAnchor::UpperLeft;
    TextAlignment builtAlign_ = TextAlignment::Left;
    Font* builtFont_ = nullptr;
};

}  // namespace engine
