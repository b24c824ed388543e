/*
 * Lays text out as glyph quads in one mesh, with a sub-mesh per atlas page; pages_[i] is always
 * the texture of sub-mesh i. Awake attaches the text to a MeshRenderer, and CollectDraws takes the
 * material and sorting order from the renderer it is given. GetMesh compares the settings with
 * those of the last build and calls Rebuild when one differs, so code that needs the mesh or the
 * pages has to call it first.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCollector.h"

namespace engine {

VT_REGISTER_COMPONENT(TextMesh)

namespace {
constexpr int kDefaultFontSize = 16;
// At characterSize 1, 16 pixels become 1.6 units.
constexpr float kUnitsPerPixel = 0.1f;
}  // namespace

// The mesh and the built values are left out on purpose of the list: the new object starts with
// built_ false and lays out its own mesh on first use.
TextMesh::TextMesh(const TextMesh& o)
    : Component(o), text(o.text), fontSize(o.fontSize), characterSize(o.characterSize), lineSpacing(o.lineSpacing),
      anchor(o.anchor), alignment(o.alignment), color(o.color), offsetZ(o.offsetZ), font(o.font) {}

Material* TextMesh::DefaultMaterial() {
    static Material* m = [] {
        auto* mat = new Material("Text");
        mat->name = "Font Material";
        return mat;
    }();
    return m;
}

void TextMesh::Awake() {
    // A text is drawn by the mesh renderer beside it; one is added when the object has none.
    auto* r = GetComponent<MeshRenderer>();
    if (!r) r = gameObject()->AddComponent<MeshRenderer>();
    if (!r) return;
    r->Attach(this);
    if (!r->sharedMaterial()) r->set_sharedMaterial(DefaultMaterial());
}

void TextMesh::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("characterSize", characterSize);
    v.Field("lineSpacing", lineSpacing);
    int a = int(anchor), al = int(alignment);
    v.Field("anchor", a);
    v.Field("alignment", al);
    // Enums are visited as integers, and a value outside the range, such as 9, is dropped in
    // favour of the current setting.
    if (a >= 0 && a <= 8) anchor = TextAnchor(a);
    if (al >= 0 && al <= 2) alignment = TextAlignment(al);
    v.Field("color", color);
    v.Field("offsetZ", offsetZ);
}

const Mesh& TextMesh::GetMesh() {
    // The default font is resolved before comparing, so a change of the default also triggers a
    // rebuild.
    Font* f = font ? font : Font::Default();
    if (!built_ || builtText_ != text || builtSize_ != fontSize || builtCharSize_ != characterSize ||
        builtSpacing_ != lineSpacing || builtOffsetZ_ != offsetZ || builtAnchor_ != anchor || builtAlign_ != alignment ||
        builtFont_ != f)
        Rebuild();
    return mesh_;
}

void TextMesh::Rebuild() {
    Font* f = font ? font : Font::Default();
    // The settings are recorded before the font check, so a missing font leaves an empty mesh and
    // is not retried until the font or a setting changes.
    built_ = true;
    builtText_ = text;
    builtSize_ = fontSize;
    builtCharSize_ = characterSize;
    builtSpacing_ = lineSpacing;
    builtOffsetZ_ = offsetZ;
    builtAnchor_ = anchor;
    builtAlign_ = alignment;
    builtFont_ = f;
    mesh_.Clear();
    mesh_.name = "TextMesh";
    pages_.clear();
    if (!f) {
        // Static, so the error is logged once for the whole process, not once per text.
        static bool warned = false;
        if (!warned) Debug::LogError("TextMesh: no font to draw with");
        warned = true;
        return;
    }
    int px = fontSize > 0 ? fontSize : kDefaultFontSize;
    float scale = characterSize * kUnitsPerPixel;
    std::u32string all = DecodeUtf8(text);
    // Lines and their widths first: alignment needs the widest line.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    // Runs one step past the end so that the end closes the last line. "ab\ncd" gives the ranges 0
    // to 2 and 3 to 5, end excluded, and empty text gives one empty line.
    for (size_t i = 0; i <= all.size(); ++i)
        if (i == all.size() || all[i] == U'\n') {
            lines.emplace_back(start, i);
            start = i + 1;
        }
    std::vector<float> widths;
    float maxW = 0;
    for (auto& [a, b] : lines) {
        float w = 0;
        for (size_t i = a; i < b; ++i)
            if (all[i] != U'\r') w += f->GetGlyph(all[i], px).advance;
        widths.push_back(w);
        maxW = std::max(maxW, w);
    }
    float ascent = f->Ascent(px);
    float lineH = f->LineHeight(px) * lineSpacing;
    // Height in pixels from the top of the first line to the bottom of the last. Three lines with
    // line height 20, spacing 1, ascent 15 and descent -4 give 40 + 19 = 59.
    float totalH = f->LineHeight(px) * (float(lines.size()) - 1.0f) * lineSpacing + (ascent - f->Descent(px));
    // The anchor's number encodes a 3 by 3 grid: the remainder by 3 is the column, the quotient
    // the row. LowerCenter is 7, so column 1 and row 2: left is -maxW / 2 and top is totalH, which
    // puts the block above the origin.
    int ai = int(anchor);
    float left = ai % 3 == 0 ? 0.0f : (ai % 3 == 1 ? -maxW * 0.5f : -maxW);
    float top = ai / 3 == 0 ? 0.0f : (ai / 3 == 1 ? totalH * 0.5f : totalH);
    std::vector<std::vector<uint32_t>> tris;
    for (size_t li = 0; li < lines.size(); ++li) {
        float pen = left;
        // Alignment shifts a line inside the block, independent of the anchor. With a widest line
        // of 100, a line of 60 moves by 20 when centred and by 40 when right-aligned.
        if (alignment == TextAlignment::Center) pen += (maxW - widths[li]) * 0.5f;
        else if (alignment == TextAlignment::Right) pen += maxW - widths[li];
        float baseline = top - ascent - float(li) * lineH;
        for (size_t i = lines[li].first; i < lines[li].second; ++i) {
            if (all[i] == U'\r') continue;
            const Glyph& g = f->GetGlyph(all[i], px);
            // A glyph without a page or with an empty image adds no quad, but the pen still
            // advances past it.
            if (g.page && g.uv.width > 0) {
                size_t page = 0;
                while (page < pages_.size() && pages_[page] != g.page) ++page;
                // A page seen for the first time extends both lists together, which keeps page and
                // sub-mesh indices equal.
                if (page == pages_.size()) {
                    pages_.push_back(g.page);
                    tris.emplace_back();
                }
                // All pages share one vertex list and only the triangles are split, so indices
                // count from the vertices of the whole mesh.
                uint32_t base = uint32_t(mesh_.vertices.size());
                float x0 = pen + g.minX, x1 = pen + g.maxX, y0 = baseline + g.minY, y1 = baseline + g.maxY;
                const Vector2 corner[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
                const Vector2 uv[4] = {{g.uv.x, g.uv.y},
                                       {g.uv.x, g.uv.y + g.uv.height},
                                       {g.uv.x + g.uv.width, g.uv.y + g.uv.height},
                                       {g.uv.x + g.uv.width, g.uv.y}};
                for (int k = 0; k < 4; ++k) {
                    // Layout is in pixels up to this point; offsetZ is not scaled, as it is
                    // already in local units.
                    mesh_.vertices.emplace_back(corner[k].x * scale, corner[k].y * scale, offsetZ);
                    mesh_.normals.emplace_back(0, 0, -1);
                    mesh_.uv.push_back(uv[k]);
                }
                // Clockwise seen from -z: the text reads from in front.
                tris[page].insert(tris[page].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            pen += g.advance;
        }
    }
    // Text without any visible glyph still gets one sub-mesh.
    mesh_.set_subMeshCount(int(std::max<size_t>(1, tris.size())));
    for (size_t i = 0; i < tris.size(); ++i) mesh_.SetTriangles(tris[i], int(i));
    mesh_.RecalculateBounds();
    mesh_.MarkChanged();
}

Bounds TextMesh::WorldBounds() { return GetMesh().bounds().Transformed(transform()->localToWorldMatrix()); }

void TextMesh::CollectDraws(RenderCollector& c, const MeshRenderer& r) {
    const Mesh& m = GetMesh();
    // No pages means no quads, either for lack of a font or because no glyph has an image.
    if (pages_.empty()) return;
    Matrix4x4 model = transform()->localToWorldMatrix();
    Bounds wb = m.bounds().Transformed(model);
    if (!c.Visible(wb)) {
        c.culled++;
        return;
    }
    // One depth, taken from the centre of the whole text, is used for all its pages.
    float depth = c.DepthOf(wb.center);
    const Material* mat = r.sharedMaterial() ? r.sharedMaterial() : DefaultMaterial();
    for (size_t i = 0; i < pages_.size(); ++i)
        c.Add(&m, int(i), mat, pages_[i], DrawKind::Mesh, model, color, depth, r.sortingOrder);
}

}  // namespace engine
