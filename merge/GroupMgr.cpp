/*
 * Runs the tank board on top of the saved record. groupLevel holds a number for each slot (0
 * empty, -1 a box, above that a tank level), and carDatas holds the scene objects that show it, so
 * the two have to change together. Awake finds the scene nodes; Init then reads the config and the
 * record, fills the slots and subscribes to events, and Update stays idle until that is done.
 * Between board and battle the camera is turned step by step from Update, and reaching the battle
 * starts the chapter.
 */
#include "merge/GroupMgr.h"

#include <algorithm>
#include <cmath>

#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "framework/camera/TaskelSmoothUi3DCamera.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GameClock.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/EffectMgr.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/Tip.h"
#include "framework/ui/UIMgr.h"
#include "merge/Box.h"
#include "merge/CarObjectPool.h"
#include "merge/Drag.h"

using namespace engine;

VT_REGISTER_COMPONENT(GroupMgr)

namespace {

PlayerModel* Record() { return SaveGame::GetPlayerModel().get(); }

void PlaySound(std::string_view name) {
    if (AudioMgr* a = AudioMgr::Instance()) a->PlayOneShot(name);
}

// An effect at a world point under the board, scaled, back in its pool after `time`.
void Effect(std::string_view name, Transform* under, const Vector3& at, float scale, float time) {
    EffectMgr* e = EffectMgr::Instance();
    GameObject* o = e ? e->CreateEffect(name, time) : nullptr;
    if (!o) return;
    o->transform()->SetParent(under, true);
    o->transform()->set_position(at);
    o->transform()->set_localScale(Vector3(scale));
}

// A null root and an unknown path both give null, and the users of these fields test for it.
TextMesh* FindText(Transform* root, std::string_view path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<TextMesh>() : nullptr;
}

GameObject* FindObj(Transform* root, std::string_view path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Level 3 gives "Player3", which is both the pool key and the template's name under "Group/Car/".
std::string TankName(int m_level) { return "Player" + std::to_string(m_level); }

bool IsFirstLoginDay(const PlayerModel& r) {
    if (!r.loginDay) return false;
    // Text that does not parse counts as another day. Only the date is compared, so 00:05 and
    // 23:50 of one day match.
    const std::optional<LocalDateTime> first = GameClock::Parse(*r.loginDay);
    const LocalDateTime now = GameClock::Now();
    return first && first->year == now.year && first->month == now.month && first->day == now.day;
}

}  // namespace

void GroupMgr::Awake() {
    instance = this;
    groupScene = GameObject::Find("GroupScene");
    panel = GameObject::Find("GroupScene/panel");
    UILayer = GameObject::Find("UILayer");
    gameMain = GameObject::Find("GameMain");
    Transform* me = transform();
    text_speed = FindText(me, "Attribute/Speed/text_speed");
    text_power = FindText(me, "Attribute/Power/text_power");
    text_offline = FindText(me, "Attribute/Offline/text_offline");
    text_addGold = FindText(me, "BottomBtn/add/Text_addGold");
    point = FindObj(me, "BottomBtn/carShop/point");
    Transform* gs = groupScene ? groupScene->transform() : nullptr;
    btnAdd = FindObj(gs, "BottomBtn/add");
    btnPlay = FindObj(gs, "BottomBtn/play");
    btnDelete = FindObj(gs, "BottomBtn/delete");
    props = FindObj(gs, "Props");
    dragCamera = FindObj(gs, "DragCamera");
    if (GameObject* p = FindObj(me, "pen1")) pen1 = p->GetComponent<ParticleSystem>();
    if (GameObject* p = FindObj(me, "pen2")) pen2 = p->GetComponent<ParticleSystem>();
    if (Transform* slots = panel ? panel->transform() : nullptr) {
        // Surplus children of the panel are ignored, and missing ones leave their CarData at its
        // defaults.
        const int n = std::min(slots->childCount(), kSlots);
        for (int i = 0; i < n; ++i) {
            Transform* s = slots->GetChild(i);
            CarData& d = carDatas[i];
            if (s->childCount() > 0) {
                d.levelObj = s->GetChild(0)->gameObject();
                d.levelText = FindText(s->GetChild(0), "text_lv");
            }
            if (s->childCount() > 1) d.effObj = s->GetChild(1)->gameObject();
            const Vector3 p = s->position();
            // Things stand a little off the slot's origin at a fixed height: a slot at (2, 0, 4)
            // gives (2.2, -0.5, 3.7).
            d.panelPos = Vector3(p.x + 0.2f, -0.5f, p.z - 0.3f);
        }
    }
}

void GroupMgr::OnDestroy() {
    // The listeners added in Init capture this, so they must not outlive the object.
    EventMgr::RemoveDialogAllEvent(this);
    if (instance == this) instance.reset();
}

Transform* GroupMgr::Holder() { return transform(); }

int GroupMgr::Slot(int i) const {
    const PlayerModel* r = Record();
    // No record, a number off the board and a saved list that is too short all read as an empty
    // slot.
    if (!r || i < 0 || i >= kSlots || i >= int(r->groupLevel.size())) return 0;
    return r->groupLevel[i];
}

void GroupMgr::SetSlot(int i, int v) {
    PlayerModel* r = Record();
    if (!r || i < 0 || i >= kSlots) return;
    // A short list is first filled up with empty slots, so the write below stays in range.
    if (int(r->groupLevel.size()) < kSlots) r->groupLevel.resize(kSlots, 0);
    r->groupLevel[i] = v;
}

const QualityConfig* GroupMgr::Row(int m_level) const {
    // Levels count from 1 and rows from 0, so level 1 is carList[0]. The pointer leads into
    // carList and must not be kept across Init, which refills it.
    if (m_level >= 1 && m_level <= int(carList.size())) return &carList[m_level - 1];
    Debug::LogWarning("GroupMgr: no QualityConfig row for level " + std::to_string(m_level) + " (" +
                      std::to_string(carList.size()) + " rows)");
    return nullptr;
}

void GroupMgr::Save() { EventMgr::DispachEvent(EventName::SAVE_GAME); }

void GroupMgr::ShowTip(const std::string& text) {
    GameObject* proto = ResourceMgr::Load<GameObject>("Group/Tip");
    if (!proto) return;
    GameObject* o = Instantiate(proto, UILayer ? UILayer->transform() : nullptr);
    if (Tip* t = o->GetComponent<Tip>()) t->ShowTip(text);
}

// ---------------------------------------------------------------------------------------
// Preparation

void GroupMgr::Init() {
    PlayerModel* r = Record();
    // Kept so that TurnCamera can put the fog back when it reaches the battle.
    fogstart = RenderSettings::fogStartDistance;
    fogend = RenderSettings::fogEndDistance;
    const float aspect = float(Screen::width()) / float(std::max(1, Screen::height()));
    // At an aspect equal to width / height the view is 10. Half that aspect gives 20, and wider
    // screens stay at 10.
    camView = std::max(10.0f, (width / height) * 10.0f / aspect);
    Camera* cam = Camera::main();
    if (cam) cam->fieldOfView = camView;

    carList.clear();
    if (ConfigMgr* c = ConfigMgr::GetInstance())
        for (const QualityConfig& q : c->Get<QualityConfig>()) carList.push_back(q);
    if (int(carList.size()) < kMaxLevel)
        Debug::LogWarning("GroupMgr: QualityConfig holds " + std::to_string(carList.size()) + " rows, not " +
                          std::to_string(kMaxLevel));

    // The GM panel stores any number as the record level.
    const int stored = r ? r->level : 0;
    // 0 counts as level 1, and other numbers are brought to the nearer end of the range. The
    // record keeps what it had.
    level = std::clamp(stored == 0 ? 1 : stored, 1, kMaxLevel);
    ShowCar(level);
    PlaceAll();
    // Needs both carList and level, so it comes after them.
    UpdateAttribute();

    // Set once the board is filled: from here Update acts, and a new top level also replaces the
    // show tank.
    inited_ = true;
    EventMgr::AddEventListener(EventName::GROUP_SHOW_BOX, this, [this](const EventArg& a) { OpenBox(a.AsInt()); });
    EventMgr::AddEventListener(EventName::SHOE_WELFARE, this, [this](const EventArg& a) { ShowWelfare(a.AsInt()); });
    EventMgr::AddEventListener(EventName::GROUP_CREAT_BOX, this, [this](const EventArg& a) { CreateBox(a.AsInt()); });
    EventMgr::AddEventListener(EventName::SHOW_UP_EFFECT, this, [this](const EventArg&) { StartCoroutine(UpEffect()); });

    Transform* ct = cam ? cam->transform() : nullptr;
    // With isFirstGame set the camera starts at the board. Otherwise it starts at the battle and
    // the chapter begins without a turn.
    if (r && r->isFirstGame) {
        isPlay = false;
        if (ct) {
            ct->set_position(cam_group);
            ct->set_eulerAngles(Vector3(28.0f, 0.0f, 0.0f));
        }
        if (!r->isCommonGuide)
            OpenGuide();
        else if (level <= 9)
            StartTip(1.0f);
    } else {
        isPlay = true;
        if (ct) {
            ct->set_position(cam_play);
            ct->set_eulerAngles(Vector3(0.0f));
        }
        if (cam) cam->fieldOfView = 60.0f;
        EventMgr::DispachEvent(EventName::START_CHAPTER);
    }
    HasShopCar();
    // OpenGuide above has already set isCommonGuide, so isGuide is tested as well, or the props
    // would show during the guide.
    if (r && r->isCommonGuide && !isGuide && props) props->SetActive(true);
}

void GroupMgr::OpenGuide() {
    UIMgr::Instance()->OpenPanel("GroupGuidePanel");
    // Set when the guide opens, not when it ends, so it is not offered again; isGuide tells that
    // it is still running.
    if (PlayerModel* r = Record()) r->isCommonGuide = true;
    isGuide = true;
}

void GroupMgr::PlaceAll() {
    PlayerModel* r = Record();
    CarObjectPool* pool = CarObjectPool::Instance();
    if (!r || !pool) return;
    if (int(r->groupLevel.size()) < kSlots) r->groupLevel.resize(kSlots, 0);
    for (int i = 0; i < kSlots; ++i) {
        int v = r->groupLevel[i];
        // Valid are -1 (a box), 0 (empty) and 1 to kMaxLevel; other numbers name no tank template.
        if (v < -1 || v > kMaxLevel) {
            Debug::LogWarning("GroupMgr: slot " + std::to_string(i) + " held " + std::to_string(v) + "; emptied");
            r->groupLevel[i] = v = 0;
        }
        ShowLevel(i, v);
        if (v > 0) {
            PlaceTank(i, v, false);
        } else if (v == -1) {
            GameObject* b = pool->Get("box", "");
            // Without a box object the record keeps its -1, so the gift is not lost from the save.
            if (!b) continue;
            b->transform()->SetParent(Holder(), true);
            b->transform()->set_position(carDatas[i].panelPos);
            b->transform()->set_localScale(Vector3(1.0f));
            carDatas[i].carObject = b;
            if (Box* box = b->GetComponent<Box>()) box->Init(i);
        }
    }
}

// pos must be on the board, as it is used unchecked. Null means there was no pool or no template,
// and then neither the slot's view nor its record has been touched.
GameObject* GroupMgr::PlaceTank(int pos, int m_level, bool grow) {
    CarObjectPool* pool = CarObjectPool::Instance();
    GameObject* o = pool ? pool->Get(TankName(m_level), "") : nullptr;
    if (!o) return nullptr;
    Transform* t = o->transform();
    // A pooled tank arrives far away, under another parent and with its last rotation, so each of
    // these is set anew.
    t->SetParent(Holder(), true);
    t->set_position(carDatas[pos].panelPos);
    t->set_localEulerAngles(Vector3(-90.0f, 0.0f, 125.0f));
    if (grow) {
        t->set_localScale(Vector3(0.0f));
        Tweens::Scale(t, 1.0f, 0.2f);
    } else {
        t->set_localScale(Vector3(1.0f));
    }
    ShowLevel(pos, m_level);
    carDatas[pos].carObject = o;
    // A reused tank still carries its last slot number, so it is told the new one before it can be
    // dragged.
    if (Drag* d = o->GetComponent<Drag>()) d->ReStart(pos);
    SetSlot(pos, m_level);
    return o;
}

void GroupMgr::ShowCar(int m) {
    if (m == 0) return;
    CarObjectPool* pool = CarObjectPool::Instance();
    if (!pool) return;
    if (GameObject* old = showCarObj.get()) {
        // At once: the pool may hand this very tank back below.
        if (auto* turn = old->GetComponent<TaskelSmoothUi3DCamera>()) DestroyImmediate(turn);
        // The collider and the first child were switched off for show. The pool hands objects out
        // as they were parked, so both are switched on again, or the next board tank could not be
        // picked up.
        if (auto* c = old->GetComponent<BoxCollider>()) c->set_enabled(true);
        if (old->transform()->childCount() > 0) old->transform()->GetChild(0)->gameObject()->SetActive(true);
        pool->Return(old);
        showCarObj.reset();
    }
    GameObject* o = pool->Get(TankName(std::min(m, kMaxLevel)), "");
    if (!o) return;
    Transform* t = o->transform();
    t->SetParent(Holder(), false);
    t->set_localPosition(Vector3(0.9f, -0.3f, -5.5f));
    t->set_localEulerAngles(Vector3(-90.0f, 0.0f, 125.0f));
    t->set_localScale(Vector3(2.0f));
    o->AddComponent<TaskelSmoothUi3DCamera>();
    // Without its collider the show tank cannot be dragged like one on the board.
    if (auto* c = o->GetComponent<BoxCollider>()) c->set_enabled(false);
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
    showCarObj = o;
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
}

void GroupMgr::UpdateAttribute() {
    if (level == 0) return;
    const QualityConfig* q = Row(level);
    if (!q) return;
    // Besides the texts this updates the record, so it has to run after each change of level.
    if (PlayerModel* r = Record()) r->offlineGold = q->Online;
    if (TextMesh* t = text_speed.get()) t->text = std::to_string(q->speed);
    if (TextMesh* t = text_power.get()) t->text = std::to_string(q->power);
    if (TextMesh* t = text_offline.get()) t->text = std::to_string(q->Online);
}

// ---------------------------------------------------------------------------------------
// Slots

void GroupMgr::AddCar(int pos, int m_level) {
    if (pos < 0 || pos >= kSlots) return;
    if (m_level < 1 || m_level > kMaxLevel) {
        Debug::LogWarning("GroupMgr.AddCar: no tank of level " + std::to_string(m_level));
        return;
    }
    // A level 2 tank moves the guide to step 3; GuideCar sends step 2 and Play step 4.
    if (m_level == 2 && isGuide) {
        if (PlayerModel* r = Record()) r->isCommonGuide = true;
        EventMgr::DispachEvent(EventName::GROUP_GUIDE, 3);
    }
    if (!PlaceTank(pos, m_level, true)) return;
    Effect("eff_synthetic", Holder(), carDatas[pos].panelPos, 2.0f, 2.0f);
    // Comes last because it may open panels and take another tank from the pool for show.
    UpdateMaxLevel(m_level, pos);
}

void GroupMgr::AddCarByShop(int pos, int m_level) {
    if (pos < 0 || pos >= kSlots || m_level < 1 || m_level > kMaxLevel) return;
    // Unlike AddCar this plays no effect and leaves the top level alone.
    PlaceTank(pos, m_level, false);
    HasShopCar();
}

void GroupMgr::AddCar() {
    // In the guide a press places a level 1 tank. Outside it no tank is placed, and the player is
    // only told when no slot is free.
    if (isGuide) {
        GuideCar();
        return;
    }
    for (int i = 0; i < kSlots; ++i)
        if (Slot(i) == 0) return;  // a free slot: the button has nothing to sell yet
    ShowTip("Not enough space");
}

void GroupMgr::GuideCar() {
    int pos = -1;
    // Takes the lowest slot that holds 0; a box holds -1 and so is not free.
    for (int i = 0; i < kSlots && pos < 0; ++i)
        if (Slot(i) == 0) pos = i;
    if (pos < 0) {
        ShowTip("Not enough space");
        return;
    }
    if (!PlaceTank(pos, 1, true)) return;
    Effect("eff_synthetic", Holder(), carDatas[pos].panelPos, 2.0f, 2.0f);
    ++GuideCarCount;
    Save();
    // Two tanks are what a first merge needs, so the guide moves on at exactly the second and
    // later ones send nothing.
    if (GuideCarCount == 2) EventMgr::DispachEvent(EventName::GROUP_GUIDE, 2);
}

// Clears the slot's view and pays for the tank, but leaves the slot's number in the record to the
// caller, as Drag::Recycle does.
void GroupMgr::DeleteCar(int index, int m_level) {
    if (index < 0 || index >= kSlots) return;
    Effect("eff_recycle", Holder(), carDatas[index].panelPos, 1.0f, 2.0f);
    const QualityConfig* q = Row(m_level);
    // Pays the row's plain cost, without the shop's surcharge. A level with no row pays nothing,
    // yet the slot is still cleared.
    if (PlayerModel* r = Record(); r && q) r->gold += q->cost;
    EventMgr::DispachEvent(EventName::UPDATE_GOLD);
    // After the payment, so that the shop mark is judged by the new sum.
    HasShopCar();
    ShowLevel(index, 0);
    PlaySound("huishouAudio");
}

void GroupMgr::ShowLevel(int pos, int m_level) {
    if (pos < 0 || pos >= kSlots) return;
    CarData& d = carDatas[pos];
    // Only a tank has a sign: 0 and -1 both hide it, though a box keeps its carObject.
    if (GameObject* s = d.levelObj.get()) s->SetActive(m_level > 0);
    if (m_level > 0)
        if (TextMesh* t = d.levelText.get()) t->text = std::to_string(m_level);
    // An emptied slot forgets what stood in it.
    if (m_level == 0) d.carObject.reset();
}

void GroupMgr::ShowSameLevel(int pos, int m_level) {
    isShowSamelevel = true;
    // The held tank's own slot is left dark, as it cannot merge with itself.
    for (int i = 0; i < kSlots; ++i)
        if (GameObject* e = carDatas[i].effObj.get()) e->SetActive(i != pos && Slot(i) == m_level);
}

void GroupMgr::HideSameLevel() {
    // Highlights lit by GroupTip do not set the flag, so they are left alone here; Update puts
    // them out on the next tap.
    if (!isShowSamelevel) return;
    isShowSamelevel = false;
    for (CarData& d : carDatas)
        if (GameObject* e = d.effObj.get()) e->SetActive(false);
}

void GroupMgr::ShowDelete(bool isShow) {
    if (GameObject* b = btnDelete.get())
        b->transform()->set_localScale(isShow ? Vector3(1.2f, 1.2f, 1.0f) : Vector3(1.0f));
}

// The surcharge starts late: with a cost of 100 the price is 100 for bought 0 and 1, 108 for 2 and
// 116 for 3.
int GroupMgr::ShopPrice(int cost, int bought) { return cost + 8 * std::max(bought - 1, 0); }

bool GroupMgr::HasShopCar() {
    PlayerModel* r = Record();
    bool show = false;
    if (r) {
        // Only levels at least four below the record's count. At level 7 these are 1 to 3, below
        // level 5 there are none, and the search ends at the first one the player can pay for.
        for (int i = 1; i <= kMaxLevel && i <= r->level - 4 && !show; ++i) {
            if (i > int(carList.size())) break;
            // carLevelCount grows only as needed, so a level past its end has not been bought yet.
            const int n = i <= int(r->carLevelCount.size()) ? r->carLevelCount[i - 1] : 0;
            show = r->gold >= ShopPrice(carList[i - 1].cost, n);
        }
    }
    if (GameObject* p = point.get()) p->SetActive(show);
    return show;
}

void GroupMgr::ShopMaxTip() { ShowTip("Is already the max level"); }

void GroupMgr::GoCarShop() { UIMgr::Instance()->OpenPanel("CarShopPanel"); }

void GroupMgr::CreatFreeCar() {
    // The level comes from the field, so it has to be set before the call.
    if (freeLevel < 1 || freeLevel > kMaxLevel) {
        Debug::LogWarning("GroupMgr.CreatFreeCar: no free tank of level " + std::to_string(freeLevel));
        return;
    }
    int pos = -1;
    for (int i = 0; i < kSlots && pos < 0; ++i)
        if (Slot(i) == 0) pos = i;
    if (pos < 0) {
        ShowTip("Not enough space");
        return;
    }
    if (!PlaceTank(pos, freeLevel, true)) return;
    Effect("eff_synthetic", Holder(), carDatas[pos].panelPos, 2.0f, 2.0f);
    if (PlayerModel* r = Record()) {
        r->addCarCount += 1;
        if (int(r->carLevelCount.size()) < freeLevel) r->carLevelCount.resize(freeLevel, 0);
        // A free tank counts as bought, so it can raise the shop price of its level: going from 1
        // to 2 adds 8.
        r->carLevelCount[freeLevel - 1] += 1;
    }
    PlaySound("choujiangAudio");
}

void GroupMgr::UpdateCar() {
    // newLevel and upIndex are fields that must be set before the call; a bad pair is refused
    // before the slot is touched.
    if (newLevel < 1 || newLevel > kMaxLevel || upIndex < 0 || upIndex >= kSlots) {
        Debug::LogWarning("GroupMgr.UpdateCar: no tank of level " + std::to_string(newLevel) + " for slot " +
                          std::to_string(upIndex));
        return;
    }
    // PlaceTank only overwrites the slot's reference, so the old tank goes to the pool first or it
    // would stay standing there.
    if (GameObject* old = carDatas[upIndex].carObject.get())
        if (CarObjectPool* pool = CarObjectPool::Instance()) pool->Return(old);
    PlaceTank(upIndex, newLevel, false);
}

void GroupMgr::UpdateMaxLevel(int m_level, int) {
    // A level already reached changes nothing, so the panels open once for each new top level.
    if (m_level <= level) return;
    PlayerModel* r = Record();
    level = m_level;
    if (r) {
        r->addCarCount = 0;
        r->level = m_level;
    }
    UpdateAttribute();
    for (TextMesh* t : {text_speed.get(), text_power.get(), text_offline.get()}) {
        if (!t) continue;
        t->transform()->set_localScale(Vector3(0.0f));
        // The texts rest at scale 0.2, not 1; 0.3 is the time in seconds.
        Tweens::Scale(t->transform(), 0.2f, 0.3f).SetEase(Ease::OutBack);
    }
    if (inited_) ShowCar(m_level);
    if (ParticleSystem* p = pen1.get()) p->Play();
    if (ParticleSystem* p = pen2.get()) p->Play();
    UIMgr::Instance()->OpenPanel("MaxUpPanel");
    if (AsksForRating(m_level, r && r->iSEva)) UIMgr::Instance()->OpenPanel("EvaPanel");
    // overLevel follows the top level only while today is the loginDay date, and here it only
    // rises.
    if (r && IsFirstLoginDay(*r) && r->overLevel < m_level) r->overLevel = m_level;
}

bool GroupMgr::AsksForRating(int topLevel, bool rated) {
    // Odd levels from 7 to 45 ask, so 7 and 9 do while 8 and 47 do not.
    return !rated && topLevel >= 7 && topLevel <= 45 && topLevel % 2 == 1;
}

// Undoes both kinds of ShowWelfare, as it is not told which one ran.
void GroupMgr::CloseWelfare() {
    boxTime = 20;
    multip = 1;
}

Coroutine GroupMgr::UpEffect() {
    Ref<GroupMgr> self(this);
    EffectMgr* e = EffectMgr::Instance();
    GameObject* fx = e ? e->CreateEffect("eff_frostEnchant", 4.0f) : nullptr;
    // The effect lasts 4 s on its own terms, so after the waits it is reached through a reference
    // that is tested first.
    Ref<GameObject> f(fx);
    if (fx) {
        fx->transform()->SetParent(Holder(), true);
        fx->transform()->set_position(Vector3(0.0f, 0.0f, -30.0f));
        fx->transform()->set_localScale(Vector3(1.2f));
    }
    for (int i = 1; i <= 5; ++i) {
        co_await WaitForSeconds(0.4f);
        if (ParticleSystem* p = pen1.get()) p->Play();
        if (ParticleSystem* p = pen2.get()) p->Play();
        // The frost plays again two seconds in.
        if (i == 5)
            if (GameObject* o = f.get())
                for (ParticleSystem* p : o->GetComponentsInChildren<ParticleSystem>()) p->Play(false);
    }
}

// ---------------------------------------------------------------------------------------
// Hints

bool GroupMgr::FindPair(const std::vector<int>& slots, int& a, int& b) {
    // The lowest level wins, then the lowest slots: {3, 1, 3, 1} gives a = 1 and b = 3. The top
    // level is left out because two such tanks do not merge. Both results are reset for each
    // level, so a lone tank is never paired with one of another level.
    for (int lv = 1; lv < kMaxLevel; ++lv) {
        a = b = -1;
        for (int i = 0; i < int(slots.size()); ++i) {
            if (slots[i] != lv) continue;
            if (a < 0)
                a = i;
            else {
                b = i;
                return true;
            }
        }
    }
    a = b = -1;
    return false;
}

void GroupMgr::StartTip(float delay) {
    // One hint at a time: a new start replaces the waiting one, so repeated taps keep pushing it
    // back.
    StopTip();
    groupTip = StartCoroutine(GroupTip(delay));
    tipRunning_ = true;
}

void GroupMgr::StopTip() {
    if (tipRunning_) StopCoroutine(groupTip);
    tipRunning_ = false;
}

Coroutine GroupMgr::GroupTip(float delay) {
    co_await WaitForSeconds(delay);
    // Nothing is awaited after this, so the hint counts as finished before its events go out, and
    // a StopTip from a listener has nothing to stop.
    tipRunning_ = false;
    std::vector<int> slots(kSlots);
    for (int i = 0; i < kSlots; ++i) slots[i] = Slot(i);
    int a = -1, b = -1;
    // A mergeable pair is lit and its two centres are sent along; without one the hint points at
    // the play button.
    if (FindPair(slots, a, b)) {
        for (int i : {a, b})
            if (GameObject* e = carDatas[i].effObj.get()) e->SetActive(true);
        EventMgr::DispachEvent(EventName::HAND_GROUP,
                               std::vector<Vector3>{carDatas[a].panelPos, carDatas[b].panelPos});
    } else if (GameObject* p = btnPlay.get()) {
        EventMgr::DispachEvent(EventName::HAND_CLICK, p->transform()->position());
    }
}

void GroupMgr::Update() {
    if (!inited_) return;
    PlayerModel* r = Record();
    if (!isPlay && r && r->isCommonGuide && !isGuide && Input::GetMouseButtonDown(0)) {
        // Up to level 9 a tap puts the hint off by 3 s. At level 10 it only ends one still waiting
        // from level 9, and above that there are none.
        if (level <= 9) {
            StartTip(3.0f);
            EventMgr::DispachEvent(EventName::HAND_HIDE);
            // While a tank is held the highlights belong to ShowSameLevel and must stay lit.
            if (!isShowSamelevel)
                for (CarData& d : carDatas)
                    if (GameObject* e = d.effObj.get()) e->SetActive(false);
        } else if (level == 10) {
            StopTip();
            EventMgr::DispachEvent(EventName::HAND_HIDE);
        }
    }
    if (isTurn) TurnCamera();
}

void GroupMgr::LateUpdate() {
    // The drag layer's camera sees what the main camera sees, drawn on top.
    GameObject* dc = dragCamera.get();
    Camera* main = Camera::main();
    if (!dc || !main) return;
    // Done in LateUpdate, after Update has turned the main camera, so the two views do not drift a
    // frame apart.
    dc->transform()->set_position(main->transform()->position());
    dc->transform()->set_rotation(main->transform()->rotation());
    if (Camera* c = dc->GetComponent<Camera>()) c->fieldOfView = main->fieldOfView;
}

// ---------------------------------------------------------------------------------------
// Play and return

void GroupMgr::Play() {
    // isPlay picks the end point of the turn and isTurn starts it; the chapter begins only when
    // TurnCamera arrives.
    isPlay = true;
    isTurn = true;
    if (isGuide) {
        EventMgr::DispachEvent(EventName::GROUP_GUIDE, 4);
        isGuide = false;
        if (props) props->SetActive(true);
    }
    if (level <= 10) {
        StopTip();
        EventMgr::DispachEvent(EventName::HAND_HIDE);
        HideSameLevel();
    }
}

void GroupMgr::TurnCamera() {
    Camera* cam = Camera::main();
    if (!cam) {
        isTurn = false;
        return;
    }
    Transform* t = cam->transform();
    const Vector3 target = isPlay ? cam_play : cam_group;
    const Vector3 angles = isPlay ? Vector3(0.0f) : Vector3(28.0f, 0.0f, 0.0f);
    const float view = isPlay ? 60.0f : camView;
    const float dt = Time::deltaTime();
    Vector3 p = t->position();
    // velocity and temView carry the damping speeds from frame to frame, and are zeroed on arrival
    // so that the next turn starts at rest.
    p.x = Mathf::SmoothDamp(p.x, target.x, velocity.x, speed, dt);
    p.y = Mathf::SmoothDamp(p.y, target.y, velocity.y, speed, dt);
    p.z = Mathf::SmoothDamp(p.z, target.z, velocity.z, speed, dt);
    t->set_position(p);
    t->set_rotation(Quat::Slerp(t->rotation(), Quat::Euler(angles), dt * rotateSpeed));
    cam->fieldOfView = Mathf::SmoothDamp(cam->fieldOfView, view, temView, speed, dt);
    // The damping only creeps up on its target, so a distance below 0.1 counts as arrival and the
    // exact pose is then set. Position alone decides; angles and view are snapped along with it.
    if (Vec3::Distance(p, target) >= 0.1f) return;
    t->set_position(target);
    t->set_eulerAngles(angles);
    velocity = Vector3(0.0f);
    temView = 0.0f;
    // Cleared before the arrival events, so a turn that a listener starts is not cancelled.
    isTurn = false;
    if (isPlay) {
        EventMgr::DispachEvent(EventName::START_CHAPTER);
        RenderSettings::fogStartDistance = fogstart;
        RenderSettings::fogEndDistance = fogend;
        cam->fieldOfView = 60.0f;
    } else {
        ArriveAtBoard();
        cam->fieldOfView = camView;
    }
}

void GroupMgr::ArriveAtBoard() {
    PlayerModel* r = Record();
    // Reached by a player who started in the battle and now sees the board without having had the
    // guide. OpenGuide sets the flag, so this happens once.
    if (r && !r->isCommonGuide) OpenGuide();
}

void GroupMgr::GoGroup(int result) {
    isPlay = false;
    isTurn = true;
    // Sent before SetChapter below, while the model still names the chapter just played.
    EventMgr::DispachEvent(EventName::CLEAR_PRE_CHAPTER);
    BattleModel* model = BattleModel::Instance();
    if (result == 1) {
        // On to the next stage when the stage table has it.
        StageMgr* stages = StageMgr::Instance();
        if (model && stages) {
            const int next = stages->NextStageID();
            // When the table has no such stage the current one stays set and can be played again.
            if (stages->ActiveTable().count(next)) model->SetChapter(next);
        }
        EventMgr::DispachEvent(EventName::UPDATE_PLAYER);
    } else {
        if (model) model->TotalScore = 0.0f;
        EventMgr::DispachEvent(EventName::UPDATE_SCORE);
    }
    EventMgr::DispachEvent(EventName::UPDATE_GAME_STATE);
    EventMgr::DispachEvent(EventName::PLAYER_RESURGENCE);
    EventMgr::DispachEvent(EventName::SHOW_HOME_ABOUT);
    EventMgr::DispachEvent(EventName::RESET_GAME);
    HasShopCar();
    PlayerModel* r = Record();
    if (level <= 9 && r && r->isCommonGuide) StartTip(2.5f);
}

// ---------------------------------------------------------------------------------------
// Gift boxes

int GroupMgr::BoxContent(int L) {
    // Levels below 8 give 1, then 8 gives 2 and 9 gives 3. From 10 on it is half the level,
    // rounded down, less one: 10 and 11 give 4, 20 gives 9.
    int lv = L < 8 ? 1 : L == 8 ? 2 : L == 9 ? 3 : L / 2 - 1;
    return std::clamp(lv, 1, kMaxLevel);
}

void GroupMgr::OpenBox(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    // Box::Open returns the box to the pool itself once this event is handled, so the slot only
    // has to forget it. AddCar then replaces the -1 with the tank's level.
    carDatas[slot].carObject.reset();
    AddCar(slot, BoxContent(level));
    PlaySound("choujiangAudio");
    Save();
}

void GroupMgr::CreateBox(int slot) {
    if (isGuide || slot < 0 || slot >= kSlots) return;
    if (Slot(slot) != 0) {
        Debug::LogWarning("GroupMgr.CreateBox: slot " + std::to_string(slot) + " is not empty");
        return;
    }
    CarObjectPool* pool = CarObjectPool::Instance();
    GameObject* b = pool ? pool->Get("box", "") : nullptr;
    if (!b) return;
    // Marked only once there is a box to show, and before it lands, so the searches for a free
    // slot pass over it during the fall.
    SetSlot(slot, -1);
    Transform* t = b->transform();
    t->SetParent(Holder(), true);
    const Vector3 c = carDatas[slot].panelPos;
    BoxCollider* col = b->GetComponent<BoxCollider>();
    // Off while the box falls, so a tap cannot open it in the air; the end of the move turns it on
    // again.
    if (col) col->set_enabled(false);
    t->set_position(Vector3(c.x, 5.0f, c.z));
    t->set_localScale(Vector3(1.0f));
    Ref<BoxCollider> rc(col);
    Tweens::Move(t, Vector3(c.x, -0.5f, c.z), 0.2f).OnComplete([rc] {
        if (BoxCollider* k = rc.get()) k->set_enabled(true);
    });
    carDatas[slot].carObject = b;
    if (Box* box = b->GetComponent<Box>()) box->Init(slot);
}

void GroupMgr::ShowWelfare(int type) {
    // Type 1 sets the multiplier and any other type shortens boxTime from 20 to 10; either lasts
    // until CloseWelfare.
    if (type == 1)
        multip = 2;
    else
        boxTime = 10;
}
