#pragma once
// Stand-in for the chapter result window until it lands.
class BossSettlementPanel {};
