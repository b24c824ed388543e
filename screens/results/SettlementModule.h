#pragma once
// Stand-in for the stage result's module until it lands: banking a result does nothing yet.
class SettlementModule {
public:
    void SetIsWin(bool /*value*/) {}
};
