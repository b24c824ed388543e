#pragma once
// A ball whose final death throws six fireballs out in a star of random turn.
#include "battle/balls/BaseBall.h"

class ExplodeBall : public BaseBall {
    VT_COMPONENT(ExplodeBall)
public:
    static constexpr int FIREBALLS = 6;

    void MyInit() override;
    void MyDie() override;
};
