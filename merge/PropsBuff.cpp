/*
 * Moves one object between a far parking spot and a looping drift across the board. Update runs a
 * single clock for both phases, and Appear and Disappear each restart it as they switch. A tap
 * that counts ends the drift early and opens the popup.
 */
#include "merge/PropsBuff.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/core/Util.h"
#include "framework/ui/UIMgr.h"
#include "merge/GroupMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(PropsBuff)

void PropsBuff::Fields(FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("appearTime", appearTime);
    v.Field("disappearTime", disappearTime);
}

void PropsBuff::Start() {
    transform()->set_localPosition(PARKED);
}

void PropsBuff::Update() {
    if (GroupMgr* g = GroupMgr::Instance(); g && (g->isWelfare || g->isWelfareDialog)) return;
    time += Time::deltaTime();
    if (!isAppear && time > appearTime) Appear();
    else if (isAppear && time > disappearTime) Disappear();
}

void PropsBuff::Appear() {
    isAppear = true;
    time = 0.0f;
    Transform* t = transform();
    // An endless tween from an earlier appearance would fight the new position, so it is killed
    // first.
    Tweens::Kill(t);
    t->set_localPosition(Vector3(-6.0f, 0.16f, -10.0f));
    // Each crossing takes 5 seconds, so the default 20 seconds make two round trips.
    Tweens::LocalMove(t, Vector3(7.0f, 0.16f, -10.0f), 5.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

void PropsBuff::Disappear() {
    isAppear = false;
    time = 0.0f;
    Transform* t = transform();
    Tweens::Kill(t);
    t->set_localPosition(PARKED);
}

void PropsBuff::OnMouseUpAsButton() {
    OnTap(Util::IsPointerOverUI());
}

void PropsBuff::OnTap(bool pointerOverUI) {
    auto record = SaveGame::GetPlayerModel();
    if (!record || !record->isCommonGuide || pointerOverUI) return;
    // Parking first also restarts the clock, so the next appearance waits the full appearTime.
    Disappear();
    UIMgr::Instance()->OpenPanel("WelfarePanel");
}
