#pragma once
// The classes a stream of ours may carry, taken from the records the game serialises: every
// configuration row, the player record and its nested records, and the generic lists of them.
// The reader builds nothing else.
#include <any>
#include <string>
#include <string_view>

#include "framework/core/nrbf/NrbfGraph.h"

class RecordRegistry {
public:
    static bool IsKnownClass(std::string_view name);
    static const nrbf::ClassFilter& Filter();
    // The root of a parsed stream as a std::shared_ptr<T> of its own kind (a record or a list
    // of records); empty, with the reason in `error`, when it cannot be built.
    static std::any DecodeAny(const nrbf::Graph& graph, std::string& error);
};
