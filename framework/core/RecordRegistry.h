#pragma once
// The classes a stream of ours may carry: every record type registers itself from its own file
// (VT_REGISTER_RECORD), and with it the generic list of that record. The reader builds nothing
// else.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/List.h"
#include "framework/core/nrbf/NrbfCodec.h"
#include "framework/core/nrbf/NrbfGraph.h"

class RecordRegistry {
public:
    using Decoder = std::function<std::any(const nrbf::Graph&, std::string&)>;

    static bool IsKnownClass(std::string_view name);
    static const nrbf::ClassFilter& Filter();
    // The root of a parsed stream as a std::shared_ptr<T> of its own kind (a record or a list
    // of records); empty, with the reason in `error`, when it cannot be built.
    static std::any DecodeAny(const nrbf::Graph& graph, std::string& error);

    // Adds a record class under its stream name, with the decoders of the record and of a list
    // of it. Registering a name twice keeps the first.
    static void Add(std::string name, Decoder record, Decoder list);

    template <class T>
    struct Registrar {
        Registrar() {
            Add(std::string(nrbf::ClassNameOf<T>()), &Build<T>, &Build<List<T>>);
        }
    };

private:
    template <class T>
    static std::any Build(const nrbf::Graph& g, std::string& error) {
        std::unique_ptr<T> p = nrbf::Decode<T>(g, error);
        if (!p) return {};
        return std::shared_ptr<T>(std::move(p));
    }
};

// In the record's own source file: lets streams carry it (and lists of it).
#define VT_REGISTER_RECORD(T) static const RecordRegistry::Registrar<T> vt_record_registrar_##T
