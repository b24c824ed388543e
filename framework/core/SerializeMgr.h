#pragma once
// The game's binary serialiser: the configuration lists and the save file, as MS-NRBF streams.
// Reading never trusts the bytes: any failure gives null and one "解析错误: " log line.
#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/RecordRegistry.h"
#include "framework/core/nrbf/NrbfCodec.h"

class SerializeMgr {
public:
    // Safe on any thread: keeps no state.
    template <class T>
    static std::vector<uint8_t> Serialize(const T& obj) {
        return nrbf::Encode(obj);
    }

    // The root of the stream as a std::shared_ptr<T> of its kind; empty on failure.
    static std::any Deserialize(std::span<const uint8_t> data);

    // Null when the stream cannot be read or its root is not a T. With strictNames a class
    // whose member name was damaged (an unknown member in place of a missing one) is refused
    // too, as the save is.
    template <class T>
    static std::unique_ptr<T> Deserialize(std::span<const uint8_t> data, bool strictNames = false) {
        std::string error;
        nrbf::Graph graph;
        std::unique_ptr<T> out;
        if (nrbf::Parse(data, RecordRegistry::Filter(), graph, error))
            out = nrbf::Decode<T>(graph, error, strictNames);
        if (!out) LogFailure(error);
        return out;
    }
    template <class T>
    static std::unique_ptr<T> Deserialize(std::string_view bytes) {
        return Deserialize<T>(AsBytes(bytes));
    }

    static std::span<const uint8_t> AsBytes(std::string_view s) {
        return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
    }

private:
    static void LogFailure(const std::string& why);
};
