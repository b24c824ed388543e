/*
 * Spawns, pools, finds and retires balls. CreateBall takes an object from Get, sets it up through
 * OnInit and adds it to the live list. RemoveBall and Clear mark a ball dead, cut its listeners
 * and slow-downs and hand it to Return, which parks it in the static pool for a later Get. Awake
 * fills the row table and the name-to-id map that spawning relies on.
 */
#include "battle/balls/BallMgr.h"

#include <algorithm>

#include "battle/balls/BallBuffMgr.h"
#include "battle/balls/BallType.h"
#include "battle/balls/BaseBall.h"
#include "battle/balls/FireBallView.h"
#include "battle/balls/TagType.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticResets.h"
#include "engine/tween/Tween.h"
#include "framework/core/ClonePool.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/ResourceMgr.h"

using engine::GameObject;
using engine::Vector3;

engine::Ref<BallMgr> BallMgr::instance;
std::unordered_map<std::string, std::vector<engine::Ref<GameObject>>> BallMgr::pool;

namespace {

// A pooled ball takes no running tween into its next spawn.
void KillTweens(engine::Transform* t) {
    // Tweens are killed for the transform and for its object as targets, and then the same way for
    // the whole subtree.
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(t->gameObject());
    for (engine::Transform* c : t->children()) KillTweens(c);
}
}  // namespace

void BallMgr::Awake() {
    instance = this;
    parent = GameObject::Find("GameMain");
    balls.clear();
    EventMgr::AddEventListener(EventName::EXECUTE_GUIDE, this, [this](const EventArg& a) { Guide(a.AsInt()); }, 1);
    LoadTable();
    BallTypeDic.clear();
    // Ids follow the order of BALL_NAME: NormalBall at index 0 gets 1001 and MucusBall at index 12
    // gets 1013. Reordering that array would therefore pair kinds with the wrong table rows.
    for (size_t i = 0; i < BallType::BALL_NAME.size(); ++i)
        BallTypeDic.emplace(std::string(BallType::BALL_NAME[i]), BallType::FIRST_ID + int(i));
}

void BallMgr::OnDestroy() {
    // The guide listener captures this, so it must go before the manager does.
    EventMgr::RemoveDialogAllEvent(this);
    if (instance == this) instance.reset();
}

void BallMgr::LoadTable() {
    // Cleared first, so a missing asset leaves an empty table: FindRow then returns null for every
    // id instead of rows from an earlier load.
    ballDataDic_.clear();
    auto* text = ResourceMgr::Load<engine::TextAsset>("Util/BallJson");
    if (!text) {
        engine::Debug::LogError("发生错误: Util/BallJson not found");
        return;
    }
    BallDataList list;
    // The result needs no check: a failed parse has been logged already and leaves the list empty.
    BallDataList::Parse(text->text, list);
    // A later row with the same id replaces an earlier one.
    for (auto& row : list.ballDataList) ballDataDic_[row.ID] = row;
}

const BallJsonData* BallMgr::FindRow(int kindId) const {
    auto it = ballDataDic_.find(kindId);
    return it == ballDataDic_.end() ? nullptr : &it->second;
}

// The 0 for an unknown name cannot clash with a kind, since ids start at 1001.
int BallMgr::KindId(std::string_view name) const {
    auto it = BallTypeDic.find(name);
    return it == BallTypeDic.end() ? 0 : it->second;
}

BaseBall* BallMgr::CreateBall(std::string_view templateName, const Vector3& pos, int level, int blood,
                              const BallData* data) {
    GameObject* o = Get(templateName);
    if (!o) return nullptr;
    auto* b = o->GetComponent<BaseBall>();
    if (!b) {
        engine::Debug::LogError("BallMgr.CreateBall: \"Ball/" + std::string(templateName) + "\" has no ball component");
        Return(o);
        return nullptr;
    }
    o->set_tag(std::string(TagType::ball));
    o->transform()->set_position(pos);
    // These three must be set before OnInit, which fills blood from maxBlood, takes the size from
    // level and looks up the kind id by type.
    b->maxBlood = blood;
    b->level = level;
    b->type = std::string(templateName);
    if (data) {
        b->OnInit(*data);
    } else {
        BallData fresh;
        b->OnInit(fresh);
    }
    // Must follow OnInit, which sets the bounce speed from data.OppositeHigh; the table's height
    // replaces it here. Without a row the ball stays in play with the speed OnInit gave it.
    if (const BallJsonData* row = FindRow(b->id)) {
        b->opposit = BounceSpeed(BattleModel::GRAVITY, float(row->OppositeHigh));
    } else {
        engine::Debug::LogError("BallMgr.CreateBall: the ball table has no row for " + std::string(templateName));
    }
    balls.push_back(b);
    return b;
}

