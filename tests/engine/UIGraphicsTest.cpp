// Geometry and draw lists: fills, slicing, text, clipping, batching and draw order.
#include <nlohmann/json.hpp>

#include "UITestSupport.h"
#include "engine/core/Template.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

// Area of a mesh's triangles (local units).
float Area(const VertexHelper& m) {
    // Sums half the absolute cross product of two edges per triangle, so winding does not matter.
    // Overlapping triangles are counted twice, which means a matching total also rules out pieces
    // that lie on top of each other.
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 p = m.verts[m.indices[i]].position, q = m.verts[m.indices[i + 1]].position,
                r = m.verts[m.indices[i + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Area of the mesh that lies in one quadrant around the rectangle's centre (sampled).
bool Covers(const VertexHelper& m, Vector2 p) {
    // Returns true at the first triangle that contains p, or false when none does; an empty mesh
    // covers nothing.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 a(m.verts[m.indices[i]].position), b(m.verts[m.indices[i + 1]].position), c(m.verts[m.indices[i + 2]].position);
        auto cross = [](Vector2 o, Vector2 u, Vector2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
        float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        // The three cross products tell on which side of each edge p lies. Mixed signs mean
        // outside. Accepting either uniform sign makes the test independent of winding, and a zero
        // counts as neither, so a point on an edge is inside.
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

// One row of the fill table. Rows are brace-initialised by position, so reordering the fields
// means reordering the values in the table too.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    // The meaning depends on the method: in the table 0 is the left for Horizontal but the bottom
    // for the radial methods, and 2 is the top for Radial360.
    int origin;
    bool clockwise;
    float amount;
    float area;                 // of a 200x200 square: 40000
    Vector2 inside, outside;    // local points (centre at 0, 0)
};

// Reuses one image for all rows. This works because a row sets method, origin, direction and
// amount together, so nothing carries over from the row before.
TEST_F(UITest, FilledImagesCoverTheRightPart) {
    MakeCanvas();
    Image* img = Img(canvasGo->transform(), "fill", {0, 0}, {200, 200});
    img->set_type(Image::Type::Filled);
    const float tan30 = std::tan(30.0f * Mathf::Deg2Rad);
    // The areas follow from geometry. A horizontal 0.25 keeps 50 of 200 units, x from -100 to -50,
    // so 50 * 200 = 10000, with -90 inside and -40 outside. A radial 360 amount of 0.125 is 45
    // degrees, a triangle with legs of 100 and 100, so 5000. At 30 degrees the ray meets the
    // bottom edge at 100 * tan30, giving about 2887 rather than 40000 / 12 = 3333, because the
    // amount is a share of the angle.
    const FillCase cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, true, 0.25f, 10000, {-90, 0}, {-40, 0}},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, true, 0.25f, 10000, {90, 0}, {40, 0}},
        {"vertical from the top", Image::FillMethod::Vertical, 1, true, 0.5f, 20000, {0, 50}, {0, -50}},
        {"radial 360 from the bottom, clockwise: the bottom-left eighth", Image::FillMethod::Radial360, 0, true,
         0.125f, 5000, {-30, -90}, {30, -90}},
        {"radial 360 from the bottom, counter-clockwise", Image::FillMethod::Radial360, 0, false, 0.125f, 5000,
         {30, -90}, {-30, -90}},
        {"radial 360, 30 degrees is not a twelfth of the area", Image::FillMethod::Radial360, 0, true, 1.0f / 12.0f,
         0.5f * 100 * 100 * tan30, {-10, -95}, {-90, -10}},
        {"radial 360 from the top, three quarters: all but the top-left", Image::FillMethod::Radial360, 2, true, 0.75f,
         30000, {-50, -50}, {-50, 50}},
        {"radial 180 from the bottom, half", Image::FillMethod::Radial180, 0, true, 0.5f, 20000, {-50, 50}, {50, 50}},
        {"radial 90 from the bottom left, half", Image::FillMethod::Radial90, 0, true, 0.5f, 20000, {-90, 50},
         {50, -90}},
        {"radial 360 full", Image::FillMethod::Radial360, 1, true, 1.0f, 40000, {99, 99}, {500, 0}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        img->set_fillMethod(c.method);
        img->set_fillOrigin(c.origin);
        img->set_fillClockwise(c.clockwise);
        img->set_fillAmount(c.amount);
        const VertexHelper& m = img->GetMesh();
        // The area alone would accept the right amount on the wrong side, so the two sample points
        // pin down which part is filled.
        EXPECT_NEAR(Area(m), c.area, 1.0f);
        EXPECT_TRUE(Covers(m, c.inside));
        EXPECT_FALSE(Covers(m, c.outside));
    }
    // A fill of zero must leave no triangles at all, not triangles of zero size.
    img->set_fillAmount(0.0f);
    EXPECT_TRUE(img->GetMesh().indices.empty());
    img->set_fillAmount(7.0f);  // clamped
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
}

TEST_F(UITest, FillUVsFollowTheSpriteRect) {
    MakeCanvas();
    auto tex = MakeTexture(256, 128, "atlas");
    Sprite sp;
    sp.texture = tex.get();
    // In texels: x runs from 64 to 192 in a texture 256 wide, so the sprite spans u from 0.25 to
    // 0.75.
    sp.rect = {64, 0, 128, 64};
    Image* img = Img(canvasGo->transform(), "bar", {0, 0}, {100, 20});
    img->set_sprite(&sp);
    img->set_type(Image::Type::Filled);
    img->set_fillMethod(Image::FillMethod::Horizontal);
    img->set_fillAmount(0.5f);
    const VertexHelper& m = img->GetMesh();
    // The bounds start at the opposite ends of the 0 to 1 range so that the vertices replace them.
    float umin = 1, umax = 0;
    for (auto& v : m.verts) {
        umin = std::min(umin, v.uv.x);
        umax = std::max(umax, v.uv.x);
    }
    // Half of the span 0.25 to 0.75 ends at 0.5. UVs taken from the whole texture would start at
    // 0, and a fill that squeezed the picture instead of cutting it would still end at 0.75.
    EXPECT_FLOAT_EQ(umin, 0.25f);
    EXPECT_FLOAT_EQ(umax, 0.5f);
}

TEST_F(UITest, SlicedImagesKeepTheirBorders) {
    MakeCanvas();
    auto tex = MakeTexture(32, 32, "frame");
    Sprite sp;
    sp.texture = tex.get();
    sp.rect = {0, 0, 32, 32};
    sp.border = {8, 8, 8, 8};
    Image* img = Img(canvasGo->transform(), "frame", {0, 0}, {200, 100});
    img->set_sprite(&sp);
    img->set_type(Image::Type::Sliced);
    // Three columns by three rows, with four vertices per piece: neighbouring pieces do not share
    // vertices.
    EXPECT_EQ(img->GetMesh().verts.size(), 9u * 4u);
    EXPECT_NEAR(Area(img->GetMesh()), 200 * 100, 1e-2f);
    float minInnerX = 1e9f;
    // Skips the vertices on the outer left edge at -100, with a small margin for rounding. The
    // smallest x left is the inner border line, -100 + 8 = -92.
    for (auto& v : img->GetMesh().verts)
        if (v.position.x > -100.0f + 1e-3f) minInnerX = std::min(minInnerX, v.position.x);
    EXPECT_FLOAT_EQ(minInnerX, -92.0f);  // the 8-pixel border stays 8 units wide
    // Dropping the centre piece leaves the eight pieces of the frame.
    img->set_fillCenter(false);
    EXPECT_EQ(img->GetMesh().verts.size(), 8u * 4u);
    // Smaller than its borders: the borders shrink together.
    RectTransform::Of(img->gameObject())->set_sizeDelta({10, 10});
    img->set_fillCenter(true);
    // The borders ask for 8 + 8 = 16 units where only 10 are available. Unshrunk they would
    // overlap, and Area would then add up to more than 10 * 10.
    EXPECT_NEAR(Area(img->GetMesh()), 100, 1e-3f);
}

TEST_F(UITest, MissingSpritesDrawNothingAndLogOnce) {
    MakeCanvas();
    int warnings = 0;
    // The listener captures the local counter by reference, so it has to be removed before this
    // function returns. It counts only messages that name the missing sprite and ignores other
    // logging.
    int id = Application::AddLogListener([&](const std::string& t, const std::string&, LogType) {
        if (t.find("UISprite/NoSuchPicture") != std::string::npos) ++warnings;
    });
    auto j = nlohmann::json::parse(R"({"name": "Icon", "rect": {"sizeDelta": [50, 50]},
        "components": [ {"type": "Image", "sprite": "UISprite/NoSuchPicture"} ]})");
    GameObject* proto = BuildFromJson(j, true, "test");
    ASSERT_NE(proto, nullptr);
    // Snapshot taken before copying, so that messages from building the template are kept apart
    // from those caused by the copies and by drawing.
    int afterLoad = warnings;
    GameObject* a = Instantiate(proto, canvasGo->transform(), false);
    GameObject* b = Instantiate(proto, canvasGo->transform(), false);
    // A sprite that was named but not found draws nothing, unlike an image with no sprite, which
    // is drawn as a plain rectangle further down.
    EXPECT_TRUE(a->GetComponent<Image>()->drawsNothing());
    std::vector<UIDrawList> lists;
    CanvasRegistry::BuildDrawLists(lists);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0].commands.empty());
    EXPECT_GE(afterLoad, 1);
    EXPECT_LE(warnings, afterLoad + 1);  // copies do not log again
    // A plain image with no sprite at all is a white rectangle.
    b->GetComponent<Image>()->set_sprite(nullptr);
    CanvasRegistry::BuildDrawLists(lists);
    // Only b contributes the command. Clearing its sprite also ends its missing state, while a
    // still refers to the missing picture and stays undrawn.
    EXPECT_EQ(lists[0].commands.size(), 1u);
    Application::RemoveLogListener(id);
    delete proto;
}

