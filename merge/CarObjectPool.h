#pragma once
// A pool of idle scene objects keyed by copy name ("<template>(Clone)"): the board's tanks and
// gift boxes and the battle's fireballs. Taking an object hands it out as it was parked (not
// moved, shown or re-parented); the caller places it. Returning parks it at
// (10000, 10000, 10000), scale 1, under "GameMain", still active; its routines and tweens end.
// The start scene holds the one component; the idle lists live for the whole run.
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "framework/core/ClonePool.h"

class CarObjectPool : public engine::MonoBehaviour {
    VT_COMPONENT(CarObjectPool)
public:
    static CarObjectPool* Instance() { return instance.get(); }
    static void set_Instance(CarObjectPool* p) { instance = p; }

    // Idle objects of the whole run, shared by every instance.
    static inline ClonePool pool;

    engine::Ref<engine::GameObject> parent;  // "GameMain"

    // The first idle copy of `templateName`, else a new copy of the template at `path` (an
    // empty path means "Group/Car/<templateName>") under "GameMain". Null when the template
    // does not exist.
    engine::GameObject* Get(std::string_view templateName, std::string_view path);
    // Files `o` under its current name and parks it. Returning an idle object does nothing.
    engine::GameObject* Return(engine::GameObject* o);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<CarObjectPool> instance;
};
