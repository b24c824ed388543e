#pragma once
// Map lookups that yield the value type's default (null, 0) for a missing key.
#include <type_traits>

class DictTool {
public:
    template <class Map, class Key>
    static typename Map::mapped_type GetValue(const Map& map, const Key& key) {
        auto it = map.find(key);
        if (it == map.end()) return typename Map::mapped_type{};
        return it->second;
    }
};