// ----- text ----------------------------------------------------------------------------

std::string Plain(const std::vector<StyledChar>& cs) {
    // Drops the styling and joins the code points, then encodes them as UTF-8 so the result
    // compares directly with the string literals in the cases.
    std::u32string s;
    for (auto& c : cs) s += c.cp;
    return EncodeUtf8(s);
}

// Malformed, unmatched or unknown tags must stay visible as typed, so a stray angle bracket in
// ordinary text is not lost.
TEST(RichText, TagsAreTakenOutOnlyWhenWellFormed) {
    struct Case {
        const char* in;
        const char* shown;
    } cases[] = {
        {"<color=#39FD77>8</color>/10", "8/10"},
        {"a<b>b</b><i>c</i>", "abc"},
        {"<size=40>Big</size> small", "Big small"},
        {"<color=#39FD77>never closed", "<color=#39FD77>never closed"},
        {"stray </color> close", "stray </color> close"},
        {"<color=#GGHHII>x</color>", "<color=#GGHHII>x</color>"},
        {"<b>crossed<i>tags</b></i>", "<b>crossedtags</b>"},  // the inner pair holds, the outer does not
        {"a < b > c", "a < b > c"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<color=#FF000080><color=#00FF00>in</color>out</color>", "inout"},
    };
    // Shared by all the calls below, so the parser has to replace the previous content rather than
    // append to it.
    std::vector<StyledChar> out;
    for (auto& c : cases) {
        ParseRichText(DecodeUtf8(c.in), true, out);
        EXPECT_EQ(Plain(out), c.shown) << c.in;
    }
    ParseRichText(DecodeUtf8("<color=#FF000080><color=#00FF00>in</color>out</color>"), true, out);
    // Characters 0 and 1 are "in" and take the inner green. Characters 2 to 4 are "out" and must
    // return to the outer colour once the inner tag closes: red with alpha 0x80, which is 128 /
    // 255.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].color, Color(0, 1, 0, 1));
    EXPECT_NEAR(out[2].color.r, 1.0f, 1e-6f);
    EXPECT_NEAR(out[2].color.a, 128.0f / 255.0f, 1e-3f);
    // With the flag false the tags are not interpreted and come out as ordinary characters.
    ParseRichText(DecodeUtf8("<b>x</b>"), false, out);
    EXPECT_EQ(Plain(out), "<b>x</b>");
}

// Gives the text tests a 300 by 100 box centred on the canvas, so in local units it spans -150 to
// 150 across and -50 to 50 up.
class TextTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Skipping in SetUp also keeps the test body from running, so text is not used while it is
        // still null.
        if (!Font::Default()) GTEST_SKIP() << "the default font is not installed";
        MakeCanvas();
        text = Child(canvasGo->transform(), "Text", {0, 0}, {300, 100})->gameObject()->AddComponent<Text>();
        text->set_fontSize(30);
    }
    // Asks for the mesh first, so the count reflects the setters called just before. One drawn
    // character takes four vertices.
    int Quads() { return int(text->GetMesh().verts.size() / 4); }
    Text* text = nullptr;
};

