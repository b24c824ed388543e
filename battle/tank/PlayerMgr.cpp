/*
 * Loads the tank table on Awake, answers value queries from it and swaps the tank in play. A query
 * joins the player record's tank id and upgrade level to a table row, read afresh on each call, so
 * an upgrade counts from the next query. The static functions go through instance_ and give zero,
 * null or an empty result while no manager is awake. Spawn sets player_ and RemovePlayer clears
 * it, which keeps Player() in step with the tank on the field.
 */
#include "battle/tank/PlayerMgr.h"

#include "battle/flow/BattleModel.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/SeperateBuff.h"
#include "battle/skills/SkillMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticResets.h"
#include "framework/core/PlayerModel.h"

VT_REGISTER_COMPONENT(PlayerMgr)

using engine::GameObject;

engine::Ref<PlayerMgr> PlayerMgr::instance_;
ClonePool PlayerMgr::pool;

namespace {

// Lets RowAt return a reference even when the tank has no rows; it lives as long as the program,
// so the reference stays valid.
const TankJsonData kNoRow{};

// The live player record; before start-up has made one, a new player's record.
const PlayerModel& Record() {
    if (PlayerModel* m = BattleModel::Instance()->playerModel.get()) return *m;
    static const PlayerModel fresh;
    return fresh;
}

}  // namespace

void PlayerMgr::Awake() {
    instance_ = this;
    parent = GameObject::Find("GameMain");
    LoadTable();
}

void PlayerMgr::OnDestroy() {
    // If another manager has registered itself since, its registration must survive the end of
    // this one.
    if (instance_.get() == this) instance_.reset();
}

void PlayerMgr::LoadTable() {
    // Emptied before the load, so a missing file leaves no stale rows: lookups then fall through
    // to kNoRow.
    tankDic.clear();
    tankIds.clear();
    auto* text = engine::Resources::Load<engine::TextAsset>("Util/TankJson");
    if (!text) {
        engine::Debug::LogError("PlayerMgr: no tank table Util/TankJson; no tank can fire");
        return;
    }
    std::vector<std::string> errors;
    TankTable t = ParseTankTable(text->text, errors);
    // Errors are reported but do not stop the load; the rows the parser did return are taken over.
    for (const std::string& e : errors) engine::Debug::LogError("Util/TankJson: " + e);
    tankDic = std::move(t.tankDic);
    tankIds = std::move(t.ids);
}

const TankJsonData& PlayerMgr::RowAt(int id, int index, std::string_view what) {
    auto it = tankDic.find(id);
    // An absent tank and one with an empty list are treated alike, so below this point there is at
    // least one row and the clamp cannot give -1.
    if (it == tankDic.end() || it->second.empty()) {
        std::string key = "tank " + std::to_string(id);
        // insert reports true the first time a key is seen, so a getter called with every volley
        // logs the problem once.
        if (warned_.insert(key).second)
            engine::Debug::LogError("PlayerMgr: tank " + std::to_string(id) + " is not in the tank table");
        return kNoRow;
    }
    const auto& rows = it->second;
    if (index >= 0 && index < int(rows.size())) return rows[size_t(index)];
    // With 5 rows, index -1 (upgrade level 0) gives row 0 and index 7 gives row 4.
    int clamped = index < 0 ? 0 : int(rows.size()) - 1;
    // The key carries the kind of value too, so the same bad index is reported separately for fire
    // speed and fire power.
    std::string key = std::string(what) + " " + std::to_string(id) + " " + std::to_string(index);
    if (warned_.insert(key).second)
        engine::Debug::LogError("PlayerMgr: " + std::string(what) + " row " + std::to_string(index) + " of tank " +
                                std::to_string(id) + " is beyond its " + std::to_string(rows.size()) +
                                " rows; row " + std::to_string(clamped) + " is used");
    return rows[size_t(clamped)];
}

BasePlayer* PlayerMgr::Player() {
    PlayerMgr* m = Instance();
    return m ? m->player_.get() : nullptr;
}

int PlayerMgr::GetTankLevelCount() {
    PlayerMgr* m = Instance();
    if (!m) return 0;
    auto it = m->tankDic.find(Record().Id);
    // The cap is the Level written in the last row, not the number of rows.
    return it == m->tankDic.end() || it->second.empty() ? 0 : it->second.back().Level;
}

TankJsonData PlayerMgr::GetTankData(int level) {
    PlayerMgr* m = Instance();
    return m ? m->RowAt(Record().Id, level, "data") : kNoRow;
}

const TankJsonData* PlayerMgr::GetTankData(int ID, int level) {
    PlayerMgr* m = Instance();
    if (!m) return nullptr;
    auto it = m->tankDic.find(ID);
    if (it == m->tankDic.end() || level < 0 || level >= int(it->second.size())) return nullptr;
    // Points into tankDic itself, so it must not be kept across a LoadTable, which replaces the
    // rows. The one-argument overload returns a copy instead.
    return &it->second[size_t(level)];
}

