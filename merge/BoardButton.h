#pragma once
// The board's three 3D buttons (Add, Play, CarShop). They answer only once the player is past
// the first-battle guide and the finger is not on a widget: a press grows the button, the
// release runs its action and shrinks it back.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

class BoardButton : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

protected:
    virtual engine::Vector3 Growth() const = 0;
    virtual float GrowTime() const = 0;
    virtual void Act() = 0;
    engine::Vector3 scale_{1.0f};
    bool pressed_ = false;

private:
    static bool Answers();
};

class Add : public BoardButton {
    VT_COMPONENT(Add)
protected:
    engine::Vector3 Growth() const override { return engine::Vector3(0.15f); }
    float GrowTime() const override { return 0.2f; }
    void Act() override;
};

class Play : public BoardButton {
    VT_COMPONENT(Play)
protected:
    engine::Vector3 Growth() const override { return engine::Vector3(0.15f, 0.15f, 0.0f); }
    float GrowTime() const override { return 0.15f; }
    void Act() override;
};

class CarShop : public BoardButton {
    VT_COMPONENT(CarShop)
protected:
    engine::Vector3 Growth() const override { return engine::Vector3(0.15f, 0.15f, 0.0f); }
    float GrowTime() const override { return 0.15f; }
    void Act() override;
};
