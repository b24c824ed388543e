/*
 * Runs the car shop: the panel clones one row per tank level from a prototype, and each row sells
 * its level or offers it for a video. Rows keep no copy of gold, top level or purchase counts;
 * they read the player record again at each refresh. A purchase changes the board and the record
 * first and then raises events, one of which makes the panel refresh its rows. The outcome of a
 * video reaches the panel, not the row, through two events, and both close the shop.
 */
#include "screens/board/CarShopPanel.h"

#include "battle/flow/BattleModel.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "framework/host/AndroidCallGame.h"
#include "framework/host/AppMgr.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/NumShow.h"
#include "framework/ui/Tip.h"
#include "framework/ui/UIMgr.h"
#include "screens/board/BoardLink.h"

using namespace engine;

VT_REGISTER_COMPONENT(CarShopItem)
VT_REGISTER_COMPONENT(CarShopPanel)

namespace {

// A null root, an unknown path or an absent component gives an empty Ref, so a row or panel
// lacking a part still runs; users test `get()` first.
template <class T>
Ref<T> Child(Transform* root, const char* path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? Ref<T>(t->gameObject()->GetComponent<T>()) : Ref<T>();
}
Ref<GameObject> Obj(Transform* root, const char* path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
}
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
template <class T>
void ShowOf(const Ref<T>& c, bool on) {
    if (T* x = c.get()) x->gameObject()->SetActive(on);
}
PlayerModel* Record() { return BattleModel::Instance()->GetPlayerModel(); }

}  // namespace

// ---- row ----

void CarShopItem::FindParts() {
    Transform* t = transform();
    text_lv = Child<Text>(t, "Text_lv");
    btn_buy = Child<Button>(t, "btn_buy");
    btn_free = Child<Button>(t, "btn_free");
    text_buy = Child<Text>(t, "btn_buy/Text");
    text_unlock = Child<Text>(t, "btn_buy/Text_unlock");
    coin = Obj(t, "btn_buy/Image");
    btn_yes = Obj(t, "btn_buy/btn_yes");
    btn_no = Obj(t, "btn_buy/btn_no");
    img_shan = Obj(t, "img_shan");
    ani = Child<UGUISpriteAnimation>(t, "img_shan");
    if (Transform* layer = UIMgr::Instance()->CanvasTransform()) UILayer = layer->gameObject();
}

// Runs once per row, since a second call would add another picture; later refreshes go through
// InitData.
void CarShopItem::Init(int m_lv) {
    FindParts();
    if (Button* b = btn_buy.get()) b->onClick.AddListener(this, [this] { OnBuy(); });
    if (Button* b = btn_free.get()) b->onClick.AddListener(this, [this] { OnFree(); });
    if (GameObject* proto = ResourceMgr::Load<GameObject>("Texture/car" + std::to_string(m_lv))) {
        GameObject* car = Instantiate(proto, transform(), false);
        car->transform()->set_localScale(Vector3(1.0f));
        if (RectTransform* rt = RectTransform::Of(car)) {
            // With both anchors at the left middle, the picture keeps its 150 by 150 size and its
            // offset from the left edge whatever the row's width.
            rt->set_anchorMin(Vector2(0.0f, 0.5f));
            rt->set_anchorMax(Vector2(0.0f, 0.5f));
            rt->set_anchoredPosition(Vector2(280.0f, 0.0f));
            rt->set_sizeDelta(Vector2(150.0f, 150.0f));
            rect_car = rt;
        }
        img_car = car->GetComponent<Image>();
    } else {
        Debug::LogError("CarShopItem: no picture Texture/car" + std::to_string(m_lv));
    }
    // Comes last because InitData tints the picture through `img_car`, which is set just above.
    InitData(m_lv);
}

// With a top level of 10, levels 1 to 6 are for sale. Without a record nothing is.
bool CarShopItem::Buyable() const {
    const PlayerModel* r = Record();
    return r && level <= r->level - UNLOCK_GAP;
}

