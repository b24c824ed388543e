#pragma once
// Timed slow-downs of single balls (given by the frozen kind). While a ball has any, its
// speed factor is their product; when the last runs out it is back to 1.
#include <utility>
#include <vector>

#include "engine/core/MonoBehaviour.h"

class BallBuffMgr : public engine::MonoBehaviour {
    VT_COMPONENT(BallBuffMgr)
public:
    struct IceDebuff {
        float value;  // speed factor
        float time;   // seconds left
    };
    using Entry = std::pair<engine::Ref<engine::GameObject>, std::vector<IceDebuff>>;

    static engine::Ref<BallBuffMgr> instance;

    // The scene's one manager; null while there is none.

    static BallBuffMgr* Instance() { return instance.get(); }
    // Per ball, in the order balls were first slowed.
    static std::vector<Entry> iceDebuffDic;

    bool isIceDebuff = false;  // some ball is slowed

    static void AddIceDebuff(engine::GameObject* ball, float value, float time);
    // The ball left play: its slow-downs go with it, so its next spawn runs at full speed.
    static void RemoveBall(engine::GameObject* ball);
    // One frame of the timers.
    void Tick(float deltaTime);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};
