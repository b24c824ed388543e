/*
 * Holds the list inside a function, so Add works during static initialisation, whichever source
 * file registers first.
 */
#include "engine/core/StaticResets.h"

#include <vector>

namespace engine {

namespace {
std::vector<StaticResets::Fn>& Resets() {
    static std::vector<StaticResets::Fn> resets;
    return resets;
}
}  // namespace

bool StaticResets::Add(Fn reset) {
    Resets().push_back(reset);
    return true;
}

void StaticResets::ResetAll() {
    for (Fn f : Resets()) f();
}

}  // namespace engine