int PlayerMgr::GetFireSpeed() {
    PlayerMgr* m = Instance();
    // Upgrade levels count from 1 and rows from 0: level 3 reads rows[2]. FireSpeed, FireNum and
    // FireDelay all hang on fireSpeedLevel, so one upgrade moves the three together.
    return m ? m->RowAt(Record().Id, Record().fireSpeedLevel - 1, "fire speed").FireSpeed : 0;
}
int PlayerMgr::GetFireNum() {
    PlayerMgr* m = Instance();
    return m ? m->RowAt(Record().Id, Record().fireSpeedLevel - 1, "fire speed").FireNum : 0;
}
float PlayerMgr::GetFireTime() {
    PlayerMgr* m = Instance();
    // FireDelay is in milliseconds; dividing by 1000.0 keeps the fraction, so 250 becomes 0.25
    // seconds.
    return m ? float(m->RowAt(Record().Id, Record().fireSpeedLevel - 1, "fire speed").FireDelay / 1000.0) : 0.0f;
}
int PlayerMgr::GetFirePower() {
    PlayerMgr* m = Instance();
    return m ? m->RowAt(Record().Id, Record().firePowerLevel - 1, "fire power").FirePower : 0;
}
int PlayerMgr::GetAbility() {
    PlayerMgr* m = Instance();
    return m ? m->RowAt(Record().Id, Record().abilityLevel - 1, "ability").AbilityDelay : 0;
}
int PlayerMgr::GetAbilityPower() {
    PlayerMgr* m = Instance();
    return m ? m->RowAt(Record().Id, Record().abilityPowerLevel - 1, "ability power").AbilityPower : 0;
}
int PlayerMgr::GetSkillPower() {
    PlayerMgr* m = Instance();
    return m ? m->RowAt(Record().Id, Record().skillPowerLevel - 1, "skill power").SkillPower : 0;
}
// For example, 3 bullets of power 20 give 3 * 20 * 10 = 600.
float PlayerMgr::GetColorRange() { return float(GetFireNum() * GetFirePower() * 10); }

std::vector<int> PlayerMgr::GetTankId() {
    PlayerMgr* m = Instance();
    return m ? m->tankIds : std::vector<int>{};
}

GameObject* PlayerMgr::Get(std::string_view name) {
    PlayerMgr* m = Instance();
    engine::Transform* p = m && m->parent ? m->parent->transform() : nullptr;
    return pool.Get("Player/", name, p);
}

GameObject* PlayerMgr::Return(GameObject* o) {
    PlayerMgr* m = Instance();
    engine::Transform* p = m && m->parent ? m->parent->transform() : nullptr;
    pool.Return(o, p);
    return o;
}

GameObject* PlayerMgr::Spawn(int id, bool setId) {
    const std::string name = "Player" + std::to_string(id);
    GameObject* o = Get(name);
    if (!o) {
        engine::Debug::LogError("PlayerMgr: no tank template Player/" + name);
        return nullptr;
    }
    auto* tank = o->GetComponent<BasePlayer>();
    if (!tank) {
        engine::Debug::LogError("PlayerMgr: template Player/" + name + " has no tank component");
        engine::Destroy(o);
        return nullptr;
    }
    // Set after both failure exits, so player_ never points at an object without a tank component.
    // When CreatePlayer has already removed the old tank, a failure here leaves no current tank.
    player_ = tank;
    o->transform()->set_position(StartPosition());
    // Position and id are in place before OnInit runs, so a tank can rely on them there. Without
    // setId the tank keeps the Id its template carries.
    if (setId) tank->Id = id;
    tank->OnInit();
    return o;
}

GameObject* PlayerMgr::CreatePlayer() {
    PlayerMgr* m = Instance();
    if (!m) return nullptr;
    const int id = Record().Id;
    // Counted before the removal, which clears them.
    int helpers = 0;
    if (BasePlayer* old = m->player_.get()) {
        if (auto* buff = old->GetComponent<SeperateBuff>())
            for (auto& h : buff->Separations)
                if (h) ++helpers;
        RemovePlayer(old->gameObject());
    }
    GameObject* o = m->Spawn(id, true);
    // A new tank that already carries the buff is left as it is; the old count is not added on
    // top.
    if (o && helpers > 0 && !o->GetComponent<SeperateBuff>()) {
        // The buff makes the first helper as it is added; the others follow, so the new tank
        // has as many helpers as the old one.
        auto* buff = o->AddComponent<SeperateBuff>();
        // Starts at 1 for the helper made by the buff's Awake: 3 old helpers mean two more calls.
        for (int i = 1; i < helpers; ++i) buff->CreateSeparation();
    }
    return o;
}

GameObject* PlayerMgr::CreatePlayer(int ID) {
    PlayerMgr* m = Instance();
    if (!m) return nullptr;
    // Unlike the overload without an id, this one does not carry the old tank's helpers over.
    if (BasePlayer* old = m->player_.get()) RemovePlayer(old->gameObject());
    return m->Spawn(ID, false);
}

void PlayerMgr::RemovePlayer(GameObject* o) {
    if (!o) return;
    // Helpers stand under "GameMain", not under the tank, so destroying the tank would leave them
    // behind.
    if (auto* buff = o->GetComponent<SeperateBuff>()) buff->ClearSeparations();
    if (SkillMgr* skills = SkillMgr::Instance()) skills->RemoveSkill(o);
    PlayerMgr* m = Instance();
    // Removing some other tank must not make the manager forget the current one.
    if (m && m->player_ && m->player_->gameObject() == o) m->player_.reset();
    // Out of play at once: the object itself goes at the end of the frame, and must not read
    // the finger, fire or touch a ball until then.
    o->SetActive(false);
    engine::Destroy(o);
}

void PlayerMgr::OnReset() {
    if (BasePlayer* p = Player()) p->OnReset();
}

VT_STATIC_RESET([] { PlayerMgr::pool.Clear(); });
