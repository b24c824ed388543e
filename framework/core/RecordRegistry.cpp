/*
 * Maps the class names found in streams to decoders, and uses that map both to tell which classes
 * a stream may carry and to decode its root. Registrars in the record source files fill it before
 * main; lookups then take no lock, so nothing may be added once threads read it.
 */
#include "framework/core/RecordRegistry.h"

#include <map>

namespace {

struct Entry {
    RecordRegistry::Decoder record;
    RecordRegistry::Decoder list;
};

// Filled by static registrars before main; read-only afterwards.
std::map<std::string, Entry, std::less<>>& Entries() {
    // A local static exists as soon as the first registrar asks for it, whatever order the source
    // files are initialised in. std::less<> allows lookups by string_view.
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

}  // namespace

void RecordRegistry::Add(std::string name, Decoder record, Decoder list) {
    Entries().try_emplace(std::move(name), Entry{std::move(record), std::move(list)});
}

bool RecordRegistry::IsKnownClass(std::string_view name) {
    if (Entries().contains(name)) return true;
    std::string_view elem = nrbf::ListElementName(name);
    // Integer lists are named here because int has no entry of its own in the map.
    return !elem.empty() && (elem == nrbf::kInt32Name || Entries().contains(elem));
}

const nrbf::ClassFilter& RecordRegistry::Filter() {
    static const nrbf::ClassFilter f = [](std::string_view n) { return IsKnownClass(n); };
    return f;
}

std::any RecordRegistry::DecodeAny(const nrbf::Graph& g, std::string& error) {
    const nrbf::Object* root = g.Find(g.rootId);
    if (!root || root->kind != nrbf::Object::Kind::Class) {
        error = "the root of the stream is not an object of ours";
        return {};
    }
    const std::string& name = root->cls->name;
    std::string_view elem = nrbf::ListElementName(name);
    // Tried in order: the integer list, a record under its own name, then a list whose element is
    // a registered record.
    if (elem == nrbf::kInt32Name) return Build<List<int>>(g, error);
    if (auto it = Entries().find(name); it != Entries().end()) return it->second.record(g, error);
    if (!elem.empty())
        if (auto it = Entries().find(elem); it != Entries().end()) return it->second.list(g, error);
    error = "the root class \"" + name + "\" is not one of ours";
    return {};
}