TEST_F(TextTest, OneQuadPerVisibleCharacterInTheTagColour) {
    text->set_text("<color=#39FD77>金币</color> 12");
    // Two Chinese characters and two digits. The space and the tags produce no quads.
    EXPECT_EQ(Quads(), 4);
    const VertexHelper& m = text->GetMesh();
    Color green;
    ASSERT_TRUE(Color::TryParseHtml("#39FD77", green));
    // Vertices follow the character order: the first belongs to a tagged character, the last to
    // the digit 2, which stands outside the tag and keeps the text's own white.
    EXPECT_EQ(m.verts[0].color, green);
    EXPECT_EQ(m.verts[m.verts.size() - 1].color, Color::White());
    ASSERT_FALSE(m.segments.empty());
    EXPECT_NE(m.segments[0].texture, nullptr);  // a glyph page
}

TEST_F(TextTest, AlignmentWrappingAndTruncation) {
    text->set_text("AAAA");
    text->set_alignment(TextAnchor::MiddleCenter);
    float x0 = 1e9f, x1 = -1e9f;
    for (auto& v : text->GetMesh().verts) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
    }
    // The sum of the two extremes is twice the offset of their middle, so it is near zero for
    // centred text. The tolerance leaves room for uneven space around the glyphs.
    EXPECT_NEAR(x0 + x1, 0.0f, 3.0f);  // centred on the pivot
    text->set_alignment(TextAnchor::UpperLeft);
    std::string longText;
    // 200 characters without a line break, far too wide for one line of 300 units at size 30. Any
    // extra line therefore comes from wrapping.
    for (int i = 0; i < 40; ++i) longText += "word ";
    text->set_text(longText);
    // The line count is read after GetMesh here and below, so that it describes a layout made with
    // the latest settings.
    text->GetMesh();
    int lines = text->lineCount();
    EXPECT_GE(lines, 2);
    for (auto& v : text->GetMesh().verts) {
        EXPECT_LE(v.position.x, 150.0f + 1e-3f);
        EXPECT_GE(v.position.y, -50.0f - 12.0f);  // no line below the box (descenders aside)
    }
    // Lines that were cut off at the bottom of the box are now kept, so the count must rise.
    text->set_verticalOverflow(VerticalWrapMode::Overflow);
    text->GetMesh();
    EXPECT_GT(text->lineCount(), lines);
    // Without wrapping, and with no line break in the text, everything falls on one line that runs
    // past the 300 unit box.
    text->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    text->GetMesh();
    EXPECT_EQ(text->lineCount(), 1);
    EXPECT_GT(text->preferredWidth(), 300.0f);
}

