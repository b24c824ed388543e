/*
 * Runs a gift box as a chain of tween sequences: each wobble plays the clip and schedules the
 * next, until Open ends the chain, announces the slot by event and sends the object back to the
 * pool. isStart guards the chain, so a box opens once per Init.
 */
#include "merge/Box.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/StaticResets.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/Util.h"
#include "merge/CarObjectPool.h"
#include "merge/GroupMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(Box)
VT_STATIC_RESET([] { Box::drawPause = nullptr; });

void Box::Init(int index) {
    MyIndex = index;
    ani = GetComponent<Animation>();
    // A box used before starts over: one wobble chain only.
    act.Kill();
    boxCount = 0;
    isStart = true;
    Wobble();
}

void Box::Wobble() {
    if (!isStart) return;
    if (Animation* a = ani.get()) a->Play("Take 001");
    ++boxCount;
    const float pause = drawPause ? drawPause(1.5f, 2.5f) : Random::Range(1.5f, 2.5f);
    act = Tweens::NewSequence();
    act.AppendInterval(pause).AppendCallback([this] { Wobble(); }).SetTarget(transform());
    // The next wobble is already scheduled here, so Open can kill it through act; opening first
    // would leave a live sequence behind.
    if (boxCount >= 5) {
        boxCount = 0;
        GroupMgr* g = GroupMgr::instance.get();
        if (g && !g->isPlay) Open();
    }
}

void Box::OnMouseDown() {
    if (Util::IsPointerOverUI()) return;
    boxCount = 0;
    Open();
}

void Box::Open() {
    if (!isStart) return;
    isStart = false;
    act.Kill();
    EventMgr::DispachEvent(EventName::GROUP_SHOW_BOX, MyIndex);
    if (CarObjectPool* pool = CarObjectPool::Instance()) pool->Return(gameObject());
}
