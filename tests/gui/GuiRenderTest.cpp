// The real window under a (virtual) display: a small scene drawn with GL, read back from the
// screenshot and checked at known pixels; window events into input and pause; the runner.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Font.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/GuiFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

using namespace guitest;

// Draws small scenes through the real GL window, reads each frame back from its screenshot and
// compares pixels with places worked out by the camera or by canvas arithmetic. Other tests hand
// made-up SDL events straight to the window and look at Input and pause calls, or time the frame
// loop and play a clip. The last two start the built program as a separate process and judge it by
// its exit status and screenshot. The fixture points the assets path at a scratch folder before
// booting, so a test can write its own shader there.
class GuiRender : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_gui_"));
        fs::create_directories(dir / "assets" / "Resources" / "Shaders" / "Test");
        Application::set_assetsPath((dir / "assets").string());
        App::Boot(options);
        // Without a window no later check means anything, so a failure here ends SetUp; the size
        // is asserted next because the tests compute pixel places from W and H.
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        ASSERT_EQ(Screen::width(), W);
        ASSERT_EQ(Screen::height(), H);
    }
    void TearDown() override {
        // Goes first: the provider set by a test captures that test's local variables by
        // reference, and those are gone by now.
        RenderSystem::SetCanvasProvider(nullptr);
        App::ResetWorld();
        CloseWindow();
        Resources::ClearCache();
    }

    // Ten units in front of the origin, looking along +z. Clearing to solid black lets a test read
    // "nothing drawn here" as a channel sum of 0.
    Camera* MakeCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position({0, 0, -10});
        auto* c = go->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color::Black();
        return c;
    }
    // The renderer gets the caller's material by pointer, so a material on the test's stack has to
    // live through the frames that draw it.
    MeshRenderer* MakeShape(PrimitiveType t, const Vector3& pos, float scale, Material* m) {
        GameObject* go = GameObject::Create("shape");
        go->transform()->set_position(pos);
        go->transform()->set_localScale(Vector3(scale));
        go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Primitive(t));
        auto* r = go->AddComponent<MeshRenderer>();
        r->set_sharedMaterial(m);
        return r;
    }
    // x1 and y1 are exclusive. At clamps coordinates to the picture, so a box reaching outside
    // counts border pixels again instead of failing. `pred` is a plain function pointer: lambdas
    // passed here cannot capture.
    static int Count(const Bitmap& img, int x0, int y0, int x1, int y1, bool (*pred)(Rgb)) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(img, x, y)) ? 1 : 0;
        return n;
    }
};

