/*
 * Lays a second, user interface scene over the battle one and points the shared managers at it for
 * the length of one test. SetUp resets input and events, registers the record, builds the canvas
 * and only then calls UIMgr's Init. Tests open panels through OpenPanel and turn widget positions
 * into touch points with ScreenOf. The managers outlive a test, so TearDown clears the record
 * first and resets them last.
 */
#pragma once
// Popups and overlays under test: the battle field with the real tank (TankTest), plus the
// start scene's canvas "UILayer" with its camera and the panel table, and a player record
// both the battle and the saves see.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/TankFixture.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/NetTime.h"
#include "framework/core/SaveGame.h"
#include "framework/host/AppCallUm.h"
#include "framework/host/AppMgr.h"
#include "framework/ui/UIMgr.h"

namespace vt_test {

class ScreensTest : public TankTest {
protected:
    void SetUp() override {
        TankTest::SetUp();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        engine::Screen::SetResolution(540, 960);
        engine::Input::Reset();
        engine::EventSystem::current()->Reset();
        SaveGame::SetPlayerModel(record);
        // The camera's cullingMask 32 is bit 5 alone, which matches layer 5 on both objects. It
        // stands at z -100 and the plane distance is 100, so the canvas lands at z 0.
        proto_ = engine::BuildFromJson(nlohmann::json::parse(R"({ "name": "UILayer", "layer": 5, "rect": {},
            "components": [ { "type": "Canvas", "renderMode": 1, "worldCamera": "Camera", "planeDistance": 100 },
                            { "type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [750, 1334] } ],
            "children": [ { "name": "Camera", "layer": 5, "position": [0, 0, -100],
                "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5, "depth": 1,
                                  "clearFlags": 3, "cullingMask": 32 } ] } ] })"),
                                       true, "test");
        engine::GameObject* ui = engine::Instantiate(proto_);
        ui->set_name("UILayer");
        canvas = ui->GetComponent<engine::Canvas>();
        engine::Canvas::ForceUpdateCanvases();
        UIMgr::Instance()->Init();
    }
    void TearDown() override {
        SaveGame::SetPlayerModel(nullptr);
        TankTest::TearDown();
        // The template belongs to this fixture and is freed by hand; the canvas in use is a copy
        // made from it.
        delete proto_;
        engine::Input::Reset();
        engine::EventSystem::current()->Reset();
        AppMgr::ResetForTests();
        AppCallUm::ResetForTests();
    }
    // The screen point where a widget's pivot is drawn.
    engine::Vector2 ScreenOf(engine::Transform* t) const {
        engine::Canvas::ForceUpdateCanvases();
        return engine::Vector2(canvas->WorldToScreen(t->position()));
    }
    template <class T>
    T* OpenPanel(const char* name) {
        UIMgr::Instance()->OpenPanel(name);
        // Gives null when no child of that name is under the canvas, so a test can assert on the
        // result.
        engine::Transform* t = UIMgr::Instance()->CanvasTransform()->Find(name);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }

    engine::Canvas* canvas = nullptr;
    engine::GameObject* proto_ = nullptr;
};

}  // namespace vt_test
