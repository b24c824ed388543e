/*
 * Shows the time spent offline and pays the gold for it, once or twice over. InitData reads the
 * figures from BattleModel, starts a one-second timer on RefreshButton and pops the inner panel
 * in. ClickCollect pays at once, while ClickGet just requests a video and leaves the payment to
 * the GiveReward event. Payment and refusal both end in ClosePanel, which stops the timer and
 * hides the object after its animation.
 */
#include "screens/popups/OfflinePanel.h"

#include "battle/flow/BattleModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/host/AndroidCallGame.h"
#include "framework/host/AppMgr.h"
#include "framework/ui/GrayEffect.h"
#include "framework/ui/NumShow.h"

using namespace engine;

VT_REGISTER_COMPONENT(OfflinePanel)

namespace {

template <class T>
Ref<T> Child(Transform* root, const char* path) {
    Transform* t = root->Find(path);
    return t ? Ref<T>(t->gameObject()->GetComponent<T>()) : Ref<T>();
}

}  // namespace

// InvokeRepeating names RefreshButton by string, so the method is listed here under that name;
// renaming it means changing the strings too. The array is static because the span only points at
// it.
std::span<const MethodEntry> OfflinePanel::Methods() const {
    static const MethodEntry kMethods[] = {VT_METHOD(OfflinePanel, RefreshButton)};
    return kMethods;
}

// The hours part is left out when h is 0 or less: (0, 45) names only 45 min, (2, 5) gives 2 h and
// 5 min.
std::string OfflinePanel::AboutText(int h, int m) {
    if (h <= 0) return "Offline<color=#39FD77> " + std::to_string(m) + " </color>min,\nplease get the reward";
    return "Offline<color=#39FD77> " + std::to_string(h) + " </color>h<color=#39FD77> " + std::to_string(m) +
           " </color>min,\nplease get the reward";
}

void OfflinePanel::Start() {
    Transform* t = transform();
    if (Transform* p = t->Find("Panel")) panel = p->gameObject();
    text_title = Child<Text>(t, "Panel/text_title");
    btn_collect = Child<Button>(t, "Panel/btn_collect");
    btn_video = Child<Button>(t, "Panel/btn_video");
    btn_close = Child<Button>(t, "Panel/btn_close");
    text_about = Child<Text>(t, "Panel/text_about");
    text_collect = Child<Text>(t, "Panel/btn_collect/Text");
    text_video = Child<Text>(t, "Panel/btn_video/Text");
    if (Button* b = btn_collect.get()) b->onClick.AddListener(this, [this] { ClickCollect(); });
    if (Button* b = btn_video.get()) b->onClick.AddListener(this, [this] { ClickGet(); });
    if (Button* b = btn_close.get()) b->onClick.AddListener(this, [this] { ClosePanel(); });
    EventMgr::AddEventListener(EventName::GIVE_ADS_REWARD, this, [this](const EventArg& a) { GiveReward(a); }, 1);
    EventMgr::AddEventListener(EventName::GIVE_NO_ADS_REWARD, this, [this](const EventArg& a) { GiveNoReward(a); },
                               1);
    // Set before InitData, which does nothing until then.
    started_ = true;
    InitData();
}

void OfflinePanel::OnDestroy() {
    EventMgr::RemoveDialogAllEvent(this);
}

void OfflinePanel::InitData() {
    if (!started_) return;  // the first opening runs it from Start, once the children are found
    // Holds hours, minutes and gold in that order. A shorter list is accepted, and what it lacks
    // counts as 0.
    const std::vector<int>& data = BattleModel::Instance()->offlineData;
    hour = data.size() > 0 ? data[0] : 0;
    minute = data.size() > 1 ? data[1] : 0;
    addGold = data.size() > 2 ? data[2] : 0;
    if (Text* x = text_about.get()) x->set_text(AboutText(hour, minute));
    if (Text* x = text_collect.get()) x->set_text(NumShow::GetNumShow(addGold, 2));
    if (Text* x = text_video.get()) x->set_text(NumShow::GetNumShow(addGold * 2, 2));
    RefreshButton();
    // The timer of an earlier opening is cancelled first, so reopening never leaves two running.
    CancelInvoke("RefreshButton");
    InvokeRepeating("RefreshButton", 1.0f, 1.0f);
    if (GameObject* p = panel.get()) {
        Transform* pt = p->transform();
        // Also drops a closing animation still under way, whose last step would deactivate the
        // popup just opened.
        Tweens::Kill(pt);
        pt->set_localScale(Vector3(0.0f));
        // Hidden for 0.5 s, then a jump to 0.2, growth to 1.1 and a settle at 1.0, which takes 0.8
        // s in all.
        Tweens::NewSequence()
            .AppendInterval(0.5f)
            .AppendCallback([pt] { pt->set_localScale(Vector3(0.2f)); })
            .Append(Tweens::Scale(pt, 1.1f, 0.2f))
            .Append(Tweens::Scale(pt, 1.0f, 0.1f))
            .SetTarget(pt);
    }
}

void OfflinePanel::RefreshButton() {
    Button* b = btn_video.get();
    if (!b) return;
    // Asked again every second, because a video can become ready or be used up while the popup is
    // open.
    const bool ready = AppMgr::Instance()->JudgeAdsLoad(AD_EVENT);
    if (ready) GrayEffect::RemoveGray(b->gameObject());
    else GrayEffect::AddGray(b->gameObject());
    b->set_interactable(ready);
    isDeal = ready;
}

void OfflinePanel::Pay(int gold) {
    EventMgr::DispachEvent(EventName::UPDATE_PLAYER);
    EventMgr::DispachEvent(EventName::GET_GOLD_ACTION);
    EventMgr::DispachEvent(EventName::GOLD_ADD, gold);
}

void OfflinePanel::ClickCollect() {
    Pay(addGold);
    ClosePanel();
}

void OfflinePanel::ClickGet() {
    // The button's state can be up to a second old, so readiness is checked again at the click.
    if (!AppMgr::Instance()->JudgeAdsLoad(AD_EVENT)) return;
    // Set before the video is requested, since GiveReward pays only if it finds this value.
    AndroidCallGame::adsEventType = AD_EVENT;
    AppMgr::Instance()->ShowAds(2);
}

void OfflinePanel::GiveReward(const EventArg&) {
    // Skips rewards for videos that another panel asked for.
    if (AndroidCallGame::adsEventType != AD_EVENT) return;
    Pay(addGold * 2);
    ClosePanel();
}

// Closes without paying, not even the plain amount.
void OfflinePanel::GiveNoReward(const EventArg&) {
    ClosePanel();
}

void OfflinePanel::ClosePanel() {
    CancelInvoke("RefreshButton");
    GameObject* p = panel.get();
    // With no inner panel there is nothing to animate, so the object is hidden at once.
    if (!p) {
        gameObject()->SetActive(false);
        return;
    }
    Transform* pt = p->transform();
    // Stops an opening still in progress, which would fight the closing tweens over the same
    // scale.
    Tweens::Kill(pt);
    GameObject* self = gameObject();
    Tweens::NewSequence()
        .Append(Tweens::Scale(pt, 1.2f, 0.1f))
        .Append(Tweens::Scale(pt, 0.0f, 0.2f))
        .AppendCallback([self] { self->SetActive(false); })
        .SetTarget(pt);
}
