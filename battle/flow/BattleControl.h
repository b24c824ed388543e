#pragma once
// The battle director: fixes the camera and the playfield bounds, warms the boss template up,
// starts, clears and resets stages on the bus, drives the waves every frame while a battle is
// playing, and decides win and loss.
#include <functional>
#include <vector>

#include "battle/flow/BattleModel.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

class EventArg;

class BattleControl : public engine::MonoBehaviour {
    VT_COMPONENT(BattleControl)
public:
    engine::GameObject* bossTemplate = nullptr;  // held by the resources for the process
    engine::Ref<engine::GameObject> boss;         // the warm-up copy
    bool firstBall = false;
    // Helper tanks the boss bombs walk; nothing adds to it.
    static inline std::vector<engine::Ref<engine::GameObject>> Separations;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Waits `seconds` of game time, then calls the action once, on whichever component runs it.
    static engine::Coroutine TimeDelay(std::function<void()> action, float seconds);
    // The same, run by the director.
    void PlayTimeDelay(std::function<void()> action, float seconds);

    // The one way the battle state changes: the bosses, revive, pause and the guide go through it.
    static void SetGameState(BattleModel::GAME_STATE state) { BattleModel::Instance()->gameState_ = state; }

    void Win();
    void Lose();
    void PickingUpGold();
    // The boss's first-meeting time stop: PAUSE now, PLAYING `seconds` later. A stage start
    // or "clear_chapter" cancels it.
    void TimeStop(float seconds);
    void EndTimeStop();
    // A "Win" raised outside PLAYING waits for the first PLAYING frame.
    bool WinPending() const { return winPending_; }

    std::span<const engine::MethodEntry> Methods() const override;

    // Places the main camera and takes the playfield's side bounds and top from its view at
    // the depth of the field.
    static void FixCamera();

private:
    bool GuideFinished() const;
    void NoteGuideEntered();
    void LoginGame();
    void ClearChapter(const EventArg&);
    void StartChapter(const EventArg&);
    void UpdateCar(const EventArg&);
    void WaitRest(const EventArg&);
    void BallHitWall(const EventArg&);
    void BallHitGround(const EventArg&);
    void OnLose(const EventArg&);
    void GameWin(const EventArg&);
    void HitEffect(const EventArg& arg, const engine::Vector3& euler);

    bool winPending_ = false;
};
