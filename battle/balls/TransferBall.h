#pragma once
// A ball whose periodic skill sends the balls touching it (never another of its kind nor a
// changing ball) to a random place: hidden for 2 s, then shown there at rest.
#include <string>

#include "battle/balls/BaseBall.h"

class TransferBall : public BaseBall {
    VT_COMPONENT(TransferBall)
public:
    static constexpr int MIN_Y = 2;   // destination heights 2 to 13
    static constexpr int MAX_Y = 14;  // exclusive

    void MyInit() override;
    void OnSkill(std::span<BaseBall* const> lists) override;

    // Sends `obj` to `pos` after its hidden time. The routine belongs to the sent ball, so it
    // comes back whatever becomes of this one, and only while it is the same spawn.
    static void Transfer(BaseBall* obj, const engine::Vector3& pos);
    static void TransferSuccess(BaseBall* obj, const engine::Vector3& pos);

    // Whether this ball may send `b`.
    bool Sendable(const BaseBall& b) const;

private:
    static engine::Coroutine TransferRoutine(engine::Ref<BaseBall> obj, std::string code, engine::Vector3 pos);
};
