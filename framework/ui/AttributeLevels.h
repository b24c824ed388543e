#pragma once
// The five upgrade levels as the tools below the screens set them. The upgrades module
// implements it; the debug tools find it by the module's class name, so they need no
// screen's header.
class AttributeLevels {
public:
    virtual ~AttributeLevels() = default;
    // Sets attribute `index` (0 fire speed, 1 fire power, 2 ability, 3 ability power, 4 skill
    // power) to `value` in the record and refreshes the upgrade screen.
    virtual void SetAttributeLevel(int index, int value) = 0;
};
