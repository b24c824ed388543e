#pragma once
// The managers' pool idiom: idle copies kept per copy name, which is the template's name
// followed by "(Clone)" (the name a copy of a template receives, and keeps for life).
// Idle copies stay active, parked far away under the manager's parent object.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

class ClonePool {
public:
    static std::string CopyName(std::string_view templateName) {
        return std::string(templateName) + "(Clone)";
    }
    static engine::Vector3 Parking() { return engine::Vector3(10000.0f, 10000.0f, 10000.0f); }

    // The first idle copy of the template, as it is (active, parked); null when none.
    engine::GameObject* Take(std::string_view templateName);
    // Take, or else a new copy of the template at folder + name (e.g. "Ball/" "NormalBall")
    // made under `parent`. Null (logged by the loader) when the template does not exist.
    engine::GameObject* Get(std::string_view folder, std::string_view templateName,
                            engine::Transform* parent);
    // Files `o` under its own name, puts it under `parent`, parks it and resets its scale;
    // its routines stop. False, with no effect at all, when it is already idle here.
    bool Return(engine::GameObject* o, engine::Transform* parent, const engine::Vector3& parking = Parking(),
                const engine::Vector3& scale = engine::Vector3(1.0f));

    int IdleCount(std::string_view copyName) const;
    bool IsIdle(const engine::GameObject* o) const;
    void Clear() { pools_.clear(); }

    // What every pool does to an object it takes back: its routines end.
    static void Quiet(engine::GameObject* o);

private:
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>, std::less<>> pools_;
};
