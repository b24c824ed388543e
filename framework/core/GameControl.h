#pragma once
// The start scene's entry component: brings the game up in a fixed chain of steps, each one
// scheduling the next as a delayed call by name on game time:
//   first frame   frame rate, host bridge, data folder, network time, panel table,
//                 loading panel, UI modules; InitConfig 0.1 s later
//   InitConfig    configuration lists                      (+0.10 s)
//   InitModel     player record, modules read it           (+0.12 s)
//   InitControl   adds SaveGame, then BattleControl        (+0.14 s)
//   InitSaveGame  platform branch: 0/7 InitDebug, 11 InitPlatformCall, else the end (+0.16 s)
//   InitDebug / InitPlatformCall  adds DebugPanel / AndroidCallGame here     (+0.18 s)
// The offsets hold on any frame rate: each delay counts from when the previous step was
// due, so frame rounding does not pile up along the chain (long frames only make steps
// run one per frame until the chain has caught up).
//
// Hand-over readiness. The loading panel must not leave for the menu or the first battle
// before the battle director listens for "start_chapter" and "update_car"; when that
// happens depends on frame times, so it is signalled rather than timed:
//   - BattleControl calls GameControl::SetDirectorReady() right after registering both;
//   - the loading panel waits for GameControl::IsDirectorReady() (for instance
//     `co_await engine::WaitUntil(&GameControl::IsDirectorReady)`) besides its own 1 s.
// The flag is cleared when a GameControl wakes up, i.e. at every start of the chain.
#include <span>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

class GameControl : public engine::MonoBehaviour {
    VT_COMPONENT(GameControl)
public:
    void Awake() override;
    void Start() override;

    void InitConfig();
    void InitModel();
    void InitControl();
    void InitSaveGame();
    void InitDebug();
    void InitPlatformCall();

    std::span<const engine::MethodEntry> Methods() const override;

    static bool IsDirectorReady() { return directorReady_; }
    static void SetDirectorReady() { directorReady_ = true; }

    // The steps' offsets from the first frame, in seconds of game time.
    static constexpr double CONFIG_DELAY = 0.1;
    static constexpr double STEP_DELAY = 0.02;

private:
    // Schedules `method` `delay` seconds after the running step was due.
    void Chain(std::string_view method, double delay);
    void Step(std::string_view name);

    double due_ = 0.0;  // when the step that runs next is (or was) due
    static inline bool directorReady_ = false;
};
