// Pictures, sprites, materials and shaders loaded from a scratch asset folder.
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace vt_render {
namespace {

// Writes small asset files into a scratch folder, loads them through Resources or Shader, and
// compares the objects that come back with what was written. SetUp points the application at the
// folder and empties the cache; TearDown empties the cache again, restores the old path and
// deletes the folder. Broken input is covered next to good input: a file may be refused with null,
// or lose just the bad fields and keep their defaults. The last test needs none of this and takes
// a PNG through a write and a read directly.
class RenderAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test processes that run side by side out of each other's
        // files.
        root = fs::temp_directory_path() / ("vt_render_assets_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Resources" / "UI");
        fs::create_directories(root / "Resources" / "Shaders" / "Test");
        // Saved before the path is replaced, for TearDown to put back.
        oldAssets = Application::assetsPath();
        Application::set_assetsPath(root.string());
        // Several tests use the same asset name, such as "UI/dots"; a cached object from an
        // earlier one would hide the file written here.
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::ClearCache();
        Application::set_assetsPath(oldAssets);
        std::error_code ec;
        // With an error code remove_all does not throw, so a folder that cannot be deleted does
        // not fail the test.
        fs::remove_all(root, ec);
        App::ResetWorld();
    }
    // The folder in rel must exist already, because ofstream creates none; SetUp makes UI and
    // Shaders/Test. Binary mode keeps line ends as given, which the hand-made PNG signature needs.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / "Resources" / rel, std::ios::binary) << text;
    }
    // A 3x2 picture: bottom row red, green, blue; top row white, black, half-transparent grey.
    void WritePicture(const std::string& rel) {
        // Four bytes a pixel, so pixel (x, y) starts at (y * 3 + x) * 4: the grey one at (2, 1)
        // starts at byte 20 and has its alpha at 23.
        const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                              255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 128};
        std::string err;
        // A failed ASSERT leaves this helper but not the calling test, which goes on and fails at
        // its load.
        ASSERT_TRUE(WritePngFile((root / "Resources" / rel).string(), 3, 2, px, err)) << err;
    }
    fs::path root;
    std::string oldAssets;
};

TEST_F(RenderAssets, PicturesLoadBottomRowFirst) {
    WritePicture("UI/dots.png");
    // Assets are asked for by path under Resources without the extension, and the last part
    // becomes the name.
    auto* t = Resources::Load<Texture2D>("UI/dots");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->name, "dots");
    EXPECT_EQ(t->GetPixel(0, 0), Color::Red());
    EXPECT_EQ(t->GetPixel(2, 0), Color::Blue());
    EXPECT_EQ(t->GetPixel(0, 1), Color::White());
    EXPECT_NEAR(t->GetPixel(2, 1).a, 128.0f / 255.0f, 1e-6f);
    // Asked again: the same texture, not read twice.
    int reads = Resources::loadsFromDisk();
    // The same pointer and an unchanged read counter together show that the cache answered.
    EXPECT_EQ(Resources::Load<Texture2D>("UI/dots"), t);
    EXPECT_EQ(Resources::loadsFromDisk(), reads);
}

TEST_F(RenderAssets, SpritesTakePivotBorderRectAndScaleFromTheirSettings) {
    WritePicture("UI/panel.png");
    // Settings lie beside the picture under the same name. The rect starts at x = 1 and is 2 wide,
    // which just fits the 3 pixel width.
    Write("UI/panel.sprite.json",
          R"({"rect": [1, 0, 2, 2], "pivot": [0, 1], "border": [1, 0, 0, 1], "pixelsPerUnit": 50,
              "filterMode": "Point"})");
    WritePicture("UI/plain.png");
    auto* s = Resources::Load<Sprite>("UI/panel");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rect, (Rect{1, 0, 2, 2}));
    EXPECT_EQ(s->pivot, Vector2(0, 1));
    EXPECT_EQ(s->border, Vector4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 50.0f);
    ASSERT_NE(s->texture, nullptr);
    // The filter is set in the sprite's settings but lands on the texture.
    EXPECT_TRUE(s->texture->filterPoint);
    // Sprite and texture of one picture share the pixels.
    EXPECT_EQ(s->texture, Resources::Load<Texture2D>("UI/panel"));
    auto* plain = Resources::Load<Sprite>("UI/plain");
    ASSERT_NE(plain, nullptr);
    // With no settings file the sprite covers the whole picture and turns about its centre.
    EXPECT_EQ(plain->rect, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(plain->pivot, Vector2(0.5f, 0.5f));
    // LoadAll of the folder lists the pictures, not their settings files.
    auto all = Resources::LoadAll<Sprite>("UI");
    // The folder holds three files by now: two pictures and one settings file.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "panel");
}

