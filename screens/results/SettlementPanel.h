#pragma once
// Stand-in for the stage result window until it lands.
class SettlementPanel {};
