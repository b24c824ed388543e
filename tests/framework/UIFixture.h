#pragma once
// Screens under test: the framework fixture plus the start scene's canvas "UILayer" (a camera
// canvas with the 750x1334 scaler), a fresh panel table, scripted presses, and helpers to
// build widget trees from JSON.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FrameworkFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"

namespace vt_test {

class UITest : public FrameworkTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        FrameworkTest::SetUp();
        engine::Screen::SetResolution(540, 960);
        engine::Input::Reset();
        engine::EventSystem::current()->Reset();
    }
    void TearDown() override {
        for (engine::GameObject* p : protos_) delete p;
        protos_.clear();
        FrameworkTest::TearDown();
        engine::Input::Reset();
        engine::EventSystem::current()->Reset();
    }

    // The canvas as the start scene has it, and the panel table read.
    engine::Canvas* MakeUILayer() {
        engine::GameObject* go = Spawn(R"({ "name": "UILayer", "layer": 5, "rect": {},
            "components": [ { "type": "Canvas", "renderMode": 1, "worldCamera": "Camera", "planeDistance": 100 },
                            { "type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [750, 1334] } ],
            "children": [ { "name": "Camera", "layer": 5, "position": [0, 0, -100],
                "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5, "depth": 1,
                                  "clearFlags": 3, "cullingMask": 32 } ] } ] })");
        go->set_name("UILayer");
        canvas = go->GetComponent<engine::Canvas>();
        engine::Canvas::ForceUpdateCanvases();
        UIMgr::Instance()->Init();
        return canvas;
    }

    // A live copy of a template written as JSON, under `parent` (a root when null).
    engine::GameObject* Spawn(const std::string& json, engine::Transform* parent = nullptr) {
        engine::GameObject* proto = engine::BuildFromJson(nlohmann::json::parse(json), true, "test");
        EXPECT_NE(proto, nullptr) << json;
        if (!proto) return nullptr;
        protos_.push_back(proto);
        engine::GameObject* go = engine::Instantiate(proto, parent, false);
        go->set_name(proto->name());
        return go;
    }

    engine::Vector2 ScreenPoint(engine::RectTransform* rt, engine::Vector2 local = {0, 0}) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Vector3 w = rt->TransformPoint(engine::Vector3(local, 0.0f));
        return engine::Vector2(canvas->WorldToScreen(w));
    }

    void Step(int frames = 1) { engine::App::StepFrames(frames, kDt); }
    void StepSeconds(double s) { engine::App::StepSeconds(s, kDt); }
    void Tap(engine::Vector2 p) {
        engine::Input::FeedMousePosition(p);
        engine::Input::FeedMouseButton(0, true);
        Step();
        engine::Input::FeedMouseButton(0, false);
        Step();
    }

    engine::Canvas* canvas = nullptr;

private:
    std::vector<engine::GameObject*> protos_;
};

}  // namespace vt_test