TEST_F(RenderAssets, BrokenPicturesAndSettingsTakeTheFailurePath) {
    RenderLog log;
    // The first file has a proper PNG signature and fails further in; the second fails at the
    // signature.
    Write("UI/junk.png", "\x89PNG\r\n\x1a\nthis is not a picture");
    Write("UI/text.png", "hello");
    EXPECT_EQ(Resources::Load<Texture2D>("UI/junk"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("UI/text"), nullptr);
    // At least one error for each file; how many more the decoder logs is left open.
    EXPECT_GE(log.errors.size(), 2u);

    // Settings out of range or unreadable: logged, the defaults stand.
    WritePicture("UI/a.png");
    // Four faults, one a field: the rect would reach x = 7 in a picture 3 wide, the border is
    // negative, the scale is zero and the pivot is a string.
    Write("UI/a.sprite.json", R"({"rect": [2, 0, 5, 5], "border": [-1, 0, 0, 0], "pixelsPerUnit": 0, "pivot": "x"})");
    WritePicture("UI/b.png");
    Write("UI/b.sprite.json", "{not json");
    // Taken after the broken pictures, so their errors stay out of the count below.
    size_t before = log.errors.size();
    auto* a = Resources::Load<Sprite>("UI/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(a->border, Vector4(0.0f));
    EXPECT_FLOAT_EQ(a->pixelsPerUnit, 100.0f);
    EXPECT_EQ(a->pivot, Vector2(0.5f, 0.5f));
    // One error for each bad field: the first does not stop the others from being looked at.
    EXPECT_EQ(log.errors.size(), before + 4);
    ASSERT_NE(Resources::Load<Sprite>("UI/b"), nullptr);
    EXPECT_TRUE(log.Has("b.sprite.json"));
}

TEST_F(RenderAssets, MaterialsReadShaderColourTexturesAndNamedProperties) {
    WritePicture("UI/dots.png");
    // In the colour text the last two hex digits are alpha, so 80 is 128 of 255. The matrix is
    // written row by row, with 5, 6, 7 ending the first three rows.
    Write("UI/red.mat", R"({"shader": "Lit", "color": "#FF000080", "mainTexture": "UI/dots", "renderQueue": 2450,
        "floats": {"_Glossiness": 0.25}, "colors": {"_Emission": [0, 1, 0]},
        "vectors": {"_Wind": [1, 2, 3, 4]}, "textures": {"_BumpTex": "UI/dots"},
        "matrices": {"_M": [1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1]}})");
    Write("UI/spark.mat", R"({"shader": "Particles/Additive", "color": [1, 0.5, 0, 1]})");
    auto* m = Resources::Load<Material>("UI/red");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, "Lit");
    EXPECT_EQ(m->name, "red");
    EXPECT_EQ(m->renderQueue, 2450);
    EXPECT_NEAR(m->color().a, 128.0f / 255.0f, 1e-6f);
    // The texture is named by its Resources path, so the material shares the cached object with
    // other users of it.
    EXPECT_EQ(m->mainTexture(), Resources::Load<Texture2D>("UI/dots"));
    EXPECT_EQ(m->GetTexture("_BumpTex"), m->mainTexture());
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m->GetColor("_Emission"), Color::Green());
    EXPECT_EQ(m->GetVector("_Wind"), Vector4(1, 2, 3, 4));
    // Index 3 picks a column, not a row, so the loader has to turn the written rows into columns.
    EXPECT_EQ(Vector3(m->GetMatrix("_M")[3]), Vector3(5, 6, 7));  // rows as written: translation in the last column
    auto* spark = Resources::Load<Material>("UI/spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->GetColor("_TintColor"), Color(1, 0.5f, 0, 1));  // particle shaders tint by "_TintColor"
    // The file says nothing of transparency; it follows from the shader.
    EXPECT_TRUE(spark->transparent());
}

