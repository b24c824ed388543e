#pragma once
// The plain ball: bounces, splits, and is coloured by its hit points against the tank's
// firepower.
#include <string>

#include "battle/balls/BaseBall.h"
#include "engine/core/Math.h"

class NormalBall : public BaseBall {
    VT_COMPONENT(NormalBall)
public:
    void MyAwake() override;
    void MyInit() override;
    void MyDamage() override;

    void ChangeColor();

    // Colour band of the hit points: 1 (most) to 4 (least) against range r.
    static int ColorBand(int blood, float r);
    // The material of a band.
    static const char* BandMaterial(int band);

    int ColorType() const { return colorType; }

private:
    engine::Color oldColor{1, 1, 1, 1};
    engine::Color newColor{1, 1, 1, 1};
    int colorType = 0;
    int oldColorType = 0;
};
