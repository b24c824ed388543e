#pragma once
// Shared set-up of the widget tests: a headless world at a given screen size, an overlay or
// camera canvas, and scripted presses.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

class UITest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        AppOptions o;
        o.headless = true;
        App::Boot(o);
        Screen::SetResolution(540, 960);
        Input::Reset();
        EventSystem::current()->Reset();
    }
    void TearDown() override {
        App::ResetWorld();
        Input::Reset();
        EventSystem::current()->Reset();
    }

    // An overlay canvas with the game's scaler (750x1334, matched on width).
    Canvas* MakeCanvas(const char* name = "UILayer") {
        GameObject* go = RectTransform::CreateUIObject(name);
        canvasGo = go;
        Canvas* c = go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>();
        Canvas::ForceUpdateCanvases();
        return c;
    }
    // A child with a rect transform under `parent`, placed by anchored position and size.
    static RectTransform* Child(Transform* parent, const char* name, Vector2 pos = {0, 0}, Vector2 size = {100, 100}) {
        GameObject* go = RectTransform::CreateUIObject(name, parent);
        auto* rt = RectTransform::Of(go);
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(pos);
        return rt;
    }
    static Image* Img(Transform* parent, const char* name, Vector2 pos = {0, 0}, Vector2 size = {100, 100}) {
        return Child(parent, name, pos, size)->gameObject()->AddComponent<Image>();
    }

    // Screen position of a rectangle's centre.
    static Vector2 ScreenCenter(RectTransform* rt, Canvas* c) {
        std::array<Vector3, 4> w;
        rt->GetWorldCorners(w);
        Vector3 mid = (w[0] + w[2]) * 0.5f;
        return Vector2(c->WorldToScreen(mid));
    }

    void Step(int n = 1) { App::StepFrames(n, kDt); }
    void Press(Vector2 p) {
        Input::FeedMousePosition(p);
        Input::FeedMouseButton(0, true);
        Step();
    }
    void MoveTo(Vector2 p) {
        Input::FeedMousePosition(p);
        Step();
    }
    void Release() {
        Input::FeedMouseButton(0, false);
        Step();
    }
    void Tap(Vector2 p) {
        Press(p);
        Release();
    }

    static std::unique_ptr<Texture2D> MakeTexture(int w, int h, const char* name) {
        auto t = std::make_unique<Texture2D>(w, h);
        t->name = name;
        return t;
    }

    GameObject* canvasGo = nullptr;
};

}  // namespace uitest
