/*
 * Runs a guide that shows one step node at a time and lays it over its matching point in the board
 * scene. Start caches the nodes and anchors, subscribes to GROUP_GUIDE and shows step 1; after
 * that OnGuide or a right mouse press picks the step, and both go through ShowStep. CanvasPoint
 * turns an anchor's world position into canvas coordinates for the node. The hand's rest position
 * per step is kept across showings because its tween keeps moving it.
 */
#include "screens/board/GroupGuidePanel.h"

#include "battle/flow/BattleModel.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UITweens.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

using namespace engine;

VT_REGISTER_COMPONENT(GroupGuidePanel)

namespace {

Ref<RectTransform> RectOf(Transform* root, const char* path) {
    Transform* t = root->Find(path);
    return t ? Ref<RectTransform>(RectTransform::Of(t->gameObject())) : Ref<RectTransform>();
}
Ref<GameObject> Obj(Transform* root, const char* path) {
    Transform* t = root->Find(path);
    return t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
}
Camera* MainCamera() {
    if (Camera* c = BattleModel::Instance()->MainCamera.get()) return c;
    return Camera::main();
}

}  // namespace

void GroupGuidePanel::Start() {
    if (GameObject* ui = GameObject::Find("UILayer")) mCanvas = ui->GetComponent<Canvas>();
    // The anchors are bare points of the board scene, inactive there: looked up under the scene.
    if (GameObject* scene = GameObject::Find("GroupScene")) {
        Transform* st = scene->transform();
        step1 = Obj(st, "step1");
        step2 = Obj(st, "step2");
        step3 = Obj(st, "step3");
    }
    Transform* t = transform();
    mask_step1 = RectOf(t, "add");
    mask_step2 = RectOf(t, "drag");
    mask_step3 = RectOf(t, "play");
    mask1 = RectOf(t, "add/add_mask");
    mask2 = RectOf(t, "drag/drag_mask");
    mask3 = RectOf(t, "play/play_mask");
    myGuide = GetComponent<GuideMask>();
    EventMgr::AddEventListener(EventName::GROUP_GUIDE, this, [this](const EventArg& a) { OnGuide(a); }, 1);
    ShowStep(1);
}

void GroupGuidePanel::OnDestroy() { EventMgr::RemoveDialogAllEvent(this); }

void GroupGuidePanel::OnGuide(const EventArg& a) {
    const int n = a.AsInt();
    if (n >= 1 && n <= 3) ShowStep(n);
    else if (n == 4) gameObject()->SetActive(false);
}

// World point to screen pixels, then to local coordinates of the canvas rectangle. Returns false
// without a camera or canvas, so a caller may use out only on true.
bool GroupGuidePanel::CanvasPoint(const Vector3& world, Vector2& out) const {
    Camera* cam = MainCamera();
    Canvas* c = mCanvas.get();
    if (!cam || !c) return false;
    Vector3 s = cam->WorldToScreenPoint(world);
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform::Of(c->gameObject()),
                                                                   Vector2(s.x, s.y), c->worldCamera(), out);
}

void GroupGuidePanel::ShowStep(int n) {
    if (n < 1 || n > 3) return;
    const Ref<RectTransform>* nodes[3] = {&mask_step1, &mask_step2, &mask_step3};
    const Ref<RectTransform>* holes[3] = {&mask1, &mask2, &mask3};
    const Ref<GameObject>* anchors[3] = {&step1, &step2, &step3};
    for (int i = 0; i < 3; ++i)
        if (RectTransform* r = nodes[i]->get()) r->gameObject()->SetActive(i == n - 1);
    shownStep = n;
    RectTransform* node = nodes[n - 1]->get();
    if (!node) return;
    Vector2 p;
    // With no anchor or no projection, the node keeps the position it already had.
    if (GameObject* a = anchors[n - 1]->get(); a && CanvasPoint(a->transform()->position(), p))
        node->set_anchoredPosition(p);
    if (GuideMask* g = myGuide.get()) {
        // The hole has to be assigned before _RefreshView, or the view would be refreshed with the
        // previous step's target.
        g->_target = *holes[n - 1];
        g->_canRefresh = true;
        g->_RefreshView();
    }
    Transform* shou = node->transform()->Find("shou");
    RectTransform* hand = shou ? RectTransform::Of(shou->gameObject()) : nullptr;
    if (!hand) return;
    Tweens::Kill(hand);
    // Read once, at the step's first showing. On a later showing the looping tween has left the
    // hand somewhere along its path, and that point would become the new start.
    if (!handKnown_[n - 1]) {
        handStart_[n - 1] = hand->anchoredPosition();
        handKnown_[n - 1] = true;
    }
    hand->set_anchoredPosition(handStart_[n - 1]);  // each showing starts the hand afresh
    if (n == 2) Tweens::AnchorPos(hand, Vector2(95, -56), 1.0f).SetLoops(-1, LoopType::Restart);
    else Tweens::AnchorPos(hand, Vector2(0, 126), 0.4f).SetLoops(-1, LoopType::Yoyo);
}

void GroupGuidePanel::Update() {
    if (!Input::GetMouseButtonDown(1)) return;
    // Cycles 1, 2, 3, 1: from 0, 0 % 3 + 1 gives 1, and from 3 it gives 1 again. Steps shown by
    // the event do not move num.
    num = num % 3 + 1;
    ShowStep(num);
}