TEST_F(RenderAssets, BrokenMaterialsAreRefusedOrLoseOnlyTheBadField) {
    RenderLog log;
    Write("UI/bad.mat", R"({"shader": "Lit", )");
    Write("UI/list.mat", R"([1, 2])");
    // Valid JSON with four bad values: shader, colour, "_A" and the queue. "_B" is good and must
    // survive beside "_A".
    Write("UI/odd.mat", R"({"shader": 5, "color": "red", "floats": {"_A": "x", "_B": 2}, "renderQueue": 99999})");
    EXPECT_EQ(Resources::Load<Material>("UI/bad"), nullptr);
    EXPECT_EQ(Resources::Load<Material>("UI/list"), nullptr);
    auto* odd = Resources::Load<Material>("UI/odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->shader, "Unlit/Color");
    EXPECT_EQ(odd->renderQueue, -1);
    EXPECT_FALSE(odd->HasProperty("_A"));
    EXPECT_FLOAT_EQ(odd->GetFloat("_B"), 2.0f);
    // One for each refused file and four for the bad fields of the third.
    EXPECT_EQ(log.errors.size(), 6u);
}

TEST_F(RenderAssets, ShadersAreBuiltInOrAssetsWithTheirSettings) {
    // An amount of 0 leaves the picture as it is and 1 inverts it, red becoming cyan. The file
    // names no queue, so the 3000 checked below is worked out by the loader.
    Write("Shaders/Test/Invert.shader",
          "#pragma blend alpha\n#pragma cull off\nuniform float _Amount;\n"
          "void main() { vec4 c = texture(_MainTex, vUV); fragColor = vec4(mix(c.rgb, 1.0 - c.rgb, _Amount), c.a); }\n");
    // An unknown blend word costs the whole shader, where a bad field in a material costs just
    // that field.
    Write("Shaders/Test/Broken.shader", "#pragma blend sideways\nvoid main() {}\n");
    RenderLog log;
    Shader* lit = Shader::Find("Lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->kind, ShaderKind::Lit);
    EXPECT_EQ(Shader::Find("Particles/Additive")->blend, BlendMode::Additive);
    Shader* inv = Shader::Find("Test/Invert");
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->kind, ShaderKind::Custom);
    EXPECT_EQ(inv->blend, BlendMode::Alpha);
    EXPECT_FALSE(inv->cull);
    EXPECT_EQ(inv->queue, 3000);
    EXPECT_NE(inv->source.find("_Amount"), std::string::npos);
    EXPECT_TRUE(inv->isSupported());
    EXPECT_EQ(Shader::Find("Test/Broken"), nullptr);
    EXPECT_EQ(Shader::Find("Effects/Nowhere"), nullptr);
    // The log has to quote the offending word, so that whoever wrote the shader can find it.
    EXPECT_TRUE(log.Has("sideways"));
    // A material naming an unknown shader still draws, as unlit colour.
    EXPECT_EQ(Shader::ForMaterial("Effects/Nowhere").kind, ShaderKind::UnlitColor);
}

TEST(RenderImageIO, WrittenPicturesReadBackTheSame) {
    std::vector<uint8_t> px(5 * 4 * 4);
    // The product wraps at 256, so byte 37 is 259 - 256 = 3. As 7 is odd, no value repeats within
    // the 80 bytes, and a flipped row or swapped channel cannot pass unseen. Alpha varies too, so
    // colours must come back without being scaled by it.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7);
    std::string path = (fs::temp_directory_path() / ("vt_png_" + std::to_string(::getpid()) + ".png")).string();
    std::string err;
    ASSERT_TRUE(WritePngFile(path, 5, 4, px.data(), err)) << err;
    Bitmap img;
    ASSERT_TRUE(LoadPngFile(path, img, err)) << err;
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 4);
    EXPECT_EQ(img.pixels, px);
    fs::remove(path);
    EXPECT_FALSE(WritePngFile("/nonexistent-dir/x.png", 5, 4, px.data(), err));
    // The bare signature with no chunk after it must be refused, not read as an empty picture.
    EXPECT_FALSE(DecodePng(std::string("\x89PNG\r\n\x1a\n", 8), img, err));
}

}  // namespace
}  // namespace vt_render
