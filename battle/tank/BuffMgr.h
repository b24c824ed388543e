#pragma once
// The tank's buffs and the item pickups that grant them. One component of the battle scene;
// the static calls reach it through `instance` and do nothing (a logged warning for AddBuff)
// before it exists.
//
// Every listed buff is a live component of the current tank: a tank change ends the old
// tank's buffs (RemoveBuffsOf), so no stale entry keeps answering BuffExit.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "framework/core/ClonePool.h"

class BaseBuff;
class BattleItemView;

class BuffMgr : public engine::MonoBehaviour {
    VT_COMPONENT(BuffMgr)
public:
    static engine::Ref<BuffMgr> instance;
    // The scene's one manager; null while there is none.
    static BuffMgr* Instance() { return instance.get(); }

    std::vector<engine::Ref<BaseBuff>> buffs;  // active buffs, in order of addition
    std::map<std::string, engine::Ref<BaseBuff>, std::less<>> buffDict;  // by class name
    engine::Ref<engine::GameObject> parent;    // "GameMain"
    // The item pickups on the field (the ball kinds drop one only while few lie there).
    static inline std::vector<engine::Ref<engine::GameObject>> propsList;
    // Idle items by object name; lives for the whole run.
    static ClonePool propsPool;

    void Awake() override;
    void OnDestroy() override;

    // Attaches the buff of that class name to the current tank, or restarts it when it is
    // already running, and reports the pickup to the task check. Without a tank: logged,
    // nothing else.
    static void AddBuff(std::string_view buffType);
    // The live buff of that name, else a new component of that class on `object` (null,
    // logged, when no buff class has that name).
    static BaseBuff* GetBuff(std::string_view buffType, engine::GameObject* object);
    // Takes a buff off the list and its name out of the table; each buff's OnRemove calls it.
    static void RemoveBuff(BaseBuff* buff);
    // Ends every listed buff, or only the temporary ones when not `isForce`.
    static void RemoveAllBuff(bool isForce);
    // True when a buff of that class name is listed.
    static bool BuffExit(std::string_view name);
    // Lists a buff attached without AddBuff (the helper tanks a new tank takes over), so the
    // ends of a stage and a second pickup find it. Not a pickup: the task check is not told.
    static void ListBuff(BaseBuff* buff, std::string_view buffType);
    // A tank leaves play: its buffs end now rather than die unlisted with it.
    static void RemoveBuffsOf(const engine::GameObject* tank);

    // An item granting `buffType`, from the pool or new under "GameMain", scaled 1.5 and
    // listed; the dropping ball places it and sets its speeds. Null without a manager or
    // template (logged).
    static BattleItemView* CreatProps(std::string_view buffType);
    // Back to the pool (parked, scale 1) and off the list; a second return does nothing.
    static void RemoveProps(engine::GameObject* o);
    // Returns every listed item.
    static void ClearProps();

private:
    // Drops entries whose component has gone (or is going) away.
    void Prune();
};
