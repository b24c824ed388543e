#pragma once
// What the battle tells the stage result's module when a stage ends. The module implements it;
// the director finds it by the module's class name, so the battle needs no screen's header.
class SettlementResult {
public:
    virtual ~SettlementResult() = default;
    // Banks the stage's result: a win or a loss.
    virtual void SetIsWin(bool isWin) = 0;
};