// ----- draw lists ----------------------------------------------------------------------

class DrawListTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        texA = MakeTexture(8, 8, "A");
        texB = MakeTexture(8, 8, "B");
        sprA.texture = texA.get();
        sprA.rect = {0, 0, 8, 8};
        sprB.texture = texB.get();
        sprB.rect = {0, 0, 8, 8};
    }
    // Rebuilds into the shared member and returns a reference to its first entry. A reference kept
    // from an earlier call shows the new contents after the next one, so check the old result
    // before building again.
    const UIDrawList& Build() {
        CanvasRegistry::BuildDrawLists(lists);
        EXPECT_EQ(lists.size(), 1u);
        return lists[0];
    }
    // Which texture draws first where the two overlap.
    std::vector<Texture2D*> Order() {
        // Has one entry per command, not per image: images merged into a batch show up once.
        std::vector<Texture2D*> v;
        for (auto& c : Build().commands) v.push_back(c.texture);
        return v;
    }
    Canvas* canvas = nullptr;
    // The sprites hold raw pointers to these textures and the images point at the sprites, so the
    // fixture keeps them all for the length of the test.
    std::unique_ptr<Texture2D> texA, texB;
    Sprite sprA, sprB;
    std::vector<UIDrawList> lists;
};

TEST_F(DrawListTest, SiblingOrderIsDrawOrder) {
    // Image a spans x from -50 to 50 and b from 0 to 100. The overlap matters, because apart from
    // each other their order could be changed freely.
    Image* a = Img(canvasGo->transform(), "a", {0, 0}, {100, 100});
    Image* b = Img(canvasGo->transform(), "b", {50, 0}, {100, 100});
    a->set_sprite(&sprA);
    b->set_sprite(&sprB);
    EXPECT_EQ(Order(), (std::vector<Texture2D*>{texA.get(), texB.get()}));
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(Order(), (std::vector<Texture2D*>{texB.get(), texA.get()}));
    // An index past the end moves the child to the last place, so b is drawn on top again.
    b->transform()->SetSiblingIndex(5);
    EXPECT_EQ(Order(), (std::vector<Texture2D*>{texA.get(), texB.get()}));
}

