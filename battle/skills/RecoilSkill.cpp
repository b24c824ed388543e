/*
 * Flips the speeds of the tagged balls around the object in one pass over the manager's list, then
 * shows a burst there.
 */
#include "battle/skills/RecoilSkill.h"

#include <cmath>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/balls/TagType.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/resources/EffectMgr.h"

VT_REGISTER_COMPONENT(RecoilSkill)

void RecoilSkill::OnSkill() {
    const engine::Vector3 at = transform()->position();
    if (BallMgr* mgr = BallMgr::Instance())
        for (const engine::Ref<BaseBall>& r : mgr->balls) {
            BaseBall* b = r.get();
            if (!b || !b->gameObject()->CompareTag(TagType::ball)) continue;
            // Measured to the ball's centre, so its size does not count; a ball exactly at the
            // radius is still thrown.
            if (engine::Vec3::Distance(b->transform()->position(), at) > recoilRadius) continue;
            b->speedx = -b->speedx;
            // The absolute value makes the result positive either way: -3 and 3 both become 3.6.
            b->speedy = 1.2f * std::fabs(b->speedy);
        }
    if (EffectMgr* effects = EffectMgr::Instance())
        if (engine::GameObject* fx = effects->CreateEffect("MagicSoftExplosionBlue", 0.81f)) {
            fx->transform()->set_position(at);
            fx->transform()->set_localScale(engine::Vector3(2.0f));
        }
}