// A canvas quad in screen pixels.
void Quad(UIDrawList& l, Rect r, Rect uv, Color c, Texture2D* tex) {
    // Indices count from the vertices already in the list: the second quad has b = 4 and adds 4,
    // 5, 6 and 4, 6, 7.
    uint32_t b = uint32_t(l.vertices.size());
    l.vertices.push_back({{r.x, r.y, 0}, {uv.x, uv.y}, c});
    l.vertices.push_back({{r.x, r.y + r.height, 0}, {uv.x, uv.y + uv.height}, c});
    l.vertices.push_back({{r.x + r.width, r.y + r.height, 0}, {uv.x + uv.width, uv.y + uv.height}, c});
    l.vertices.push_back({{r.x + r.width, r.y, 0}, {uv.x + uv.width, uv.y}, c});
    // Taken before the insert, because a new command must start at this quad's first index.
    uint32_t first = uint32_t(l.indices.size());
    l.indices.insert(l.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    // Neighbouring quads with one texture and no clip share a command. This works because their
    // indices follow each other without a gap: four glyphs from one atlas page give one command of
    // 24 indices.
    if (!l.commands.empty() && l.commands.back().texture == tex && !l.commands.back().clip) {
        l.commands.back().indexCount += 6;
        return;
    }
    UIDrawCmd cmd;
    cmd.texture = tex;
    cmd.firstIndex = first;
    cmd.indexCount = 6;
    l.commands.push_back(cmd);
}

// Glyph quads of a line of text from the font's atlas, pen starting at (x, baseline).
Rect TextLine(UIDrawList& l, const std::string& utf8, int px, float x, float baseline, Color c) {
    Font* f = Font::Default();
    float pen = x, top = baseline, bottom = baseline;
    for (char32_t cp : DecodeUtf8(utf8)) {
        // The glyph is used up before the next GetGlyph call, so the reference isn't held across a
        // change of the atlas.
        const Glyph& g = f->GetGlyph(cp, px);
        // A glyph without a page has nothing to draw but still moves the pen.
        if (g.page)
            Quad(l, {pen + g.minX, baseline + g.minY, g.maxX - g.minX, g.maxY - g.minY}, g.uv, c, g.page);
        top = std::max(top, baseline + g.maxY);
        bottom = std::min(bottom, baseline + g.minY);
        pen += g.advance;
    }
    // The width is the sum of the advances, the height the span from the lowest to the highest
    // glyph edge, with the baseline always inside.
    return {x, bottom, pen - x, top - bottom};
}

TEST_F(GuiRender, LitSphereCubeTextImageAndChineseTextShowWhereExpected) {
    Camera* cam = MakeCamera();
    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>();  // travels along +z: full light on faces turned to the camera
    Material red("Lit"), green("Unlit/Color");
    red.set_color(Color::Red());
    green.set_color(Color::Green());
    MeshRenderer* ball = MakeShape(PrimitiveType::Sphere, {-1.5f, 2.5f, 0}, 2.0f, &red);
    MakeShape(PrimitiveType::Cube, {1.6f, 2.5f, 0}, 1.5f, &green);
    GameObject* label = GameObject::Create("label");
    label->transform()->set_position({0, -1, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->text = "TX";
    text->fontSize = 48;
    text->characterSize = 0.5f;
    text->anchor = TextAnchor::MiddleCenter;
    text->color = Color::White();

    // One flat colour, so stretching 4 x 4 texels over 100 x 100 pixels can't change what is
    // sampled.
    Texture2D blue(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) blue.SetPixel(x, y, Color::Blue());
    blue.Apply();
    Rect chinese;
    // Called while a frame is drawn, so `chinese` holds a real box only after Frame() returns. The
    // list is cleared on each call, or quads would pile up from frame to frame.
    RenderSystem::SetCanvasProvider([&](std::vector<UIDrawList>& lists) {
        lists.resize(1);
        UIDrawList& l = lists[0];
        l.Clear();
        l.camera = nullptr;
        Quad(l, {20, 20, 100, 100}, {0, 0, 1, 1}, Color::White(), &blue);
        chinese = TextLine(l, "你好世界", 48, 150, 60, Color(1, 1, 0, 1));
    });

    Bitmap img = Frame();
    ASSERT_EQ(img.width, W);
    ASSERT_EQ(img.height, H);

    // The lit sphere: bright red in the middle, darker towards its rim.
    Vector3 c = cam->WorldToScreenPoint(ball->transform()->position());
    // This point is about 0.98 from the centre, just inside the sphere's outline, and its surface
    // faces mostly sideways. The light along +z strikes it at a slant, so it must be darker than
    // the middle yet still brighter than the background.
    Vector3 rim = cam->WorldToScreenPoint(ball->transform()->position() + Vector3(0.93f, 0, -0.3f));
    Rgb mid = At(img, int(c.x), int(c.y)), edge = At(img, int(rim.x), int(rim.y));
    EXPECT_GT(mid.r, 220);
    EXPECT_LT(mid.g, 30);
    EXPECT_LT(mid.b, 30);
    EXPECT_GT(edge.r, 40);
    EXPECT_LT(edge.r, mid.r - 40);

    // The unlit cube: exactly its colour.
    Vector3 cube = cam->WorldToScreenPoint({1.6f, 2.5f, -0.75f});
    // The projected point lies on the front face: half of the 1.5 cube is 0.75 towards the camera.
    // An unlit material has no shading, so the match can be exact.
    Rgb g = At(img, int(cube.x), int(cube.y));
    EXPECT_EQ(g.r, 0);
    EXPECT_EQ(g.g, 255);
    EXPECT_EQ(g.b, 0);

    // Background between them stays black.
    Vector3 gap = cam->WorldToScreenPoint({0, 5.5f, 0});
    Rgb bg = At(img, int(gap.x), int(gap.y));
    EXPECT_EQ(bg.r + bg.g + bg.b, 0);

    // The 3D text: white strokes inside its box, and not a filled box.
    Bounds tb = text->WorldBounds();
    Vector3 lo = cam->WorldToScreenPoint(tb.min()), hi = cam->WorldToScreenPoint(tb.max());
    // The limits are shares of the text's own projected box, 5% to 75%, so they hold whatever size
    // the font gives it. Too few white pixels means missing strokes, too many a solid block.
    int area = int((hi.x - lo.x) * (hi.y - lo.y));
    int white = Count(img, int(lo.x), int(lo.y), int(hi.x), int(hi.y),
                      [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    EXPECT_GT(white, area / 20);
    EXPECT_LT(white, area * 3 / 4);

    // The canvas picture.
    Rgb pic = At(img, 70, 70);
    // The picture covers pixels 20 to 120 both ways, so (70, 70) is its middle.
    EXPECT_EQ(pic.r, 0);
    EXPECT_EQ(pic.g, 0);
    EXPECT_EQ(pic.b, 255);

    // The Chinese line: yellow strokes of all four characters.
    ASSERT_GT(chinese.width, 4 * 40.0f);
    int yellow = Count(img, int(chinese.x), int(chinese.y), int(chinese.x + chinese.width),
                       int(chinese.y + chinese.height), [](Rgb p) { return p.r > 200 && p.g > 200 && p.b < 60; });
    EXPECT_GT(yellow, 400);
    EXPECT_LT(yellow, int(chinese.width * chinese.height) * 3 / 4);
    // The line is cut into four equal quarters, one per character. The total above could be
    // reached with one glyph missing; a quarter with hardly any yellow shows it.
    for (int q = 0; q < 4; ++q) {
        float x0 = chinese.x + chinese.width * float(q) / 4.0f;
        EXPECT_GT(Count(img, int(x0), int(chinese.y), int(x0 + chinese.width / 4.0f), int(chinese.y + chinese.height),
                        [](Rgb p) { return p.r > 200 && p.g > 200 && p.b < 60; }),
                  40)
            << "character " << q;
    }
}

TEST_F(GuiRender, WidgetCanvasesDrawThroughTheirCameraAndOverTheScene) {
    Camera* cam = MakeCamera();
    Material red("Unlit/Color");
    red.set_color(Color::Red());
    MakeShape(PrimitiveType::Quad, {0, 0, 0}, 20.0f, &red);  // fills the screen behind the canvases
    // A camera canvas (as the start scene's UILayer) with a blue image, and an overlay canvas
    // with a Chinese text in yellow. Neither has a scaler: one canvas unit is one pixel.
    GameObject* uiCamGo = GameObject::Create("UICamera");
    // Layer 5 splits the work: the UI camera draws only that layer and the main camera everything
    // else, so neither draws the other's objects.
    uiCamGo->set_layer(5);
    uiCamGo->transform()->set_position({0, 0, -100});
    auto* uiCam = uiCamGo->AddComponent<Camera>();
    uiCam->orthographic = true;
    uiCam->depth = 1;
    // Clears depth but keeps the colours of the main camera's pass, which is why the red quad
    // still shows around the widgets.
    uiCam->clearFlags = CameraClearFlags::Depth;
    uiCam->cullingMask = 1 << 5;
    cam->cullingMask = ~(1 << 5);
    GameObject* layer = RectTransform::CreateUIObject("UILayer");
    layer->set_layer(5);
    auto* canvas = layer->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->set_worldCamera(uiCam);
    GameObject* imgGo = RectTransform::CreateUIObject("image", layer->transform());
    // The layer is set on the image as well as on its canvas, to match the UI camera's mask.
    imgGo->set_layer(5);
    RectTransform::Of(imgGo)->set_sizeDelta({100, 100});
    // Counted from the screen centre: (270 - 150, 480 + 300) is pixel (120, 780), the spot read
    // back below.
    RectTransform::Of(imgGo)->set_anchoredPosition({-150, 300});
    imgGo->AddComponent<engine::Image>()->set_color(Color::Blue());

    GameObject* top = RectTransform::CreateUIObject("Overlay");
    // Left in its default render mode and given no camera; the draw list counts it as an overlay
    // rather than in a camera's pass.
    top->AddComponent<Canvas>();
    GameObject* textGo = RectTransform::CreateUIObject("title", top->transform());
    RectTransform::Of(textGo)->set_sizeDelta({400, 80});
    RectTransform::Of(textGo)->set_anchoredPosition({0, -300});
    auto* text = textGo->AddComponent<Text>();
    text->set_text("你好世界");
    text->set_fontSize(48);
    text->set_alignment(TextAnchor::MiddleCenter);
    text->set_color(Color(1, 1, 0, 1));
    Canvas::ForceUpdateCanvases();

    Bitmap img = Frame();
    // Pass 1 is the UI camera's, since its depth puts it after the main one. at() throws if there
    // is no second pass.
    const CameraPass& uiPass = RenderSystem::drawList().passes.at(1);
    EXPECT_EQ(uiPass.camera, uiCam);
    EXPECT_EQ(uiPass.canvasCount, 1u);
    EXPECT_EQ(RenderSystem::drawList().overlayCount, 1u);
    Rgb blue = At(img, W / 2 - 150, H / 2 + 300), behind = At(img, 20, H / 2);
    EXPECT_EQ(blue.r, 0);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(behind.r, 255);  // the scene shows where no widget is
    // The text's own rectangle: 400 x 80 around (270, 180), so x from 70 to 470 and y from 140 to
    // 220.
    int yellow = Count(img, W / 2 - 200, H / 2 - 340, W / 2 + 200, H / 2 - 260,
                       [](Rgb p) { return p.r > 200 && p.g > 200 && p.b < 60; });
    EXPECT_GT(yellow, 400);
}

TEST_F(GuiRender, AnObjectDestroyedThisFrameIsDrawnInItsLastFrameAndThenGone) {
    MakeCamera();
    Material shared("Unlit/Color");
    MeshRenderer* box = MakeShape(PrimitiveType::Cube, {0, 0, 0}, 3.0f, &shared);
    box->material()->set_color(Color::Green());  // its own copy, freed with it
    GameObject* label = GameObject::Create("label");
    label->transform()->set_position({0, -3, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->text = "99";
    text->fontSize = 40;
    // Destroyed at the end of the coming frame: that frame still shows them, drawn before the
    // mesh, the material copy and the text's mesh are freed.
    Destroy(box->gameObject());
    // No pixel is checked for the label; it is here so that a text mesh, too, is drawn in the
    // frame that destroys it.
    Destroy(label);
    Bitmap img = Frame();
    Rgb c = At(img, W / 2, H / 2);
    EXPECT_EQ(c.g, 255);
    // The camera is still there and clears to black, so a green channel of 0 at the centre means
    // the cube is gone.
    img = Frame();
    c = At(img, W / 2, H / 2);
    EXPECT_EQ(c.g, 0);
}

// Inverts the picture through a shader asset.
class InvertEffect : public ImageEffect {
    VT_COMPONENT(InvertEffect)
public:
    // The material is borrowed from the test, which sets it before the first frame is drawn.
    void OnRenderImage(RenderTexture* src, RenderTexture* dst) override { Graphics::Blit(src, dst, material); }
    Material* material = nullptr;
};
VT_REGISTER_COMPONENT(InvertEffect)

TEST_F(GuiRender, CameraImageEffectsDrawThroughAShaderAssetAndFogFades) {
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // material below asks for it. The body uses _MainTex, vUV and fragColor without declaring
    // them; only its own uniform is declared.
    std::ofstream(dir / "assets" / "Resources" / "Shaders" / "Test" / "Invert.shader")
        << "uniform float _Amount;\n"
           "void main() { vec4 c = texture(_MainTex, vUV); fragColor = vec4(mix(c.rgb, 1.0 - c.rgb, _Amount), 1.0); }\n";
    Camera* cam = MakeCamera();
    Material green("Unlit/Color");
    green.set_color(Color::Green());
    MakeShape(PrimitiveType::Cube, {0, 0, 0}, 2.0f, &green);
    // The name is the path below Resources/Shaders without its extension, so this picks up the
    // file just written.
    Material invert("Test/Invert");
    invert.SetFloat("_Amount", 1.0f);
    auto* fx = cam->gameObject()->AddComponent<InvertEffect>();
    fx->material = &invert;
    Bitmap img = Frame();
    Rgb centre = At(img, W / 2, H / 2), corner = At(img, 5, 5);
    // With _Amount at 1 each channel becomes 1 - c: green (0, 255, 0) turns to (255, 0, 255) and
    // the black corner to white, which shows that the effect covers the whole picture and not just
    // the cube.
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(corner.r + corner.g + corner.b, 3 * 255);

    // Effect off, fog on: the cube ten units away fades halfway to the fog colour.
    fx->set_enabled(false);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(1, 0, 0, 1);
    RenderSettings::fogStartDistance = 9.0f - 1.0f;  // the front face is 9 units away
    // Fog runs from 8 to 10 units and the face is at 9, so (10 - 9) / (10 - 8) = 0.5 of the cube's
    // colour is left. Half green and half red fog give about 128 in both channels.
    RenderSettings::fogEndDistance = 9.0f + 1.0f;
    img = Frame();
    Rgb fogged = At(img, W / 2, H / 2);
    EXPECT_NEAR(fogged.r, 128, 8);
    EXPECT_NEAR(fogged.g, 128, 8);
    // The fog settings are global. The checks above are EXPECTs, which don't return on failure, so
    // this line is still reached.
    RenderSettings::Reset();
}

// Records pauses the window raises.
class PauseProbe : public MonoBehaviour {
    VT_COMPONENT(PauseProbe)
public:
    // Keeps each call in order, so a repeated or missing pause shows in the list.
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
    std::vector<bool> pauses;
};
VT_REGISTER_COMPONENT(PauseProbe)

TEST_F(GuiRender, WindowEventsFeedInputPauseAndQuit) {
    auto* probe = GameObject::Create("probe")->AddComponent<PauseProbe>();
    // Zeroes the whole event union, so fields a test doesn't set are 0 rather than stack
    // leftovers.
    auto event = [](uint32_t type) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        return e;
    };
    SDL_Event down = event(SDL_MOUSEBUTTONDOWN);
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    // SDL counts y from the top, Input from the bottom: 20 becomes 960 - 20 = 940.
    down.button.y = 20;
    EXPECT_TRUE(window.HandleEvent(down));
    SDL_Event key = event(SDL_KEYDOWN);
    key.key.keysym.sym = SDLK_a;
    window.HandleEvent(key);
    SDL_Event text = event(SDL_TEXTINPUT);
    // One character of three UTF-8 bytes plus the terminator, well within SDL's fixed text buffer.
    std::strcpy(text.text.text, "好");
    window.HandleEvent(text);
    // Events are only collected until BeginFrame makes them the current frame's input, so it has
    // to come before the checks.
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, H - 20));  // origin at the bottom left
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_EQ(Input::inputString(), "好");

    // On a touch screen the first finger is touch 0 (and the mouse), the next one touch 1.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    window.HandleEvent(up);
    // Two frames: in the first the touch is still listed as ended, in the second it is gone.
    Input::BeginFrame();
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 0);
    // Finger positions are fractions of the window with y from the top, so y = 0.25 reads back as
    // 0.75 of the height. The ids 77 and 78 are the device's own and come out as 0 and 1 in order
    // of arrival.
    auto touch = [&](int64_t id, float x, float y) {
        SDL_Event f = event(SDL_FINGERDOWN);
        f.tfinger.fingerId = id;
        f.tfinger.x = x;
        f.tfinger.y = y;
        window.HandleEvent(f);
    };
    touch(77, 0.5f, 0.25f);
    touch(78, 0.25f, 0.5f);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(W * 0.5f, H * 0.75f));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(W * 0.25f, H * 0.5f));
    SDL_Event lift = event(SDL_FINGERUP);
    lift.tfinger.fingerId = 77;
    window.HandleEvent(lift);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The second finger and the A key were never released; clearing Input keeps them out of
    // whatever runs next.
    Input::Reset();

    SDL_Event win = event(SDL_WINDOWEVENT);
    win.window.event = SDL_WINDOWEVENT_MINIMIZED;
    window.HandleEvent(win);
    window.HandleEvent(win);  // told twice, paused once
    win.window.event = SDL_WINDOWEVENT_RESTORED;
    window.HandleEvent(win);
    // No App::Step runs in this test, so the pause calls come straight from HandleEvent.
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    win.window.event = SDL_WINDOWEVENT_CLOSE;
    // HandleEvent returning false is the signal to stop running; both closing the window and
    // SDL_QUIT give it.
    EXPECT_FALSE(window.HandleEvent(win));
    EXPECT_FALSE(window.HandleEvent(event(SDL_QUIT)));
}

TEST_F(GuiRender, FramesKeepToSixtyASecondAndSoundsPlayOnTheMixer) {
    MakeCamera();
    // Called once with its result dropped, so the time spent on setting up isn't taken as part of
    // the first measured frame.
    window.FrameTime();
    uint64_t start = SDL_GetTicks64();
    for (int i = 0; i < 12; ++i) {
        App::Step(window.FrameTime());
        window.Present();
    }
    uint64_t ms = SDL_GetTicks64() - start;
    // Twelve frames at 60 a second take 200 ms, and 5 ms are allowed for rounding. There is no
    // upper limit, so a slow machine doesn't fail the test.
    EXPECT_GE(ms, 12 * 1000 / 60 - 5);  // paced, with or without vsync
    EXPECT_STRNE(AudioSystem::Backend().name(), "");
    // With another backend the clip part is skipped and only the pacing and the backend's name are
    // checked.
    if (std::string(AudioSystem::Backend().name()) == "sdl_mixer") {
        // A real (if silent) device: a clip decodes and sounds.
        std::string wav = "RIFF";
        // WAV numbers are little-endian, so the lowest byte goes first on any machine.
        auto put32 = [&](uint32_t v) {
            for (int k = 0; k < 4; ++k) wav.push_back(char((v >> (8 * k)) & 0xFF));
        };
        // One second of 16-bit mono at 22050 samples a second: 44100 bytes, long enough to be
        // still playing when asked.
        uint32_t data = 22050 * 2;
        put32(36 + data);
        wav += "WAVEfmt ";
        put32(16);
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        wav += std::string("\x01\x00\x01\x00", 4);
        put32(22050);
        put32(44100);
        wav += std::string("\x02\x00\x10\x00", 4);
        wav += "data";
        put32(data);
        wav.append(data, '\0');
        AudioClip clip;
        std::string err;
        ASSERT_TRUE(AudioClip::Parse("tone", wav, clip, err)) << err;
        // The returned number names this playing sound for IsPlaying and Stop; 0 would mean that
        // nothing was started.
        uint64_t v = AudioSystem::Backend().Play(clip, 1.0f, false, false, "test");
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(AudioSystem::Backend().IsPlaying(v));
        AudioSystem::Backend().Stop(v);
        EXPECT_FALSE(AudioSystem::Backend().IsPlaying(v));
    }
}

// A plain TEST without the fixture: the program opens its own window in its own process, so the
// display check and scratch folder are repeated here.
TEST(GuiRunner, TheRunnerWritesAScreenshotOfItsStartScene) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests need a display: run them under xvfb-run";
    fs::path dir = fs::temp_directory_path() / ("vt_gui_runner_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string shot = (dir / "shot.png").string();
    // The program's output goes to log.txt in the scratch folder, so it doesn't mix with the
    // test's own.
    std::string cmd = "SDL_AUDIODRIVER=dummy " + std::string(VT_BINARY_DIR) + "/volleytank --seconds 3 --screenshot " +
                      shot + " --data-dir " + (dir / "data").string() + " > " + (dir / "log.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_EQ(rc, 0) << cmd;
    Bitmap img;
    std::string err;
    ASSERT_TRUE(LoadPngFile(shot, img, err)) << err;
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);
    // Not blank: the start scene's camera clears to its background colour #2B3A55, seen in the
    // sky above the battle field's hall and below the HUD's stage bar.
    size_t dark = 0;
    // Adds 1 for each pure black pixel, since == is applied after the sums. size() / 4 is the
    // number of pixels, so this check fails only on a wholly black picture; the colour check below
    // is the strict one.
    for (size_t i = 0; i < img.pixels.size(); i += 4) dark += img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2] == 0;
    EXPECT_LT(dark, img.pixels.size() / 4);
    // Row 640 from the bottom, column 270: (640 * 540 + 270) * 4 = 1,383,480 is the offset of its
    // red byte.
    const uint8_t* mid = &img.pixels[(size_t(640) * 540 + 270) * 4];
    EXPECT_EQ(int(mid[0]), 0x2B);
    EXPECT_EQ(int(mid[1]), 0x3A);
    EXPECT_EQ(int(mid[2]), 0x55);
    // Reached only when the ASSERTs above passed; after one of those fails, the screenshot and log
    // stay on disk to look at.
    fs::remove_all(dir);
}

TEST(GuiRunner, SigtermTakesTheQuitPathAndTheScreenshotIsStillWritten) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests need a display: run them under xvfb-run";
    fs::path dir = fs::temp_directory_path() / ("vt_gui_term_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string shot = (dir / "shot.png").string();
    // No frame or time limit: only the signal ends the run.
    std::string cmd = "SDL_AUDIODRIVER=dummy " + std::string(VT_BINARY_DIR) + "/volleytank --screenshot " + shot +
                      " --data-dir " + (dir / "data").string() + " > " + (dir / "log.txt").string() +
                      " 2>&1 & pid=$!; sleep 2; kill -TERM $pid; wait $pid";
    // `wait` is the last command, so the shell ends with the program's own status. A process
    // killed by the signal instead of quitting would give 128 + 15 = 143 here, not 0.
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 0) << cmd;
    EXPECT_TRUE(fs::exists(shot));
    fs::remove_all(dir);
}

}  // namespace