void CarShopItem::InitData(int m_lv) {
    level = m_lv;
    if (Text* t = text_lv.get()) t->set_text("Lv." + std::to_string(m_lv));
    // Init adds the picture as a later child of the row, so the shine is moved to the end to
    // follow it in sibling order.
    if (GameObject* s = img_shan.get()) s->transform()->SetAsLastSibling();
    ShowOf(btn_buy, true);
    const bool buyable = Buyable();
    if (Button* b = btn_buy.get()) b->set_interactable(buyable);
    if (!buyable) ShowOf(btn_free, false);
    Show(coin, buyable);
    ShowOf(text_buy, buyable);
    Show(btn_yes, buyable);
    ShowOf(text_unlock, !buyable);
    Show(btn_no, !buyable);
    if (buyable) {
        if (Text* t = text_buy.get()) t->set_text(NumShow::GetNumShow(CalculateCost(), 2));
        // The marks set above depend on the level alone; this call settles them, and the button,
        // by the player's gold.
        IsCanBuy();
    }
    const PlayerModel* r = Record();
    // Locked and black are different states: at top level 10, level 8 shows its picture in full
    // colour but cannot be bought, while level 11 is blacked out.
    const bool black = !r || m_lv > r->level;
    if (Image* car = img_car.get()) car->set_color(black ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1));
    const bool shine = !black && m_lv >= SHINE_FROM;
    Show(img_shan, shine);
    if (UGUISpriteAnimation* a = ani.get(); a && shine) {
        a->set_enabled(true);
        a->time = Random::Range(2.5f, 3.5f);
        a->tempTime = Random::Range(2.5f, 3.5f);
    }
}

int CarShopItem::CalculateCost() const {
    const PlayerModel* r = Record();
    return r ? BoardLink::ShopPrice(*r, level) : 0;
}

// The price is worked out anew because each purchase of the level can change it. A locked row
// stops after the text, so the lock marks set by InitData stay. Gold equal to the price is enough.
void CarShopItem::IsCanBuy() {
    const int price = CalculateCost();
    if (Text* t = text_buy.get()) t->set_text(NumShow::GetNumShow(price, 2));
    if (!Buyable()) return;
    const PlayerModel* r = Record();
    const bool afford = r && r->gold >= price;
    Show(btn_yes, afford);
    Show(btn_no, !afford);
    if (Button* b = btn_buy.get()) b->set_interactable(afford);
}

void CarShopItem::ShowTip(const std::string& text) {
    GameObject* proto = ResourceMgr::Load<GameObject>("Group/Tip");
    Transform* layer = UIMgr::Instance()->CanvasTransform();
    if (!proto || !layer) return;
    GameObject* tip = Instantiate(proto, layer, false);
    if (Tip* t = tip->GetComponent<Tip>()) t->ShowTip(text);
}

void CarShopItem::OnBuy() {
    PlayerModel* r = Record();
    if (!r) return;
    const int slot = BoardLink::FirstEmptySlot(*r);
    if (slot < 0) {
        ShowTip("Not enough space");
        return;
    }
    // Read before CountPurchase raises the count the price depends on, so this purchase is charged
    // the price shown for it. The gold is compared again here because it may have changed since
    // the row's last refresh.
    const int price = CalculateCost();
    if (price > r->gold) {
        ShowTip("Not enough gold coins");
        return;
    }
    BoardLink::AddCarByShop(slot, level);
    ShowTip("Purchases completed");
    ++r->addCarCount;
    r->gold -= price;
    BoardLink::CountPurchase(*r, level);
    // Raised after gold and count have changed, so listeners that read the record see the new
    // values and the rows show the next price.
    EventMgr::DispachEvent(EventName::UPDATE_GOLD);
    EventMgr::DispachEvent(EventName::UPDATE_CARSHOP);
    // Gold spent and a tank placed: kept at once, not left to the next save.
    EventMgr::DispachEvent(EventName::SAVE_GAME);
}

void CarShopItem::OnFree() {
    Debug::Log("点击免费观看视频");
    PlayerModel* r = Record();
    if (!r) return;
    // A full board is refused before the video, so the player does not watch one for a tank that
    // has no slot.
    if (BoardLink::FirstEmptySlot(*r) < 0) {
        ShowTip("Not enough space");
        return;
    }
    if (!AppMgr::Instance()->JudgeAdsLoad(2)) return;
    // Set before the ad is shown, so the kind of reward is already recorded when the outcome comes
    // back.
    AndroidCallGame::adsEventType = AD_EVENT_FREE_CAR;
    AppMgr::Instance()->ShowAds(2);
}

// Shows exactly one of the two buttons: the free one when a video is ready, else the paid one.
void CarShopItem::ShowFree() {
    const bool ready = AppMgr::Instance()->JudgeAdsLoad(2);
    ShowOf(btn_free, ready);
    ShowOf(btn_buy, !ready);
}

void CarShopItem::ShowBuy() {
    ShowOf(btn_buy, true);
    ShowOf(btn_free, false);
}

