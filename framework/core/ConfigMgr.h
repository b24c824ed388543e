#pragma once
// The configuration lists, loaded once at start-up and read-only afterwards. Each row type
// registers its list "config/<Row>" from its own source file (VT_CONFIG_LIST) with its place in
// the order of loading. A list that could not be read is empty for everyone (its failure is in
// the log).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/List.h"
#include "framework/core/RecordFields.h"
#include "framework/core/RecordRegistry.h"
#include "framework/core/SerializeMgr.h"

class ConfigMgr {
public:
    // A registered list: its row class name, how to read its stream, and how the build writes
    // its stream from the readable JSON source (an array of rows).
    struct ListType {
        std::string name;
        int rank = 0;  // lists load by rank, then by name
        std::function<std::shared_ptr<void>(std::span<const uint8_t>)> load;
        std::function<bool(const nlohmann::json&, std::vector<uint8_t>&, std::string&)> generate;
    };

    // The one instance, made on the first call.
    static ConfigMgr* Instance();

    // Loads every registered list in the order of their ranks, replacing what was loaded before.
    void InitConfig();

    // The rows of T's list; empty before InitConfig or when the list could not be read.
    template <class T>
    const List<T>& Get() const {
        static const List<T> empty;
        auto it = lists_.find(nrbf::ClassNameOf<T>());
        return it != lists_.end() && it->second ? *static_cast<const List<T>*>(it->second.get()) : empty;
    }

    // Every registered list, by row name.
    static const std::map<std::string, ListType, std::less<>>& ListTypes();
    static void Register(ListType type);

    // A row type's registration; `fixUp` runs on the rows once they are read.
    template <class T>
    struct Registrar {
        explicit Registrar(int rank, void (*fixUp)(List<T>&) = nullptr) {
            static const RecordRegistry::Registrar<T> record;
            Register({std::string(nrbf::ClassNameOf<T>()), rank,
                      [fixUp](std::span<const uint8_t> bytes) -> std::shared_ptr<void> {
                          std::unique_ptr<List<T>> rows = SerializeMgr::Deserialize<List<T>>(bytes);
                          if (!rows) return nullptr;
                          if (fixUp) fixUp(*rows);
                          return std::shared_ptr<List<T>>(std::move(rows));
                      },
                      &Generate<T>});
        }
    };

private:
    ConfigMgr() = default;
    // Rows from JSON (unknown or mistyped fields refused) to the stream, read back the way the
    // game reads it so a writer fault shows at build time.
    template <class T>
    static bool Generate(const nlohmann::json& rowsJson, std::vector<uint8_t>& out, std::string& error) {
        List<T> rows;
        if (!record::FromJson(rowsJson, rows, error, true)) return false;
        out = nrbf::Encode(rows);
        nrbf::Graph g;
        std::unique_ptr<List<T>> back;
        if (nrbf::Parse(out, [](std::string_view) { return true; }, g, error)) back = nrbf::Decode<List<T>>(g, error);
        if (!back || !(*back == rows)) {
            error = "does not read back: " + error;
            return false;
        }
        return true;
    }

    std::map<std::string, std::shared_ptr<void>, std::less<>> lists_;
};

// In the row type's own source file: the list "config/<T>" loads at start-up in the place `rank`
// gives it (and streams may carry T). The optional third argument fixes the rows up once read.
#define VT_CONFIG_LIST(T, ...) static const ConfigMgr::Registrar<T> vt_config_registrar_##T{__VA_ARGS__}
