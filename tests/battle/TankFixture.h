/*
 * Gives battle tests a world in which the tank can be driven and watched without loading a scene.
 * SetUp builds the camera first, derives the field's left and right edges from it, sets the game
 * to PLAYING and then adds the sound and manager objects. A test calls MakeTank(), feeds in
 * pointer positions from Screen(), moves time on with StepSeconds(), and reads BodyX(), Sounds()
 * or the event counters. The edges are static values that outlive the test, so TearDown puts the
 * earlier ones back.
 */
#pragma once
// A battle field with the real tank and bullet templates: the camera of the battle, the
// managers the tank talks to, a player record, and helpers that turn world x into the
// pointer's screen position.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "framework/resources/AudioMgr.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/Player101.h"
#include "battle/tank/PlayerMgr.h"
#include "battle/skills/SkillMgr.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "support/TestWorld.h"

namespace vt_test {

class TankTest : public WorldTest {
protected:
    using GAME_STATE = BattleModel::GAME_STATE;

    void SetUp() override {
        WorldTest::SetUp();
        // Templates and textures loaded by an earlier test are dropped, so each test starts from
        // its own loads.
        engine::Resources::ClearCache();
        BuffMgr::RemoveAllBuff(true);
        model = BattleModel::Instance();
        savedLeft = BattleModel::SCREEN_LEFT;
        savedRight = BattleModel::SCREEN_RIGHT;
        record = std::make_shared<PlayerModel>();
        // The model and the fixture share one record, so a level changed through `record` is what
        // the battle code sees.
        model->playerModel = record;

        auto* camObj = engine::GameObject::Create("Main Camera");
        camObj->set_tag("MainCamera");
        camObj->transform()->set_position(engine::Vector3(0.0f, 5.0f, -15.0f));
        camera = camObj->AddComponent<engine::Camera>();
        camera->fieldOfView = 60.0f;
        model->MainCamera = camera;
        // The field's edges as the director takes them from this camera.
        BattleModel::SCREEN_LEFT = camera->ViewportToWorldPoint(engine::Vector3(0, 0, 15)).x;
        // The camera stands at z = -15, so a depth of 15 gives the edge on the plane z = 0, the
        // same plane Screen() projects from.
        BattleModel::SCREEN_RIGHT = camera->ViewportToWorldPoint(engine::Vector3(1, 0, 15)).x;
        BattleControl::SetGameState(GAME_STATE::PLAYING);
        model->MouseUping = false;

        engine::GameObject::Create("GameMain");
        auto* sound = engine::GameObject::Create("AudioMgr");
        sound->AddComponent<engine::AudioListener>();
        sound->AddComponent<engine::AudioSource>();
        sound->AddComponent<AudioMgr>();
        // Sounds() counts from this point. The recorder is null when another audio backend is in
        // use.
        if (auto* rec = engine::AudioSystem::recording()) rec->ClearEvents();
        auto* managers = engine::GameObject::Create("BattleManagers");
        bullets = managers->AddComponent<BulletMgr>();
        skills = managers->AddComponent<SkillMgr>();
        tanks = managers->AddComponent<PlayerMgr>();
        buffMgr = managers->AddComponent<BuffMgr>();

        EventMgr::AddEventListener(EventName::FIRE, this, [this](const EventArg&) { ++fires; });
        EventMgr::AddEventListener(EventName::LOSE, this, [this](const EventArg&) { ++losses; });
    }
    void TearDown() override {
        // A script still playing would otherwise keep feeding the pointer into the next test.
        engine::ScriptedInput::Clear();
        BuffMgr::RemoveAllBuff(true);
        WorldTest::TearDown();  // a fresh battle model too: `model` is stale from here
        model = nullptr;
        BattleModel::SCREEN_LEFT = savedLeft;
        BattleModel::SCREEN_RIGHT = savedRight;
    }

    // Call this before BodyX(), which reads `tank` unchecked. Returns null if no tank object could
    // be created, and then leaves `tank` as it was.
    Player101* MakeTank() {
        engine::GameObject* o = PlayerMgr::CreatePlayer();
        if (!o) return nullptr;
        tank = o->GetComponent<Player101>();
        return tank;
    }
    void StepSeconds(double s, double dt = 1.0 / 60.0) { engine::App::StepSeconds(s, dt); }
    // One-shot sounds of that name played so far.
    int Sounds(const std::string& name) const {
        // The result is also 0 when there is no recording backend.
        int n = 0;
        if (auto* rec = engine::AudioSystem::recording())
            for (auto& e : rec->events())
                if (e.kind == engine::RecordingAudioBackend::Kind::OneShot && e.clip == name) ++n;
        return n;
    }
    // Measures the caterpillar child rather than the tank's root object.
    float BodyX() const { return tank->caterpillar->transform()->position().x; }
    // The pointer's screen position over world x (and world y, on the field plane).
    engine::Vector2 Screen(float worldX, float worldY = 2.0f) const {
        // The camera is at x = 0, so world x 0 comes out on the middle column of the screen.
        engine::Vector3 s = camera->WorldToScreenPoint(engine::Vector3(worldX, worldY, 0.0f));
        return engine::Vector2(s.x, s.y);
    }

    BattleModel* model = nullptr;
    std::shared_ptr<PlayerModel> record;
    engine::Camera* camera = nullptr;
    BulletMgr* bullets = nullptr;
    SkillMgr* skills = nullptr;
    PlayerMgr* tanks = nullptr;
    BuffMgr* buffMgr = nullptr;
    Player101* tank = nullptr;
    int fires = 0, losses = 0;
    float savedLeft = 0, savedRight = 0;
};

}  // namespace vt_test