// ---- panel ----

void CarShopPanel::Start() {
    Transform* t = transform();
    panel = Obj(t, "Panel");
    content = Obj(t, "Panel/Scroll View/Viewport/Content");
    item = Obj(t, "Panel/Scroll View/Viewport/Content/item");
    btn_close = Child<Button>(t, "Panel/btn_close");
    btn_buy = Child<Button>(t, "Panel/buy/btn_buy");
    if (Button* b = btn_close.get()) b->onClick.AddListener(this, [this] { OnClose(); });
    if (Button* b = btn_buy.get()) b->onClick.AddListener(this, [this] { OnBuy(); });
    // Rows are held as Refs and tested one by one, so a destroyed row is skipped. The handlers
    // capture `this`, which is why OnDestroy removes them.
    EventMgr::AddEventListener(EventName::UPDATE_CARSHOP, this, [this](const EventArg&) {
        for (auto& row : itemList)
            if (CarShopItem* r = row.get()) r->IsCanBuy();
    }, 1);
    EventMgr::AddEventListener(EventName::GIVE_ADS_CARSHOP, this, [this](const EventArg& a) { GiveAdsReward(a); }, 1);
    EventMgr::AddEventListener(EventName::GIVE_ADS_NO_CARSHOP, this, [this](const EventArg& a) { NoGiveReward(a); }, 1);
    started_ = true;
    Opening();
}

void CarShopPanel::OnDestroy() { EventMgr::RemoveDialogAllEvent(this); }

void CarShopPanel::OnReStart() {
    if (started_) Opening();  // the first opening runs from Start, once the parts are found
}

void CarShopPanel::Opening() {
    if (GameObject* p = panel.get()) {
        Transform* pt = p->transform();
        // Ends a closing animation still under way; its last callback would otherwise hide the
        // panel just reopened. Both sequences name this transform as their target so that this
        // call finds them.
        Tweens::Kill(pt);
        pt->set_localScale(Vector3(0.2f));
        Tweens::NewSequence().Append(Tweens::Scale(pt, 1.1f, 0.3f)).Append(Tweens::Scale(pt, 1.0f, 0.2f)).SetTarget(pt);
    }
    GameObject* proto = item.get();
    GameObject* parent = content.get();
    // Level `lv` lives at index `lv - 1`. An existing row is only refreshed, a row that has been
    // destroyed is rebuilt in its old place, and a missing one is appended, so reopening adds no
    // duplicates. The prototype is needed only when a row must be built.
    for (int lv = 1; lv <= LEVELS; ++lv) {
        const size_t i = size_t(lv - 1);
        if (i < itemList.size() && itemList[i]) {
            itemList[i]->InitData(lv);
            continue;
        }
        if (!proto || !parent) return;
        GameObject* row = Instantiate(proto, parent->transform(), false);
        row->SetActive(true);
        CarShopItem* c = row->GetComponent<CarShopItem>();
        if (!c) c = row->AddComponent<CarShopItem>();
        c->Init(lv);
        if (i < itemList.size()) itemList[i] = c;
        else itemList.emplace_back(c);
    }
}

// Swells the panel to 1.2, shrinks it to 0 and then deactivates the whole object, 0.4 s in all.
// Without a panel to animate it is hidden at once. The scale stays 0 afterwards, and Opening
// resets it.
void CarShopPanel::CloseAnimation() {
    GameObject* p = panel.get();
    if (!p) {
        gameObject()->SetActive(false);
        return;
    }
    Transform* pt = p->transform();
    Tweens::Kill(pt);
    GameObject* self = gameObject();
    Tweens::NewSequence()
        .Append(Tweens::Scale(pt, 1.2f, 0.2f))
        .Append(Tweens::Scale(pt, 0.0f, 0.2f))
        .AppendCallback([h = Ref<GameObject>(self)] {
            if (GameObject* g = h.get()) g->SetActive(false);
        })
        .SetTarget(pt);
}

void CarShopPanel::OnClose() {
    BoardLink::RefreshRedDot();
    CloseAnimation();
}

void CarShopPanel::OnBuy() { Debug::Log("购买钻石"); }

// The shop closes whether or not a board exists to receive the tank; the event's argument is not
// used.
void CarShopPanel::GiveAdsReward(const EventArg&) {
    BoardLink::CreatFreeCar();
    CloseAnimation();
}

void CarShopPanel::NoGiveReward(const EventArg&) { CloseAnimation(); }
