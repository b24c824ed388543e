#pragma once
// The helper tanks: a permanent buff that adds one small tank per pickup, at most six. The
// helpers line up to the tank's right and fire with each volley; a ball or the boss passing
// through one kills it, and the buff ends one second after its last helper died.
#include <vector>

#include "battle/buffs/BaseBuff.h"
#include "engine/core/Coroutine.h"

class SeperateBuff : public BaseBuff {
    VT_COMPONENT(SeperateBuff)
public:
    static constexpr int kMaxSeparations = 6;

    std::vector<engine::Ref<engine::GameObject>> Separations;  // helper tanks, in line order
    engine::Ref<engine::GameObject> parent;                     // "GameMain"

    void Awake() override;
    void OnDestroy() override;

    void OnInit() override;  // one more helper
    void OnRemove() override;

    // One more helper from "Player/Player4"; nothing when six stand already.
    void CreateSeparation();
    void CreateSeparations(int n);
    // Destroys every helper and empties the list (the tank leaves play).
    void ClearSeparations();
    // On "separation_daed": the helper dies. One that is no longer listed is ignored, so a
    // second contact end cannot end the buff twice.
    void SeparationDead(engine::GameObject* o);

    // Hides a helper: its mesh renderers below board level 15, its skinned one from there.
    static void Hide(engine::GameObject* o);

private:
    engine::Coroutine DeadLater(engine::Ref<engine::GameObject> o);
};