TEST_F(DrawListTest, VerticesAreScreenPixelsWithGroupAlpha) {
    Image* a = Img(canvasGo->transform(), "a", {0, 0}, {100, 100});
    a->set_color({1, 0, 0, 0.5f});
    // The group's alpha multiplies the image's own: 0.5 * 0.5 = 0.25 in the vertices.
    canvasGo->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    const UIDrawList& l = Build();
    ASSERT_EQ(l.vertices.size(), 4u);
    float x0 = 1e9f, y1 = -1e9f;
    for (auto& v : l.vertices) {
        x0 = std::min(x0, v.position.x);
        y1 = std::max(y1, v.position.y);
        EXPECT_FLOAT_EQ(v.color.a, 0.25f);
    }
    // The centre of the 540 by 960 screen is (270, 480). Half of 100 units is 50, or 36 pixels, so
    // the left edge is at 234.
    EXPECT_NEAR(x0, 270 - 36, 1e-3f);  // 100 units at 0.72 pixels per unit
    EXPECT_NEAR(y1, 480 + 36, 1e-3f);
    EXPECT_EQ(l.commands[0].indexCount, 6u);
    // A fully transparent group is left out of the draw list instead of being drawn invisibly.
    canvasGo->GetComponent<CanvasGroup>()->set_alpha(0.0f);
    EXPECT_TRUE(Build().commands.empty());
}

