/*
 * Shows a toast by reusing one object: Start hides it and subscribes, each event sets the text and
 * lifts it 50 units in a second, and the end of the lift hides it again.
 */
#include "framework/ui/ToastMgr.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

using namespace engine;

VT_REGISTER_COMPONENT(ToastMgr)

void ToastMgr::Start() {
    gameObject()->SetActive(false);
    // Kept while hidden: the toast is what shows it again.
    EventMgr::AddEventListener(EventName::TOAST, this, [this](const EventArg& a) { OnToast(a); }, 1);
}

void ToastMgr::OnDestroy() { EventMgr::RemoveDialogAllEvent(this); }

void ToastMgr::OnToast(const EventArg& arg) {
    if (Text* t = GetComponent<Text>())
        t->set_text(arg.kind() == EventArg::Kind::String ? arg.AsString() : std::string());
    Transform* tr = transform();
    // Has to come before the two lines below: finishing an earlier lift leaves the object at its
    // end position and hidden.
    Tweens::Complete(tr);
    gameObject()->SetActive(true);
    tr->set_localPosition(Vector3(0.0f));
    Ref<GameObject> self = gameObject();
    Tweens::LocalMove(tr, Vector3(0.0f, 50.0f, 0.0f), 1.0f).OnComplete([self] {
        if (GameObject* go = self.get()) go->SetActive(false);
    });
}
