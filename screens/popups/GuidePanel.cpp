/*
 * Leads the player through the first battle in steps sent as EXECUTE_GUIDE events. Start() or
 * OnReStart() finds the tank and begins with the left target; FingerTip() and DelayFingerTip()
 * then call each other to repeat the hand's slide. Update() hides the hand near the target and
 * brings it back when the tank leaves, with pos_ball as the shared target and showTip as the
 * switch for this check. Guide() moves the target, swaps the hand for the swipe hint and finally
 * records the guide as done and raises WIN.
 */
#include "screens/popups/GuidePanel.h"

#include "battle/flow/BattleModel.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UITweens.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/host/AppCallUm.h"
#include "framework/resources/ResourceMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(GuidePanel)

namespace {

template <class T>
Ref<T> ChildComponent(Transform* root, const char* path) {
    Transform* t = root->Find(path);
    return t ? Ref<T>(t->gameObject()->GetComponent<T>()) : Ref<T>();
}

Camera* MainCamera() {
    // The battle's own camera comes first; the engine's main camera stands in while that is not
    // set.
    if (Camera* c = BattleModel::Instance()->MainCamera.get()) return c;
    return Camera::main();
}

}  // namespace

void GuidePanel::Awake() {
    Transform* t = transform();
    if (Transform* f = t->Find("fingerTip")) fingerTip = f->gameObject();
    img_finger = ChildComponent<Image>(t, "fingerTip/finger");
    arrow = ChildComponent<Image>(t, "arrow");
    text_slide = ChildComponent<Text>(t, "text_slide");
    if (Transform* p = t->parent()) canvas = p->gameObject()->GetComponent<Canvas>();
    // Listening starts in Awake(), ahead of Start(), and lasts until OnDestroy(), so hiding the
    // panel does not remove the listeners.
    EventMgr::AddEventListener(EventName::EXECUTE_GUIDE, this, [this](const EventArg& a) { Guide(a); }, 1);
    // The overlay belongs to its battle: when the field is cleared it goes with it.
    EventMgr::AddEventListener(EventName::CLEAR_CHAPTER, this, [this](const EventArg&) { OnClearChapter(); }, 1);
}

void GuidePanel::Start() {
    TakeTank();
    EnterFirstTip();
}

void GuidePanel::OnDestroy() {
    // The callbacks hold this panel's pointer, so they must not outlive it.
    EventMgr::RemoveDialogAllEvent(this);
}

void GuidePanel::TakeTank() {
    BasePlayer* tank = PlayerMgr::Player();
    // The tank's inner player object is preferred, with the tank's own object as the fallback.
    // Without a tank the Ref is empty, and Update() and the slide have nothing to follow.
    player = tank ? tank->player.get() : nullptr;
    if (!player && tank) player = tank->gameObject();
}

void GuidePanel::OnReStart() {
    // A lost first battle played again: a new tank may stand on the field, and the hint of
    // the last try must not linger.
    StopHint();
    // Step 3 turns showTip off, so a replay must turn it on again or Update() would ignore the
    // tank.
    showTip = true;
    ishide = false;
    // Comes before EnterFirstTip(), whose slide starts from the tank found here.
    TakeTank();
    EnterFirstTip();
}

void GuidePanel::OnClearChapter() {
    HideFingerTip();
    StopHint();
    gameObject()->SetActive(false);
}

void GuidePanel::EnterFirstTip() {
    // Set before FingerTip(), which slides the hand to this point.
    pos_ball = LEFT_TARGET;
    FingerTip();
    // The mark is created once and used again on a replay; a failed load is logged and the guide
    // goes on without it.
    if (!landmask) {
        if (GameObject* proto = ResourceMgr::Load<GameObject>(MARK_PATH)) {
            landmask = Instantiate(proto);
        } else {
            Debug::LogError(std::string("GuidePanel: no ground mark ") + MARK_PATH);
        }
    }
    if (GameObject* m = landmask.get()) {
        m->transform()->set_position(LEFT_MARK);
        m->SetActive(true);
    }
}

// Goes from world to screen to the canvas rectangle. False means that a camera or canvas is
// missing or the last conversion failed, and out must then not be used.
bool GuidePanel::CanvasPoint(const Vector3& world, Vector2& out) const {
    Camera* cam = MainCamera();
    Canvas* c = canvas.get();
    if (!cam || !c) return false;
    Vector3 s = cam->WorldToScreenPoint(world);
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform::Of(c->gameObject()),
                                                                   Vector2(s.x, s.y), c->worldCamera(), out);
}

