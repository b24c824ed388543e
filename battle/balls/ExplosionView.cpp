/*
 * Finds the animator in Start, then polls it every frame and destroys its own game object after
 * one pass; without an animator it does nothing.
 */
#include "battle/balls/ExplosionView.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

void ExplosionView::Start() {
    if (engine::Transform* t = transform()->Find("ExpAnimator")) anim = t->gameObject()->GetComponent<engine::Animator>();
}

void ExplosionView::Update() {
    engine::Animator* a = anim.get();
    if (!a) return;
    if (a->GetCurrentAnimatorStateInfo(0).normalizedTime > 1.0f) engine::Destroy(gameObject());
}

VT_REGISTER_COMPONENT(ExplosionView)
