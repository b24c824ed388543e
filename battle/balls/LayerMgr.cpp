/*
 * Keeps the layers of touching balls apart by editing the layer and the two overlap lists that
 * each ball carries; the manager holds no state itself. ReSetLayerUp and ReSetLayerDown handle a
 * contact's begin and end for one side only, changing just the lists of my. LayerUp and LayerDown
 * then pass a move on through the higher neighbours.
 */
#include "battle/balls/LayerMgr.h"

#include <algorithm>
#include <vector>

#include "battle/balls/BaseBall.h"

namespace {

constexpr int kLowest = 9;

void Forget(std::vector<engine::Ref<BaseBall>>& list, const BaseBall* ball) {
    std::erase_if(list, [ball](const engine::Ref<BaseBall>& r) { return r.get() == ball; });
}

}  // namespace

int LayerMgr::ReSetLayerUp(BaseBall* ball, BaseBall* my) {
    if (!ball || !my || ball->dead) return my ? my->Layer() : 0;
    const int a = ball->Layer();
    // Two balls on 9: my rises to 10 and files ball as lower. A call with the roles swapped then
    // finds 10 above 9 and files my as higher, with no second lift.
    if (a == my->Layer()) LayerUp(my);
    if (a < my->Layer()) my->LowOverlapList.emplace_back(ball);
    else my->HighOverlapList.emplace_back(ball);
    return my->Layer();
}

int LayerMgr::ReSetLayerDown(BaseBall* ball, BaseBall* my) {
    if (!ball || !my || ball->dead) return my ? my->Layer() : 0;
    // The entry must be gone before LayerDown, which looks for support in LowOverlapList.
    if (ball->Layer() < my->Layer()) Forget(my->LowOverlapList, ball);
    else Forget(my->HighOverlapList, ball);
    LayerDown(my);
    return my->Layer();
}

void LayerMgr::LayerUp(BaseBall* b) {
    const int L = b->Layer();
    // Layers only grow along the stack, so the recursion ends at the top layer.
    const std::vector<engine::Ref<BaseBall>> highs = b->HighOverlapList;
    // Neighbours right above make room first: with b on 9 and one on 10, that one goes to 11
    // before b takes 10.
    for (const auto& r : highs)
        if (BaseBall* h = r.get(); h && h->Layer() == L + 1) LayerUp(h);
    b->set_Layer(L + 1);
}

void LayerMgr::LayerDown(BaseBall* b) {
    const int L = b->Layer();
    if (L < kLowest + 1) return;
    // i counts the free layers beneath b. From 13 with a lower neighbour on 10, layers 12 and 11
    // are free, so i is 2 and b lands on 11; with no lower neighbour it lands on 9.
    int i = 0;
    for (; L - 1 - i >= kLowest; ++i) {
        const int below = L - 1 - i;
        const bool found = std::any_of(b->LowOverlapList.begin(), b->LowOverlapList.end(),
                                       [below](const engine::Ref<BaseBall>& r) { return r && r->Layer() == below; });
        if (found) break;
    }
    if (L - 1 - i < kLowest) i = L - kLowest;
    if (i == 0) return;
    // Set before the recursion, since the higher neighbours measure their own drop against b's new
    // layer.
    b->set_Layer(L - i);
    const std::vector<engine::Ref<BaseBall>> highs = b->HighOverlapList;
    for (const auto& r : highs)
        if (BaseBall* h = r.get(); h && h->Layer() == L + 1) LayerDown(h);
}

void LayerMgr::LeavePlay(BaseBall* ball) {
    std::vector<engine::Ref<BaseBall>> neighbours = ball->LowOverlapList;
    neighbours.insert(neighbours.end(), ball->HighOverlapList.begin(), ball->HighOverlapList.end());
    ball->LowOverlapList.clear();
    ball->HighOverlapList.clear();
    for (const auto& r : neighbours) {
        BaseBall* n = r.get();
        if (!n || n == ball) continue;
        // Taken out of both lists whatever the current layers are, and before LayerDown, so the
        // leaving ball no longer holds its neighbour up.
        Forget(n->LowOverlapList, ball);
        Forget(n->HighOverlapList, ball);
        if (!n->dead) LayerDown(n);
    }
}
