/*
 * Offers one of two bonuses for watching a video. InitData draws a number and ShowOffer turns it
 * into m_type and shows the matching picture; OnFree requests the video, and GiveAdsReward then
 * passes m_type on in an event. While the popup is open a flag on GroupMgr says so, and both ways
 * of closing it clear that flag.
 */
#include "screens/popups/WelfarePanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/host/AndroidCallGame.h"
#include "framework/host/AppMgr.h"
#include "merge/GroupMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(WelfarePanel)

namespace {
void SetDialog(bool open) {
    // The board's manager may not exist, in which case there is no flag to set.
    if (GroupMgr* g = GroupMgr::Instance()) g->isWelfareDialog = open;
}
}  // namespace

void WelfarePanel::Start() {
    Transform* t = transform();
    if (Transform* b = t->Find("btn_close")) btn_close = b->gameObject()->GetComponent<Button>();
    if (Transform* b = t->Find("btn_free")) btn_free = b->gameObject()->GetComponent<Button>();
    if (Transform* i = t->Find("img_1")) img_1 = i->gameObject();
    if (Transform* i = t->Find("img_2")) img_2 = i->gameObject();
    if (Button* b = btn_close.get()) b->onClick.AddListener(this, [this] { OnClose(); });
    if (Button* b = btn_free.get()) b->onClick.AddListener(this, [this] { OnFree(); });
    EventMgr::AddEventListener(EventName::GIVE_ADS_WELFARE, this, [this](const EventArg& a) { GiveAdsReward(a); }, 1);
    EventMgr::AddEventListener(EventName::GIVE_ADS_NO_WELFARE, this, [this](const EventArg& a) { NoGiveReward(a); },
                               1);
    // InitData below returns early unless this is set.
    started_ = true;
    InitData();
}

void WelfarePanel::OnDestroy() {
    EventMgr::RemoveDialogAllEvent(this);
}

void WelfarePanel::InitData() {
    if (!started_) return;
    // The upper bound is excluded, so r runs from 0 to 100: 50 of the 101 values give type 2 and
    // 51 give type 1.
    ShowOffer(Random::Range(0, 101));
}

void WelfarePanel::ShowOffer(int r) {
    m_type = TypeOf(r);
    if (GameObject* i = img_1.get()) i->SetActive(m_type == 1);
    if (GameObject* i = img_2.get()) i->SetActive(m_type == 2);
    SetDialog(true);
}

void WelfarePanel::OnClose() {
    gameObject()->SetActive(false);
    SetDialog(false);
}

void WelfarePanel::OnFree() {
    // With no video ready the click does nothing and the popup stays open.
    if (!AppMgr::Instance()->JudgeAdsLoad(2)) return;
    AndroidCallGame::adsEventType = AD_EVENT;
    AppMgr::Instance()->ShowAds(2);
}

void WelfarePanel::GiveAdsReward(const EventArg&) {
    gameObject()->SetActive(false);
    // m_type still holds the offer that was shown, so the receiver learns which bonus to start.
    EventMgr::DispachEvent(EventName::SHOE_WELFARE, m_type);
    SetDialog(false);
}
