/*
 * Polls the keyboard while the keys are on and turns each key that went down into one call of
 * OnKey. That call draws new random values first, then tries the key as a ball kind through
 * KindOf, and only if there is none goes on to the other actions. The drawn values and the
 * counters are kept in fields, so they remain readable between presses.
 */
#include "debug/keyCode.h"

#include <string_view>

#include "battle/balls/BallMgr.h"
#include "battle/flow/RenderControl.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticResets.h"
#include "engine/physics/BoxCollider.h"
#include "framework/core/Util.h"
#include "framework/resources/EffectMgr.h"

using engine::KeyCode;

engine::Ref<keyCode> keyCode::instance;

VT_REGISTER_COMPONENT(keyCode)

namespace {
void ResetKeys() { keyCode::keysAtStart = false; }

// The ball kind each spawning key gives; empty for other keys.
std::string_view KindOf(KeyCode key) {
    switch (key) {
        case KeyCode::Alpha0: return "ShieldBall";
        case KeyCode::Alpha1: return "NormalBall";
        case KeyCode::Alpha2: return "DropDownBall";
        case KeyCode::Alpha3: return "HighSpeedBall";
        case KeyCode::Alpha4: return "ExplodeBall";
        case KeyCode::Alpha5: return "RepulsionBall";
        case KeyCode::Alpha6: return "LightningBall";
        case KeyCode::Alpha7: return "FrozenBall";
        case KeyCode::Alpha8: return "TransferBall";
        case KeyCode::Alpha9: return "GravityBall";
        case KeyCode::E: return "MucusBall";
        case KeyCode::Q: return "TreatmentBall";
        case KeyCode::W: return "ChangeBall";
        default: return {};
    }
}
}  // namespace
VT_STATIC_RESET(ResetKeys);

void keyCode::Fields(engine::FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("haskey", haskey);
}

void keyCode::Start() {
    // The component that started last is the one found through instance.
    instance = this;
    currentKey = KeyCode::Space;
    // Only ever switches the keys on: a haskey already set through Fields stays set when
    // keysAtStart is false.
    if (keysAtStart) haskey = true;
}

void keyCode::Update() {
    // On a frame without a new press this skips the scan over the key codes.
    if (!haskey || !engine::Input::anyKeyDown()) return;
    // The keyboard's codes only: the mouse buttons share the table but are no key events.
    for (int k = 1; k < int(KeyCode::Mouse0); ++k)
        if (engine::Input::GetKeyDown(KeyCode(k))) OnKey(KeyCode(k));
}

void keyCode::OnKey(KeyCode key) {
    // Drawn before the key is examined, so even a key without an action replaces blood and level.
    blood = Util::Random(50, 200);
    level = Util::Random(1, 5);
    if (std::string_view kind = KindOf(key); !kind.empty()) {
        // Counts a ball that halves at each level down to 1: level 3 gives 1 + 2 + 4 = 7, and
        // levels 1 to 4 give 1, 3, 7 and 15. The count grows even if there is no ball manager to
        // spawn the ball.
        allCount += (1 << level) - 1;
        if (BallMgr* balls = BallMgr::Instance()) balls->CreateBall(kind, engine::Vector3(0.0f, 6.0f, 0.0f), level, blood);
        return;
    }
    switch (key) {
        case KeyCode::Space:
            if (BasePlayer* tank = PlayerMgr::Player())
                for (engine::BoxCollider* box : tank->gameObject()->GetComponentsInChildren<engine::BoxCollider>(true))
                    box->set_enabled(false);
            // Outside the test for a tank, so the counters restart without one too.
            allCount = 0;
            killCount = 0;
            break;
        case KeyCode::A: BuffMgr::AddBuff("FireIncreaseBuff"); break;
        case KeyCode::D: BuffMgr::AddBuff("ShieldBuff"); break;
        case KeyCode::F: BuffMgr::AddBuff("SeperateBuff"); break;
        case KeyCode::S: BuffMgr::AddBuff("FrozenBuff"); break;
        case KeyCode::Z:
        case KeyCode::X:
        case KeyCode::C:
        case KeyCode::V:
            // Four keys share this call. The chain of conditions names three of them, which leaves
            // 16 for V.
            if (RenderControl* r = RenderControl::Instance())
                r->InitRender(key == KeyCode::Z ? 1 : key == KeyCode::X ? 6 : key == KeyCode::C ? 11 : 16);
            break;
        case KeyCode::L:
            // Uses the level drawn by this same press, so the size is 1 to 4.
            if (EffectMgr* e = EffectMgr::Instance()) e->CreateExplosion(transform()->position(), level);
            break;
        case KeyCode::P:
            if (BallMgr* balls = BallMgr::Instance()) balls->Clear();
            break;
        default: break;
    }
}
