/*
 * Reaches record fields by name and converts records to and from JSON by walking their member
 * tables. ToJson and FromJson pick the Json specialisation for the type; records, lists and
 * optional records pass their parts on to further specialisations, so nested data recurses through
 * the same templates. On the way down, From extends a path, so an error names the exact place,
 * such as "mapPassStates[2].passState[1]: expected a whole number". A failed read can leave the
 * target partly filled, so callers must check the result before using it.
 */
#pragma once
// Reads and writes of serialised records by field name, and their JSON form, from the same
// member tables the binary stream uses (nrbf/NrbfRecord.h).
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/core/List.h"
#include "framework/core/nrbf/NrbfRecord.h"

namespace record {

// The field of that name when it has type V, else null. The screens use this for the fields
// their tables name ("fireSpeedLevel", ...).
template <class V, class T>
V* FieldByName(T& obj, std::string_view name) {
    // The lambda is instantiated for every member type, and `if constexpr` drops the assignment
    // where the types differ, since it would not compile there. A field of another type therefore
    // gives null, just like an unknown name.
    V* out = nullptr;
    nrbf::ForEachMember<T>([&](auto d) {
        using F = std::remove_cvref_t<decltype(obj.*d.pointer)>;
        if constexpr (std::is_same_v<F, V>)
            if (!out && name == d.name) out = &(obj.*d.pointer);
    });
    return out;
}

template <class V, class T>
const V* FieldByName(const T& obj, std::string_view name) {
    // The const is cast away only to share the lookup above; the result is const again and nothing
    // is written through it.
    return FieldByName<V>(const_cast<T&>(obj), name);
}

// ----- JSON ---------------------------------------------------------------------------------

using nlohmann::json;

// Left undefined on purpose of the type check: a member whose type has no specialisation stops the
// build instead of being skipped.
template <class T, class Enable = void>
struct Json;

template <class T>
nlohmann::json ToJson(const T& v) {
    return Json<T>::To(v);
}

// Fills `out` from `j`. Members missing from the JSON keep their value in `out`; with `strict`
// a key the record does not have is an error (a typo in a source table), otherwise ignored.
template <class T>
bool FromJson(const nlohmann::json& j, T& out, std::string& error, bool strict = false) {
    // The path starts empty; a record at the root puts its class name there.
    return Json<T>::From(j, out, error, strict, std::string());
}

template <>
struct Json<int> {
    static json To(int v) { return v; }
    static bool From(const json& j, int& out, std::string& err, bool, const std::string& at) {
        // The range is tested in 64 bits before narrowing, so 3000000000 is refused instead of
        // wrapping. A number written as 2.0 is refused too, as it is not stored as an integer.
        if (!j.is_number_integer() || j.get<int64_t>() < std::numeric_limits<int>::min() ||
            j.get<int64_t>() > std::numeric_limits<int>::max()) {
            err = at + ": expected a whole number";
            return false;
        }
        out = j.get<int>();
        return true;
    }
};

template <>
struct Json<float> {
    static json To(float v) { return v; }
    static bool From(const json& j, float& out, std::string& err, bool, const std::string& at) {
        // Whole numbers are accepted too, so 3 reads as 3.0.
        if (!j.is_number() || !std::isfinite(j.get<double>())) {
            err = at + ": expected a number";
            return false;
        }
        out = j.get<float>();
        return true;
    }
};

template <>
struct Json<bool> {
    static json To(bool v) { return v; }
    static bool From(const json& j, bool& out, std::string& err, bool, const std::string& at) {
        // Strict about the type: 0 and 1 are not taken for false and true.
        if (!j.is_boolean()) {
            err = at + ": expected true or false";
            return false;
        }
        out = j.get<bool>();
        return true;
    }
};

template <>
struct Json<std::optional<std::string>> {
    // An absent string becomes null and an empty one "", and From keeps the two apart in the same
    // way.
    static json To(const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); }
    static bool From(const json& j, std::optional<std::string>& out, std::string& err, bool,
                     const std::string& at) {
        if (j.is_null())
            out.reset();
        else if (j.is_string())
            out = j.get<std::string>();
        else {
            err = at + ": expected a string or null";
            return false;
        }
        return true;
    }
};

// Shared by std::vector and List; the sequence needs iteration, clear, resize and indexing.
template <class V>
struct JsonSequence {
    template <class Seq>
    static json To(const Seq& v) {
        json a = json::array();
        for (const auto& e : v) a.push_back(Json<V>::To(e));
        return a;
    }
    template <class Seq>
    static bool From(const json& j, Seq& out, std::string& err, bool strict, const std::string& at) {
        // Null reads as an empty list.
        if (j.is_null()) {
            out.clear();
            return true;
        }
        if (!j.is_array()) {
            err = at + ": expected a list";
            return false;
        }
        // Clearing before resizing makes every element start from its default, so nothing of the
        // old list shows through where an element's JSON lacks a member.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!Json<V>::From(j[i], out[i], err, strict, at + "[" + std::to_string(i) + "]")) return false;
        return true;
    }
};

template <class V>
struct Json<std::vector<V>> : JsonSequence<V> {};
template <class V>
struct Json<List<V>> : JsonSequence<V> {};

template <nrbf::Record R>
struct Json<std::optional<R>> {
    static json To(const std::optional<R>& v) { return v ? Json<R>::To(*v) : json(nullptr); }
    static bool From(const json& j, std::optional<R>& out, std::string& err, bool strict,
                     const std::string& at) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        // Always starts a fresh record, so members missing from the JSON get the defaults of R and
        // not the values held before. The optional stays filled even when the read below fails.
        out.emplace();
        return Json<R>::From(j, *out, err, strict, at);
    }
};

template <nrbf::Record R>
struct Json<R> {
    static json To(const R& r) {
        json o = json::object();
        nrbf::ForEachMember<R>([&](auto d) {
            using F = std::remove_cvref_t<decltype(r.*d.pointer)>;
            o[d.name] = Json<F>::To(r.*d.pointer);
        });
        return o;
    }
    static bool From(const json& j, R& r, std::string& err, bool strict, const std::string& at) {
        std::string where = at.empty() ? std::string(nrbf::ClassNameOf<R>()) : at;
        if (!j.is_object()) {
            err = where + ": expected an object";
            return false;
        }
        // Runs before any member is written, so an unknown key at this level leaves `r` untouched.
        // Nested records make the same check when their own turn comes.
        if (strict) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool known = false;
                nrbf::ForEachMember<R>([&](auto d) { known = known || it.key() == d.name; });
                if (!known) {
                    err = where + ": " + std::string(nrbf::ClassNameOf<R>()) + " has no field \"" + it.key() +
                          "\"";
                    return false;
                }
            }
        }
        bool ok = true;
        nrbf::ForEachMember<R>([&](auto d) {
            // After the first failure the remaining visits do nothing, which keeps the first error
            // message from being overwritten.
            if (!ok) return;
            auto it = j.find(d.name);
            // A missing key is no error, even with `strict`; the member keeps its value.
            if (it == j.end()) return;
            using F = std::remove_cvref_t<decltype(r.*d.pointer)>;
            ok = Json<F>::From(*it, r.*d.pointer, err, strict, where + "." + d.name);
        });
        return ok;
    }
};

}  // namespace record