TEST_F(DrawListTest, SameTextureBatchesAcrossNonOverlappingGaps) {
    // A row of buttons: background (A) with a label-like child (B) each, apart from each other.
    for (int i = 0; i < 5; ++i) {
        // The centres are 150 apart and the backgrounds 100 wide, which leaves gaps of 50. In tree
        // order the textures alternate A, B, A, B.
        Image* bg = Img(canvasGo->transform(), "btn", {-300.0f + i * 150.0f, 0}, {100, 60});
        bg->set_sprite(&sprA);
        Img(bg->transform(), "label", {0, 0}, {80, 30})->set_sprite(&sprB);
    }
    const UIDrawList& l = Build();
    // Later backgrounds may move ahead of earlier labels because they do not overlap them. Ten
    // images thus become two commands, with 5 * 6 = 30 indices each.
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_EQ(l.commands[0].texture, texA.get());
    EXPECT_EQ(l.commands[1].texture, texB.get());
    EXPECT_EQ(l.commands[0].indexCount, 30u);
    // Overlapping graphics keep their order: a third texture over a label splits the batches.
    Image* over = Img(canvasGo->transform(), "over", {-300, 0}, {20, 20});
    over->set_sprite(&sprA);
    const UIDrawList& l2 = Build();
    // The new image uses texture A, but joining the first batch would put it under the label it
    // covers, so it needs a command of its own.
    ASSERT_EQ(l2.commands.size(), 3u);
    EXPECT_EQ(l2.commands[2].texture, texA.get());
    EXPECT_EQ(l2.commands[2].indexCount, 6u);
}

TEST_F(DrawListTest, ScrollViewClipsToTheViewport) {
    RectTransform* view = Child(canvasGo->transform(), "Viewport", {0, 0}, {400, 300});
    view->gameObject()->AddComponent<Image>();
    // With its own graphic hidden, the viewport adds no command, and the one checked below holds
    // only rows.
    view->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    RectTransform* content = Child(view, "Content", {0, 0}, {400, 300});
    std::vector<Image*> rows;
    for (int i = 0; i < 6; ++i) {
        // The centres run from 100 down to -400 and the rows are 90 high. The view ends at -150,
        // and the row at -200 spans -245 to -155, so it lies just outside.
        Image* r = Img(content, "row", {0, 100.0f - i * 100.0f}, {380, 90});
        r->set_sprite(&sprA);
        rows.push_back(r);
    }
    const UIDrawList& l = Build();
    ASSERT_EQ(l.commands.size(), 1u);
    const UIDrawCmd& cmd = l.commands[0];
    EXPECT_TRUE(cmd.clip);
    // The left edge is 200 units from the centre: 270 - 144 = 126 pixels.
    EXPECT_NEAR(cmd.clipRect.x, 270 - 200 * 0.72f, 1e-3f);
    EXPECT_NEAR(cmd.clipRect.height, 300 * 0.72f, 1e-3f);
    EXPECT_EQ(cmd.indexCount, 3u * 6u);  // rows at 100, 0 and -100; the others lie below the view
    content->set_anchoredPosition({0, 250});  // scrolled: two rows straddle the edges and are drawn clipped
    const UIDrawList& l2 = Build();
    ASSERT_EQ(l2.commands.size(), 1u);
    // The rows now sit at 350, 250, 150, 50, -50 and -150. The first two are above the view, and
    // those at 150 and -150 cross its edges. Partly visible rows keep all six indices and leave
    // the cutting to the clip rectangle.
    EXPECT_EQ(l2.commands[0].indexCount, 4u * 6u);
    content->set_anchoredPosition({0, 1000});
    EXPECT_TRUE(Build().commands.empty());
}