GameObject* BallMgr::Get(std::string_view templateName) {
    // Return files objects under their own name, so the key has to match the name a clone carries:
    // "FrozenBall" is looked up as "FrozenBall(Clone)".
    const std::string key = std::string(templateName) + "(Clone)";
    auto it = pool.find(key);
    if (it != pool.end()) {
        auto& list = it->second;
        while (!list.empty()) {
            engine::Ref<GameObject> r = list.front();
            list.erase(list.begin());
            if (r) return r.get();  // objects of an earlier scene are gone: skip them
        }
    }
    const std::string path = "Ball/" + std::string(templateName);
    auto* proto = ResourceMgr::Load<GameObject>(path);
    if (!proto) {
        engine::Debug::LogError("BallMgr.Get: no ball template \"" + path + "\"");
        return nullptr;
    }
    return engine::Instantiate(proto, parent ? parent->transform() : nullptr);
}

GameObject* BallMgr::Return(GameObject* o) {
    if (!o) return o;
    auto& list = pool[o->name()];
    // Returning twice must not hand the same object out twice.
    if (std::find(list.begin(), list.end(), engine::Ref<GameObject>(o)) == list.end()) list.emplace_back(o);
    if (parent) o->transform()->SetParent(parent->transform());
    o->transform()->set_position(ClonePool::Parking());
    o->transform()->set_localScale(Vector3(1.0f));
    KillTweens(o->transform());
    if (auto* b = o->GetComponent<BaseBall>()) b->OnReturnedToPool();
    return o;
}

void BallMgr::RemoveBall(BaseBall* o) {
    if (!o) return;
    // Marked dead before anything else, so the ball's own callbacks and GetRangeBall already
    // ignore it while it is being taken down.
    o->dead = true;
    // A pooled ball keeps no listeners and no slow-downs into its next spawn.
    EventMgr::RemoveDialogAllEvent(o);
    BallBuffMgr::RemoveBall(o->gameObject());
    Return(o->gameObject());
    // Null references to balls that were destroyed elsewhere are swept out in the same pass.
    std::erase_if(balls, [o](const engine::Ref<BaseBall>& r) { return r == o || !r; });
}

void BallMgr::Clear() {
    // Walk a copy: returning a ball may not change the list, but a kind's hook might.
    std::vector<engine::Ref<BaseBall>> live = balls;
    for (auto& r : live) {
        BaseBall* b = r.get();
        if (!b) continue;
        b->dead = true;
        EventMgr::RemoveDialogAllEvent(b);
        BallBuffMgr::RemoveBall(b->gameObject());
        Return(b->gameObject());
    }
    balls.clear();
    // Fireballs of the field cleared must not end a run on the next one.
    FireBallView::EndAll();
}

void BallMgr::GetRangeBall(GameObject* obj, float dis, bool hasMe, std::vector<BaseBall*>& out) const {
    out.clear();
    if (!obj) return;
    const Vector3 at = obj->transform()->position();
    for (auto& r : balls) {
        BaseBall* b = r.get();
        if (!b || !b->isActive || b->dead) continue;
        GameObject* go = b->gameObject();
        if (!go->CompareTag(TagType::ball)) continue;
        if (!hasMe && go == obj) continue;
        // The squared distance against an unsquared reach: a reach of 15 covers about 4 units.
        const float sq = engine::Vec3::SqrMagnitude(go->transform()->position() - at);
        // With a reach of 15 and a ball of scale 1.5 the limit is 15 + 0.75 = 15.75, so the ball
        // counts up to about 3.97 units away.
        if (sq <= go->transform()->localScale().x * 0.5f + dis) out.push_back(b);
    }
}

std::vector<BaseBall*> BallMgr::GetRangeBall(GameObject* obj, float dis, bool hasMe) const {
    std::vector<BaseBall*> out;
    GetRangeBall(obj, dis, hasMe, out);
    return out;
}

// An id without a row is returned as its digits, so the caller still gets text.
std::string BallMgr::GetBallNameByID(int kindId) const {
    if (const BallJsonData* row = FindRow(kindId)) return row->Name;
    return std::to_string(kindId);
}

void BallMgr::Guide(int step) {
    switch (step) {
        case 1:
        case 2: {
            const Vector3 at = step == 1 ? Vector3(-2.5f, 10.0f, 0.0f) : Vector3(2.5f, 10.0f, 0.0f);
            if (BaseBall* b = CreateBall(BallType::DropDownBall, at, 1, 3 * PlayerMgr::GetFirePower())) {
                // Set after CreateBall, because OnInit resets BallSpeed to 1 and takes dragEnergy
                // from the table.
                b->BallSpeed = 0.1f;
                // Half plus one makes the balls of steps 1 and 2 together exceed the full
                // SkillEnergy: for 100 each carries 51, which adds up to 102.
                b->dragEnergy = PlayerMgr::GetTankData(1).SkillEnergy / 2 + 1;
            }
            guideSteps = step;
            break;
        }
        case 3:
            if (BaseBall* b = CreateBall(BallType::DropDownBall, Vector3(0.0f, 10.0f, 0.0f), 1, 5 * PlayerMgr::GetFirePower()))
                b->BallSpeed = 0.1f;
            guideSteps = 3;
            break;
        case 4:
        // These steps spawn nothing and just record the progress.
        case 5: guideSteps = step; break;
        default: break;
    }
}

VT_REGISTER_COMPONENT(BallMgr)

VT_STATIC_RESET([] { BallMgr::pool.clear(); });
