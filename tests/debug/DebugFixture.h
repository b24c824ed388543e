#pragma once
// The developer tools under test: the buff field (the real tank, balls, buffs and tables) with
// the canvas "UILayer", the panel table, the effects and the render hook, and the upgrade
// module replaced by a recorder of the levels it is given.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BuffFixture.h"
#include "battle/flow/RenderControl.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/resources/EffectMgr.h"
#include "framework/ui/AttributeLevels.h"
#include "framework/ui/Tip.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleBase.h"
#include "framework/ui/UIModuleMgr.h"

namespace vt_test {

// Stands in for the upgrades module: records each level it is given.
struct UpgradeRecorder : UIModuleBase, AttributeLevels {
    std::vector<std::pair<int, int>> calls;
    void SetAttributeLevel(int index, int value) override { calls.emplace_back(index, value); }
};

class DebugField : public BuffField {
protected:
    void SetUp() override {
        BuffField::SetUp();
        engine::Screen::SetResolution(540, 960);
        engine::Input::Reset();
        engine::EventSystem::current()->Reset();
        proto_ = engine::BuildFromJson(nlohmann::json::parse(R"({ "name": "UILayer", "layer": 5, "rect": {},
            "components": [ { "type": "Canvas", "renderMode": 1, "worldCamera": "Camera", "planeDistance": 100 },
                            { "type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [750, 1334] } ],
            "children": [ { "name": "Camera", "layer": 5, "position": [0, 0, -100],
                "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5, "depth": 1,
                                  "clearFlags": 3, "cullingMask": 32 } ] } ] })"),
                                       true, "test");
        engine::Instantiate(proto_)->set_name("UILayer");
        engine::Canvas::ForceUpdateCanvases();
        UIMgr::Instance()->Init();
        auto* scene = engine::GameObject::Find("BattleManagers");
        effects = scene->AddComponent<EffectMgr>();
        render = scene->AddComponent<RenderControl>();
        auto recorder = std::make_unique<UpgradeRecorder>();
        upgrades = recorder.get();
        UIModuleMgr::Instance()->Register("UpgradeNodeModule", std::move(recorder));
        for (std::string_view e : {EventName::SAVE_GAME, EventName::UPDATE_HOME_VALUE, EventName::UPDATE_CAR})
            EventMgr::AddEventListener(e, this, [this, e](const EventArg&) { raised.emplace_back(e); });
    }
    void TearDown() override {
        BuffField::TearDown();
        delete proto_;
        engine::Input::Reset();
        engine::EventSystem::current()->Reset();
    }
    template <class T>
    T* OpenPanel(const char* name) {
        UIMgr::Instance()->OpenPanel(name);
        engine::Transform* t = UIMgr::Instance()->CanvasTransform()->Find(name);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    // The texts of the floating tips shown under `root`.
    static std::vector<std::string> Tips(engine::Transform* root) {
        std::vector<std::string> out;
        for (Tip* t : root->gameObject()->GetComponentsInChildren<Tip>())
            if (t->text) out.push_back(t->text->text());
        return out;
    }
    // Live balls by kind name.
    std::vector<BaseBall*> LiveBalls() const {
        std::vector<BaseBall*> out;
        for (auto& b : balls->balls)
            if (b) out.push_back(b.get());
        return out;
    }

    engine::GameObject* proto_ = nullptr;
    EffectMgr* effects = nullptr;
    RenderControl* render = nullptr;
    UpgradeRecorder* upgrades = nullptr;
    std::vector<std::string> raised;  // the three record events, in order
};

}  // namespace vt_test