TEST_F(DrawListTest, RectMaskClipsAndNestedMasksIntersect) {
    RectTransform* outer = Child(canvasGo->transform(), "outer", {0, 0}, {200, 200});
    outer->gameObject()->AddComponent<RectMask2D>();
    // The outer mask spans x from -100 to 100 and the inner one from 0 to 200. Their common part
    // is 0 to 100, which starts at pixel 270 and is 72 pixels wide. The picture spans 75 to 125,
    // so it is partly inside and gets drawn.
    RectTransform* inner = Child(outer, "inner", {100, 0}, {200, 200});
    inner->gameObject()->AddComponent<RectMask2D>();
    Img(inner, "pic", {0, 0}, {50, 50})->set_sprite(&sprA);
    const UIDrawList& l = Build();
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_NEAR(l.commands[0].clipRect.x, 270.0f, 1e-3f);
    EXPECT_NEAR(l.commands[0].clipRect.width, 100 * 0.72f, 1e-3f);
}

}  // namespace
}  // namespace uitest

#include "engine/ui/MeshGraphic.h"
#include "engine/ui/Slider.h"

namespace uitest {
namespace {

TEST_F(UITest, MeshGraphicsDrawWhatTheirOwnerGives) {
    MakeCanvas();
    auto* g = Child(canvasGo->transform(), "shape", {0, 0}, {10, 10})->gameObject()->AddComponent<MeshGraphic>();
    g->set_color({1, 1, 1, 0.5f});
    // Only three vertices exist, so index 7 is out of range. That triangle is dropped and the
    // valid one survives, leaving 3 of the 6 indices.
    g->SetMesh({{{0, 0, 0}, {0, 0}, Color::Red()}, {{100, 0, 0}, {1, 0}, Color::Red()}, {{0, 100, 0}, {0, 1}, Color::Red()}},
               {0, 1, 2, 0, 1, 7});  // the second triangle names a missing vertex
    std::vector<UIDrawList> lists;
    CanvasRegistry::BuildDrawLists(lists);
    ASSERT_EQ(lists[0].commands.size(), 1u);
    EXPECT_EQ(lists[0].commands[0].indexCount, 3u);
    // The vertex colour is multiplied by the graphic's colour: red times (1, 1, 1, 0.5).
    EXPECT_EQ(lists[0].vertices[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_NEAR(lists[0].vertices[1].position.x - lists[0].vertices[0].position.x, 72.0f, 1e-3f);
}

TEST_F(UITest, ControlsReadTheirPartsFromTemplates) {
    MakeCanvas();
    // The value 3 lies above maxValue on purpose. The fill is named by a path below the slider,
    // and the path "." means the slider's own object.
    auto j = nlohmann::json::parse(R"({
        "name": "progress_ball", "rect": {"sizeDelta": [400, 30]},
        "components": [ {"type": "Image"},
                        {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 3, "fillRect": "Fill Area/Fill",
                         "targetGraphic": {"path": ".", "type": "Image"}} ],
        "children": [ {"name": "Fill Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                       "children": [ {"name": "Fill", "rect": {"sizeDelta": [0, 0]}, "components": [ {"type": "Image"} ]} ]} ] })");
    GameObject* proto = BuildFromJson(j, true, "test");
    ASSERT_NE(proto, nullptr);
    GameObject* go = Instantiate(proto, canvasGo->transform(), false);
    auto* s = go->GetComponent<Slider>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->value(), 1.0f);  // clamped at load
    ASSERT_NE(s->fillRect(), nullptr);
    // The copy hangs under the canvas and the template does not, so equal roots show that the
    // reference was redirected to the copy's own child.
    EXPECT_EQ(s->fillRect()->gameObject()->transform()->root(), go->transform()->root());  // the copy's own part
    EXPECT_EQ(s->targetGraphic(), go->GetComponent<Image>());
    s->set_value(0.25f);
    // The fill area stretches over the slider's 400 units, and a quarter of that is 100.
    EXPECT_FLOAT_EQ(s->fillRect()->rect().width, 100.0f);
    delete proto;
}

}  // namespace
}  // namespace uitest
