/*
 * Handles state switching and a shielded entrance for the boss. MoveToCenter blocks state updates,
 * puts up the shield, moves the boss to its height and holds it there, then removes the shield and
 * lets updates run again without choosing a new state itself.
 */
#include "bosses/ElementalBoss.h"

#include "battle/tank/ShieldView.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/tween/Tween.h"
#include "framework/resources/ResourceMgr.h"

VT_REGISTER_COMPONENT(ElementalBoss)

using engine::GameObject;
using engine::Ref;
namespace Tweens = engine::Tweens;

void ElementalBoss::Fields(engine::FieldVisitor& v) {
    BaseBoss::Fields(v);
    v.Field("shieldTemplate", shieldTemplatePath);
}

void ElementalBoss::BossChangeState(State* newState) {
    if (!newState) return;
    _bossPreviousState = _bossState;
    if (_bossState) _bossState->Exit(*this);
    _bossState = newState;
    _bossState->Enter(*this);
}

void ElementalBoss::MoveToCenter() {
    canStateUpdate = false;
    // Loaded on first use and then kept. With an empty path the entrance runs the same way, only
    // without a shield.
    if (!_shieldTemplate && !shieldTemplatePath.empty())
        _shieldTemplate = ResourceMgr::Load<GameObject>(shieldTemplatePath);
    if (_shieldTemplate) {
        GameObject* s = engine::Instantiate(_shieldTemplate, transform());
        s->transform()->set_localScale(engine::Vector3(2.0f));
        if (auto* view = s->GetComponent<ShieldView>()) view->shieldType = ShieldView::ShieldType::BOSS_SHIELD;
        _shield = s;
    }
    Ref<ElementalBoss> self(this);
    Tweens::MoveY(transform(), 9.0f, 1.2f).SetEase(engine::Ease::OutSine).OnComplete([self] {
        // This move has the height already reached as its target, so it serves as a 1.5 s hold.
        // Shield and pause last 1.2 + 1.5 = 2.7 s.
        if (ElementalBoss* b = self.get())
            Tweens::MoveY(b->transform(), 9.0f, 1.5f).SetEase(engine::Ease::InOutCubic).OnComplete([self] {
                if (ElementalBoss* b2 = self.get()) {
                    b2->canStateUpdate = true;
                    if (GameObject* s = b2->_shield.get()) engine::Destroy(s);
                    b2->_shield.reset();
                }
            });
    });
}
