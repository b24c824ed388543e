// 3D text, line and sprite renderers: the meshes they lay out and the draws they hand in.
#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace vt_render {
namespace {

class RenderTextLineSprite : public RenderFixture {};

TEST_F(RenderTextLineSprite, TextLaysOutGlyphQuadsFromTheAtlasAroundItsAnchor) {
    ASSERT_NE(Font::Default(), nullptr) << "the game's font is missing";
    MakeCamera("main", {0, 0, -10});
    GameObject* go = GameObject::Create("label");
    auto* t = go->AddComponent<TextMesh>();
    // The text brings its renderer, drawn with the font material.
    auto* r = go->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial(), TextMesh::DefaultMaterial());
    t->text = "+25 金币";  // a space draws nothing but moves the pen
    t->fontSize = 32;
    t->characterSize = 0.5f;
    t->anchor = TextAnchor::MiddleCenter;
    t->color = Color::Yellow();
    const Mesh& m = t->GetMesh();
    EXPECT_EQ(m.triangleCount(), 5u * 2u);
    Bounds b = m.bounds();
    EXPECT_NEAR(b.center.x, 0.0f, 0.05f);
    // A line of 32 pixels at character size 0.5 is 1.6 units high; the glyphs fit in it.
    EXPECT_LE(b.size().y, 32 * 0.05f * 1.3f);
    EXPECT_GT(b.size().y, 32 * 0.05f * 0.5f);

    auto cmds = Commands(Build(), 0);
    ASSERT_FALSE(cmds.empty());
    for (auto* c : cmds) {
        ASSERT_NE(c->texture, nullptr);  // the atlas page replaces the material's picture
        EXPECT_EQ(list_.instances[c->firstInstance].color, Color::Yellow());
        EXPECT_GE(c->queue, 3000);
    }
    // Changing the colour only tints; changing the text lays out again.
    uint32_t version = m.version();
    t->color = Color::Red();
    t->GetMesh();
    EXPECT_EQ(m.version(), version);
    t->text = "+25";
    EXPECT_EQ(t->GetMesh().triangleCount(), 3u * 2u);

    // Anchors: upper left puts the text right of and below the origin.
    t->anchor = TextAnchor::UpperLeft;
    Bounds ul = t->GetMesh().bounds();
    EXPECT_GE(ul.min().x, -0.5f * 0.1f * 1.01f);
    const float pixel = 0.5f * 0.1f;  // glyph pictures may carry a row of padding
    EXPECT_LE(ul.max().y, pixel * 1.01f);
    t->anchor = TextAnchor::LowerRight;
    Bounds lr = t->GetMesh().bounds();
    EXPECT_LE(lr.max().x, pixel * 1.01f);
    EXPECT_GE(lr.min().y, -pixel * 1.01f);
}

TEST_F(RenderTextLineSprite, TextLinesAlignWithinTheWidestLine) {
    GameObject* go = GameObject::Create("label");
    auto* t = go->AddComponent<TextMesh>();
    t->text = "WWWWWW\nI";
    t->fontSize = 20;
    t->alignment = TextAlignment::Right;
    const Mesh& m = t->GetMesh();
    ASSERT_EQ(m.vertices.size(), 7u * 4u);
    float wideRight = -1e9f, iRight = -1e9f, wideTop = -1e9f, iTop = -1e9f;
    for (size_t i = 0; i < 24; ++i) {
        wideRight = std::max(wideRight, m.vertices[i].x);
        wideTop = std::max(wideTop, m.vertices[i].y);
    }
    for (size_t i = 24; i < 28; ++i) {
        iRight = std::max(iRight, m.vertices[i].x);
        iTop = std::max(iTop, m.vertices[i].y);
    }
    EXPECT_NEAR(iRight, wideRight, 0.2f);  // both end at the right edge
    EXPECT_LT(iTop, wideTop - 1.0f);       // the second line sits a line lower
}

TEST_F(RenderTextLineSprite, LinesRibbonThroughTheirPointsWithWidthAndColourAlongThem) {
    MakeCamera("main", {0, 0, -10});
    GameObject* go = GameObject::Create("bolt");
    auto* line = go->AddComponent<LineRenderer>();
    Material mat("Additive");
    line->set_sharedMaterial(&mat);
    line->SetPositions({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    line->SetWidth(0.2f, 0.6f);
    line->SetColors(Color::White(), Color::Blue());
    const Mesh& m = line->GetMesh();
    EXPECT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.triangleCount(), 4u);
    EXPECT_NEAR(glm::length(m.normals[0]), 0.1f, 1e-5f);  // half the start width
    EXPECT_NEAR(glm::length(m.normals[5]), 0.3f, 1e-5f);  // half the end width
    EXPECT_EQ(m.colors[5], Color::Blue());
    EXPECT_NEAR(m.bounds().max().y, 1.3f, 1e-5f);
    auto cmds = Commands(Build(), 0);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0]->kind, DrawKind::Line);
    EXPECT_EQ(cmds[0]->material, &mat);

    // Cleared points draw nothing; a hidden line draws nothing either.
    line->set_positionCount(0);
    EXPECT_TRUE(Commands(Build(), 0).empty());
    line->SetPositions({{0, 0, 0}, {0, 1, 0}});
    line->set_enabled(false);
    EXPECT_TRUE(Commands(Build(), 0).empty());
    // A loop closes back on its start.
    line->set_enabled(true);
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line->loop = true;
    EXPECT_EQ(line->GetMesh().triangleCount(), 6u);
}

TEST_F(RenderTextLineSprite, SpritesAreQuadsSizedByPixelsPerUnitAroundTheirPivot) {
    MakeCamera("main", {0, 0, -10});
    Texture2D tex(64, 32);
    Sprite s;
    s.texture = &tex;
    s.rect = {16, 0, 32, 32};
    s.pivot = {0, 0};
    s.pixelsPerUnit = 32;
    GameObject* go = GameObject::Create("coin");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = &s;
    r->color = Color(1, 1, 1, 0.5f);
    const Mesh& m = r->GetMesh();
    EXPECT_EQ(m.bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(m.bounds().max(), Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(m.uv[0].x, 0.25f);
    EXPECT_FLOAT_EQ(m.uv[2].x, 0.75f);
    r->flipX = true;
    EXPECT_FLOAT_EQ(r->GetMesh().uv[0].x, 0.75f);
    auto cmds = Commands(Build(), 0);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0]->texture, &tex);
    EXPECT_EQ(list_.instances[cmds[0]->firstInstance].color.a, 0.5f);
    r->sprite = nullptr;
    EXPECT_TRUE(Commands(Build(), 0).empty());
}

}  // namespace
}  // namespace vt_render
