/*
 * Gives tests a field where balls of a named kind can be made beside working effects, tanks,
 * bullets and sound. SetUp builds on BallField, hangs the managers on gameMain and gives the
 * battle a fresh player record. Kind makes a ball through mgr, Still pins such a ball in place,
 * and Sounds reads back what the audio backend recorded. The pools are static and outlive a test,
 * so they have to be emptied between tests.
 */
#pragma once
// A ball field with what the kinds reach for: effects, sounds, the object pool of the
// fireballs, a tank table for the colour range, and a record.
#include <memory>
#include <string>

#include "BallFixture.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "framework/core/PlayerModel.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/EffectMgr.h"
#include "merge/CarObjectPool.h"

namespace vt_test {

class KindField : public BallField {
protected:
    void SetUp() override {
        // Must run first: gameMain, used below, comes from the base.
        BallField::SetUp();
        CarObjectPool::pool.Clear();
        EffectMgr::pool.Clear();
        record = std::make_shared<PlayerModel>(PlayerModel::NewRecord());
        BattleModel::Instance()->playerModel = record;
        effects = gameMain->AddComponent<EffectMgr>();
        carPool = gameMain->AddComponent<CarObjectPool>();
        tanks = gameMain->AddComponent<PlayerMgr>();
        bullets = gameMain->AddComponent<BulletMgr>();
        auto* sound = engine::GameObject::Create("AudioMgr");
        sound->AddComponent<engine::AudioListener>();
        sound->AddComponent<engine::AudioSource>();
        sound->AddComponent<AudioMgr>();
        // Dropping earlier events makes Sounds count from the start of this test.
        if (auto* rec = engine::AudioSystem::recording()) rec->ClearEvents();
    }
    void TearDown() override {
        CarObjectPool::pool.Clear();
        EffectMgr::pool.Clear();
        BulletMgr::pool.Clear();
        BallField::TearDown();
    }

    // A ball of any kind that starts bouncing at once (no side entry), at full time factor.
    template <class T = BaseBall>
    T* Kind(std::string_view kind, engine::Vector3 pos, int blood = 10, float vx = 0.0f, float vy = 0.0f,
            int level = 1) {
        BallData d;
        d.speedx = vx;
        d.speedy = vy;
        d.movingCenter = false;
        BaseBall* b = mgr->CreateBall(kind, pos, level, blood, &d);
        if (!b) return nullptr;
        b->slow = 1.0f;
        // The result is also null when the created ball is not a T; that ball is not removed here.
        return dynamic_cast<T*>(b);
    }
    // The same, held in place.
    template <class T = BaseBall>
    T* Still(std::string_view kind, engine::Vector3 pos, int blood = 10, int level = 1) {
        T* b = Kind<T>(kind, pos, blood, 0.0f, 0.0f, level);
        if (b) b->canMove = false;
        return b;
    }

    // Counts one-shot plays whose clip name matches exactly; without a recording backend the
    // result is 0.
    int Sounds(const std::string& name) const {
        int n = 0;
        if (auto* rec = engine::AudioSystem::recording())
            for (auto& e : rec->events())
                if (e.kind == engine::RecordingAudioBackend::Kind::OneShot && e.clip == name) ++n;
        return n;
    }

    std::shared_ptr<PlayerModel> record;
    EffectMgr* effects = nullptr;
    CarObjectPool* carPool = nullptr;
    PlayerMgr* tanks = nullptr;
    BulletMgr* bullets = nullptr;
};

}  // namespace vt_test
