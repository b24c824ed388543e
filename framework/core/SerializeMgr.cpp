/*
 * Decodes a stream whose root type the caller does not name: the bytes become a graph,
 * RecordRegistry picks the type, and an empty result from either step is logged.
 */
#include "framework/core/SerializeMgr.h"

#include "engine/core/Application.h"

std::any SerializeMgr::Deserialize(std::span<const uint8_t> data) {
    std::string error;
    nrbf::Graph graph;
    std::any out;
    if (nrbf::Parse(data, RecordRegistry::Filter(), graph, error))
        out = RecordRegistry::DecodeAny(graph, error);
    if (!out.has_value()) LogFailure(error);
    return out;
}

void SerializeMgr::LogFailure(const std::string& why) {
    engine::Debug::LogError("解析错误: " + why);
}
