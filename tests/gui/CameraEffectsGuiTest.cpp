// The two image effects in the real window: a height fog rebuilt from the depth buffer, and
// the cracked glass bending the picture along the crack map's lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "GuiFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "framework/camera/FogWithDepthTexture.h"
#include "framework/camera/ImageEffect_BrokenScreen.h"

using namespace engine;
using namespace guitest;

namespace {

class CameraEffectsGui : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_camfx_"));
        App::Boot(options);
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        App::ResetWorld();
    }
    void TearDown() override {
        App::ResetWorld();
        CloseWindow();
    }
    Camera* MakeCamera(const Vector3& pos) {
        GameObject* go = GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position(pos);
        auto* c = go->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color::Black();
        return c;
    }
    GameObject* Shape(PrimitiveType t, const Vector3& pos, const Vector3& scale, Material* m) {
        GameObject* go = GameObject::Create("shape");
        go->transform()->set_position(pos);
        go->transform()->set_localScale(scale);
        go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Primitive(t));
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(m);
        return go;
    }
};

// Fog from 0 to 2 at density 1: a surface at y -1 takes the whole fog colour, one at y 1 half
// of it, one at y 3 none. The camera looks down at a slant, so a ray taken from the wrong
// corner or a wrong depth puts a surface at the wrong height.
TEST_F(CameraEffectsGui, FogOverSurfacesFollowsTheirHeight) {
    Camera* cam = MakeCamera({0, 7, -9});
    cam->transform()->set_rotation(Quat::Euler(35.0f, 0.0f, 0.0f));
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 40.0f;
    auto* fog = cam->gameObject()->AddComponent<FogWithDepthTexture>();
    fog->fogShader = Shader::Find("ImageEffect/FogWithDepthTexture");
    ASSERT_NE(fog->fogShader, nullptr);
    fog->fogColor = Color(1, 0, 0, 1);
    fog->fogStart = 0.0f;
    fog->fogEnd = 2.0f;
    fog->fogDensity = 1.0f;
    Material blue("Unlit/Color");
    blue.set_color(Color(0, 0, 1, 1));
    struct Case {
        float y;
        int r, b;
    } cases[] = {{-1.0f, 255, 0}, {1.0f, 128, 128}, {3.0f, 0, 255}};
    const float xs[] = {-2.1f, 0.0f, 2.1f};
    for (int i = 0; i < 3; ++i) Shape(PrimitiveType::Plane, {xs[i], cases[i].y, 0.0f}, Vector3(0.18f), &blue);
    Frame();
    Bitmap img = Frame();
    for (int i = 0; i < 3; ++i) {
        Vector3 s = cam->WorldToScreenPoint({xs[i], cases[i].y, 0.0f});
        ASSERT_GT(s.x, 20);
        ASSERT_LT(s.x, W - 20);
        for (int dy : {-6, 0, 6})
            for (int dx : {-6, 0, 6}) {
                Rgb c = At(img, int(s.x) + dx, int(s.y) + dy);
                EXPECT_NEAR(c.r, cases[i].r, 6) << "surface at y " << cases[i].y;
                EXPECT_NEAR(c.b, cases[i].b, 6) << "surface at y " << cases[i].y;
                EXPECT_LE(c.g, 4);
            }
    }
}

// A checkerboard filling the screen, seen through the crack map: where the map lies flat the
// picture is untouched, along its lines the lookup moves and the squares bend.
TEST_F(CameraEffectsGui, CrackBendsThePictureAlongItsLines) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    const float halfW = 5.0f * float(W) / float(H);
    Texture2D checker(W, H);
    checker.filterPoint = true;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            checker.SetPixel(x, y, ((x / 10) + (y / 10)) % 2 ? Color(1, 0.2f, 0.2f, 1) : Color(0.1f, 0.3f, 1, 1));
    checker.Apply();
    Material picture("Unlit/Texture");
    picture.set_mainTexture(&checker);
    Shape(PrimitiveType::Quad, {0, 0, 0}, {2 * halfW, 10.0f, 1.0f}, &picture);
    Frame();
    Bitmap plain = Frame();

    auto* crack = cam->gameObject()->AddComponent<ImageEffect_BrokenScreen>();
    crack->BumpMap = Resources::Load<Texture2D>("Texture/Effect/crack_normal");
    ASSERT_NE(crack->BumpMap, nullptr);
    Frame();
    Bitmap cracked = Frame();

    // The map as the shader reads it: uv times the scales, bottom row first.
    Bitmap map;
    std::string err;
    ASSERT_TRUE(LoadPngFile((Application::assetsPath() + "/Resources/Texture/Effect/crack_normal.png"), map, err)) << err;
    float sx = 1, sy = 1;
    ImageEffect_BrokenScreen::Scales(W, H, sx, sy);
    auto tilt = [&](int x, int y) {
        int tx = std::clamp(int((x + 0.5f) / W * sx * map.width), 0, map.width - 1);
        int ty = std::clamp(int((y + 0.5f) / H * sy * map.height), 0, map.height - 1);
        float most = 0;
        for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i) {
                int u = std::clamp(tx + i, 0, map.width - 1), v = std::clamp(ty + j, 0, map.height - 1);
                const uint8_t* p = &map.pixels[(size_t(v) * map.width + u) * 4];
                most = std::max(most, std::hypot((p[0] - 128) / 127.0f, (p[1] - 128) / 127.0f));
            }
        return most;
    };
    int flat = 0, flatSame = 0, bent = 0, bentChanged = 0;
    for (int y = 4; y < H - 4; y += 3)
        for (int x = 4; x < W - 4; x += 3) {
            Rgb a = At(plain, x, y), b = At(cracked, x, y);
            bool same = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12;
            float t = tilt(x, y);
            if (t < 0.03f) {
                ++flat;
                flatSame += same;
            } else if (t > 0.25f) {
                ++bent;
                bentChanged += !same;
            }
        }
    ASSERT_GT(flat, 1000);
    ASSERT_GT(bent, 300);
    EXPECT_GT(flatSame, flat * 98 / 100) << "the glass between cracks leaves the picture alone";
    EXPECT_GT(bentChanged, bent * 30 / 100) << "along the cracks the squares are moved";
}

}  // namespace
