#pragma once
// The buff of the helper tanks. It comes with the buffs' issue: until then it makes no
// helper, so a tank change has none to carry over.
#include <vector>

#include "engine/core/MonoBehaviour.h"

class SeperateBuff : public engine::MonoBehaviour {
    VT_COMPONENT(SeperateBuff)
public:
    std::vector<engine::Ref<engine::GameObject>> Separations;  // helper tanks, at most 6

    void CreateSeparation() {}
    void ClearSeparations() {}
};
