#pragma once
// The object graph of one MS-NRBF stream, as read: class records with their member values,
// strings and arrays, keyed by object id. Typed records are built from it afterwards
// (NrbfCodec.h), so a stream is fully checked before anything of the game sees it.
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/nrbf/NrbfFormat.h"

namespace nrbf {

struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType prim = PrimitiveType::Null;
    uint64_t bits = 0;  // the primitive's value, zero-extended little-endian bytes
    int32_t ref = 0;

    static Value Null() { return {}; }
    static Value Prim(PrimitiveType t, uint64_t b) { return {Kind::Primitive, t, b, 0}; }
    static Value Ref(int32_t id) { return {Kind::Reference, PrimitiveType::Null, 0, id}; }
};

struct ClassInfo {
    std::string name;
    std::vector<std::string> members;
    std::vector<BinaryType> types;
    std::vector<PrimitiveType> prims;  // element type of Primitive and PrimitiveArray members
    bool system = false;
    // Index of a member by name, -1 when the class has none of that name.
    int Find(std::string_view member) const;
};

struct Object {
    enum class Kind : uint8_t { Class, String, PrimitiveArray, ReferenceArray };
    Kind kind = Kind::Class;
    int32_t id = 0;
    const ClassInfo* cls = nullptr;            // Class
    std::vector<Value> values;                 // Class: members in stream order; arrays: the elements
    std::string text;                          // String
    PrimitiveType prim = PrimitiveType::Null;  // PrimitiveArray element type
};

class Graph {
public:
    int32_t rootId = 0;
    const Object* Find(int32_t id) const {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : &objects_[it->second];
    }
    size_t objectCount() const { return objects_.size(); }

private:
    friend class Parser;
    std::deque<Object> objects_;
    std::unordered_map<int32_t, uint32_t> index_;
    std::deque<ClassInfo> classes_;
};

// Which class names a stream may carry; every other class is refused.
using ClassFilter = std::function<bool(std::string_view)>;

// Reads a whole stream. False, with a short reason in `error`, on anything malformed,
// unsupported, out of bounds or not allowed by the filter.
bool Parse(std::span<const uint8_t> data, const ClassFilter& allowed, Graph& out, std::string& error);

}  // namespace nrbf
