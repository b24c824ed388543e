/*
 * Runs the start-up steps in order, each one doing its work and then scheduling the next through
 * Chain. The order carries the dependencies: the data folder and network time are set before any
 * delayed step runs, and the player record is initialised before the components of the later steps
 * are added. The platform decides whether the chain has a last step or stops.
 */
#include "framework/core/GameControl.h"

#include <algorithm>

#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "debug/DebugPanel.h"
#include "debug/keyCode.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/NetTime.h"
#include "framework/core/SaveGame.h"
#include "framework/host/AndroidCallGame.h"
#include "framework/host/AppMgr.h"
#include "framework/host/HostSettings.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"

VT_REGISTER_COMPONENT(GameControl)

using engine::Application;

// Chain names a step by text, so a new step needs an entry here as well as its method.
std::span<const engine::MethodEntry> GameControl::Methods() const {
    static const engine::MethodEntry table[] = {
        VT_METHOD(GameControl, InitConfig),  VT_METHOD(GameControl, InitModel),
        VT_METHOD(GameControl, InitControl), VT_METHOD(GameControl, InitSaveGame),
        VT_METHOD(GameControl, InitDebug),   VT_METHOD(GameControl, InitPlatformCall),
    };
    return table;
}

void GameControl::Awake() {
    // The flag is static and outlives the component, so a value left by an earlier start must be
    // cleared.
    directorReady_ = false;
    // The developer tools, only when the runner asked for them: the screens' GM panel and the
    // keyboard cheats (before any Start, so the scene's keyCode starts with its keys on).
    if (engine::App::options().devTools) {
        GlobalConfig::IsTest = true;
        keyCode::keysAtStart = true;
        Step("developer tools on");
    }
}

// Advances the due time first and measures the wait from it. If a step due at 10.10 runs at 10.13,
// the next is due at 10.12, so its wait is negative and becomes 0.
void GameControl::Chain(std::string_view method, double delay) {
    due_ += delay;
    double wait = std::max(0.0, due_ - engine::Time::timeAsDouble());
    Invoke(method, float(wait));
}

void GameControl::Step(std::string_view name) {
    engine::Debug::Log("GameControl: " + std::string(name));
}

void GameControl::Start() {
    Step("start-up");
    // Taken before the network request, so the chain's due times count from here.
    due_ = engine::Time::timeAsDouble();
    Application::set_targetFrameRate(60);
    AppMgr::Instance();
    GlobalConfig::FilePath = Application::persistentDataPath();
    // Blocks for at most about a second; "" when there is no answer.
    GlobalConfig::DateTimeStr = NetTime::GetNetTime();
    Chain("InitConfig", CONFIG_DELAY);
    UIMgr::Instance()->Init();
    UIMgr::Instance()->OpenPanel("LoadingPanel", nullptr);
    UIModuleMgr::Instance()->Init();
}

void GameControl::InitConfig() {
    Step("InitConfig");
    ConfigMgr::Instance()->InitConfig();
    Chain("InitModel", STEP_DELAY);
}

void GameControl::InitModel() {
    Step("InitModel");
    BattleModel::Instance()->InitPlayerInfo();
    // The phone vibrates only while the player's switch is on.
    HostSettings::SetShakeOpenSource([] {
        auto& record = BattleModel::Instance()->playerModel;
        return record ? record->shakeOpen : 0;
    });
    UIModuleMgr::Instance()->LoadOtherModel();
    Chain("InitControl", STEP_DELAY);
}

void GameControl::InitControl() {
    Step("InitControl");
    // Both come after InitModel because that step sets up the player record.
    gameObject()->AddComponent<SaveGame>();
    gameObject()->AddComponent<BattleControl>();
    Chain("InitSaveGame", STEP_DELAY);
}

// Adds no component itself: it only chooses the last step. Platforms without a case end the chain
// here.
void GameControl::InitSaveGame() {
    Step("InitSaveGame");
    switch (Application::platform()) {
        case engine::RuntimePlatform::OSXEditor:
        case engine::RuntimePlatform::WindowsEditor:
            Chain("InitDebug", STEP_DELAY);
            break;
        case engine::RuntimePlatform::Android:
            Chain("InitPlatformCall", STEP_DELAY);
            break;
        default:
            break;
    }
}

void GameControl::InitDebug() {
    Step("InitDebug");
    gameObject()->AddComponent<DebugPanel>();
}

void GameControl::InitPlatformCall() {
    Step("InitPlatformCall");
    // The host addresses its callbacks to this object.
    gameObject()->AddComponent<AndroidCallGame>();
}