void GuidePanel::FingerTip() {
    Image* finger = img_finger.get();
    if (!finger) return;
    RectTransform* rt = RectTransform::Of(finger->gameObject());
    // The old slide and the pending repeat are both dropped before new ones start, so calls from
    // Update() and from the timer do not leave two loops running.
    Tweens::Kill(rt);
    if (GameObject* f = fingerTip.get()) f->SetActive(true);
    if (cor) StopCoroutine(cor);
    cor = {};
    GameObject* tank = player.get();
    Vector2 from, to;
    // Both ends are worked out afresh on each pass, so the slide follows a tank that has moved and
    // a target changed by Guide().
    if (tank && CanvasPoint(tank->transform()->position(), from) && CanvasPoint(pos_ball, to)) {
        rt->set_anchoredPosition(from);
        Tweens::AnchorPos(rt, to, SLIDE_TIME);
    }
    // Started even when the points could not be found, so the next pass tries again after 1.5 s.
    cor = StartCoroutine(DelayFingerTip());
}

Coroutine GuidePanel::DelayFingerTip() {
    co_await WaitForSeconds(SLIDE_TIME);
    FingerTip();
}

void GuidePanel::HideFingerTip() {
    if (GameObject* f = fingerTip.get()) f->SetActive(false);
    if (GameObject* m = landmask.get()) m->SetActive(false);
    if (Image* finger = img_finger.get()) Tweens::Kill(RectTransform::Of(finger->gameObject()));
    // Without this the waiting coroutine would call FingerTip() and show the hand again.
    if (cor) StopCoroutine(cor);
    cor = {};
}

void GuidePanel::Update() {
    GameObject* tank = player.get();
    if (!tank || !showTip) return;
    // A tank at (-2, -0.7, 0) is 0.5 from the left target, so the hand goes; at x = -1 it is 1.5
    // away and the hand returns. ishide remembers the side, so the slide restarts on crossing the
    // limit and not on each frame.
    if (Vec3::Distance(tank->transform()->position(), pos_ball) < NEAR_TARGET) {
        if (!ishide) HideFingerTip();
        ishide = true;
    } else if (ishide) {
        ishide = false;
        FingerTip();
    }
}

void GuidePanel::StopHint() {
    if (Image* a = arrow.get()) {
        Tweens::Kill(RectTransform::Of(a->gameObject()));
        a->gameObject()->SetActive(false);
    }
    if (Text* t = text_slide.get()) {
        Tweens::Kill(t->transform());
        t->gameObject()->SetActive(false);
    }
}

void GuidePanel::Guide(const EventArg& param) {
    switch (param.AsInt()) {
        case 2:
            // A tank still standing at the left target is now 5 away from the new one, so the next
            // Update() brings a hidden hand back. A slide already running takes the new target on
            // its next pass.
            pos_ball = RIGHT_TARGET;
            if (GameObject* m = landmask.get()) m->transform()->set_position(RIGHT_MARK);
            break;
        case 3: {
            // Stops Update() from bringing the hand back while the swipe hint shows.
            showTip = false;
            HideFingerTip();
            if (Image* a = arrow.get()) {
                a->gameObject()->SetActive(true);
                Color c = a->color();
                c.a = 1.0f;
                a->set_color(c);
                Tweens::AnchorPos(RectTransform::Of(a->gameObject()), Vector2(225.0f, -200.0f), 1.0f)
                    .SetLoops(-1, LoopType::Restart);
            }
            if (Text* t = text_slide.get()) {
                t->gameObject()->SetActive(true);
                Tweens::Scale(t->transform(), 1.1f, 1.0f).SetLoops(-1, LoopType::Yoyo);
            }
            break;
        }
        case 4: StopHint(); break;
        case 5: {
            if (PlayerModel* record = BattleModel::Instance()->GetPlayerModel()) {
                // The flag keeps the report to one per record, however often the guide is
                // finished.
                if (!record->First_overGuide) {
                    AppCallUm::Instance()->First_overGuide();
                    record->First_overGuide = true;
                }
                // LoadingPanel reads this flag to open the menu instead of the first battle. It is
                // set before WIN goes out, so listeners find the record up to date.
                record->isCommonGuide = true;
            }
            EventMgr::DispachEvent(EventName::WIN);
            gameObject()->SetActive(false);
            break;
        }
        default: break;
    }
}
