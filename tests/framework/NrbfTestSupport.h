/*
 * Builds serialised streams record by record, turns values into comparable text, and exchanges
 * files with the C# peer. StreamBuilder appends to one byte vector and returns itself from each
 * call, so calls chain in stream order; it writes whatever it is told, which lets tests make
 * damaged streams too. The caller must therefore put member values after a class record in
 * declared order and finish with End. Dump walks a value recursively and writes one "path=value"
 * line per leaf. For a comparison, WriteBytes stores a stream, RunPeer has the peer dump it, and
 * ReadText fetches that text to set beside Dump's.
 */
#pragma once
// Helpers of the serialiser tests: a byte builder for hand-made streams, the field dump that
// the C# peer writes too, temporary folders and running the peer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/core/List.h"
#include "framework/core/nrbf/NrbfFormat.h"
#include "framework/core/nrbf/NrbfRecord.h"

namespace vt_test {

// Writes stream records byte by byte, so tests can lay out exactly the records they need.
class StreamBuilder {
public:
    StreamBuilder& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    StreamBuilder& I32(int32_t v) {
        // Lowest byte first, whatever the host's byte order: 300 becomes 2C 01 00 00. The shift
        // works on the unsigned value, so negative numbers give their two's complement bytes.
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    StreamBuilder& F32(float f) {
        uint32_t u;
        // Copies the bit pattern instead of converting the number, so 0.25f goes out as 00 00 80
        // 3E.
        std::memcpy(&u, &f, 4);
        return I32(int32_t(u));
    }
    StreamBuilder& Str(const std::string& s) {
        uint32_t n = uint32_t(s.size());
        // The length goes out seven bits at a time, lowest first, with the top bit set while more
        // follow. For 60000 bytes that is E0 D4 03. An empty string writes a single 0. The length
        // counts bytes, not characters.
        while (n >= 0x80) {
            U8(uint8_t(n | 0x80));
            n >>= 7;
        }
        U8(uint8_t(n));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Rec(nrbf::RecordType t) { return U8(uint8_t(t)); }
    StreamBuilder& Header(int32_t root = 1) {
        Rec(nrbf::RecordType::SerializedStreamHeader);
        // After the root's id come the header id -1 and the format version, 1 and 0.
        return I32(root).I32(-1).I32(1).I32(0);
    }
    StreamBuilder& Library(int32_t id) {
        Rec(nrbf::RecordType::BinaryLibrary);
        return I32(id).Str(std::string(nrbf::kLibraryName));
    }
    StreamBuilder& End() { return Rec(nrbf::RecordType::MessageEnd); }
    // The target may come later in the stream; the id is written as it is, without a check that it
    // exists.
    StreamBuilder& Ref(int32_t id) {
        Rec(nrbf::RecordType::MemberReference);
        return I32(id);
    }
    StreamBuilder& Null() { return Rec(nrbf::RecordType::ObjectNull); }
    StreamBuilder& String(int32_t id, const std::string& s) {
        Rec(nrbf::RecordType::BinaryObjectString);
        return I32(id).Str(s);
    }

    // A class record with members and types. `members` holds name and type pairs; a type is
    // 'i' Int32, 'f' Single, 'b' Boolean, 'd' Double, 's' string.
    StreamBuilder& Class(int32_t id, const std::string& name,
                         const std::vector<std::pair<std::string, char>>& members, int32_t library) {
        // The parts must come in this order: all names, then one type byte per member, then a
        // further byte for each primitive member, then the library. An 'i' and an 's' member give
        // two type bytes but only one further byte. The members' values are not written here and
        // must follow.
        Rec(nrbf::RecordType::ClassWithMembersAndTypes);
        I32(id).Str(name).I32(int32_t(members.size()));
        for (auto& m : members) Str(m.first);
        for (auto& m : members)
            U8(m.second == 's' ? uint8_t(nrbf::BinaryType::String) : uint8_t(nrbf::BinaryType::Primitive));
        for (auto& m : members) {
            if (m.second == 'i') U8(uint8_t(nrbf::PrimitiveType::Int32));
            if (m.second == 'f') U8(uint8_t(nrbf::PrimitiveType::Single));
            if (m.second == 'b') U8(uint8_t(nrbf::PrimitiveType::Boolean));
            if (m.second == 'd') U8(uint8_t(nrbf::PrimitiveType::Double));
        }
        return I32(library);
    }
    StreamBuilder& ClassWithId(int32_t id, int32_t meta) {
        Rec(nrbf::RecordType::ClassWithId);
        // `meta` is the id of an earlier object whose class this one shares, so no names or types
        // are repeated.
        return I32(id).I32(meta);
    }
    // The list class of rows named `row`, members _items, _size, _version.
    StreamBuilder& ListOf(int32_t id, const std::string& row, int32_t library) {
        Rec(nrbf::RecordType::SystemClassWithMembersAndTypes);
        // The row's name and library sit inside the generic type's name, and the two brackets
        // close what kListPrefix opened.
        I32(id).Str(std::string(nrbf::kListPrefix) + row + ", " + std::string(nrbf::kLibraryName) + "]]");
        I32(3).Str("_items").Str("_size").Str("_version");
        U8(uint8_t(nrbf::BinaryType::Class))
            .U8(uint8_t(nrbf::BinaryType::Primitive))
            .U8(uint8_t(nrbf::BinaryType::Primitive));
        // The details follow in member order: class name and library for _items, then one
        // primitive type each for _size and _version. A system class has no library id of its own
        // at the end.
        Str(row + "[]").I32(library);
        return U8(uint8_t(nrbf::PrimitiveType::Int32)).U8(uint8_t(nrbf::PrimitiveType::Int32));
    }
    StreamBuilder& ArrayOf(int32_t id, const std::string& row, int32_t length, int32_t library) {
        Rec(nrbf::RecordType::BinaryArray);
        // The 0 marks a plain single array and the 1 is its rank, so exactly one length follows.
        // The caller must then fill `length` slots with references, objects or nulls.
        I32(id).U8(0).I32(1).I32(length).U8(uint8_t(nrbf::BinaryType::Class));
        return Str(row).I32(library);
    }

    std::vector<uint8_t> b;
};

// ----- the field dump (the same lines the C# peer writes) -----------------------------------

template <class T>
void Dump(const T& v, const std::string& path, std::string& out);

inline void DumpLine(std::string& out, const std::string& path, const std::string& value) {
    out += path + "=" + value + "\n";
}

template <class T>
void DumpSeq(const T& seq, const std::string& path, const char* countName, std::string& out) {
    // The count comes first, so an empty sequence still leaves a line, and lists and arrays differ
    // by the suffix.
    DumpLine(out, path + countName, std::to_string(seq.size()));
    for (size_t i = 0; i < seq.size(); ++i) Dump(seq[i], path + "[" + std::to_string(i) + "]", out);
}

template <class T>
void Dump(const T& v, const std::string& path, std::string& out) {
    if constexpr (std::is_same_v<T, int>) {
        DumpLine(out, path, "i:" + std::to_string(v));
    } else if constexpr (std::is_same_v<T, float>) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        char buf[16];
        // Floats are printed as bits, so the comparison is exact and does not depend on decimal
        // formatting; 1.0f gives f:3f800000.
        std::snprintf(buf, sizeof buf, "f:%08x", u);
        DumpLine(out, path, buf);
    } else if constexpr (std::is_same_v<T, bool>) {
        DumpLine(out, path, v ? "b:true" : "b:false");
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        // An empty string gives "s:" and an absent one "null", which keeps the two apart.
        DumpLine(out, path, v ? "s:" + *v : "null");
    } else if constexpr (nrbf::Record<T>) {
        nrbf::ForEachMember<T>([&](auto d) {
            // Only nested members get a dot, so paths read "gold" at the top and
            // "mapPassStates[3].passState[0]" further down.
            Dump(v.*d.pointer, path.empty() ? std::string(d.name) : path + "." + d.name, out);
        });
    } else if constexpr (requires { v.has_value(); }) {
        // Optional strings were handled above. Other optionals add nothing to the path when they
        // hold a value.
        if (v)
            Dump(*v, path, out);
        else
            DumpLine(out, path, "null");
    } else if constexpr (std::is_base_of_v<std::vector<typename T::value_type>, T> &&
                         !std::is_same_v<std::vector<typename T::value_type>, T>) {
        DumpSeq(v, path, ".count", out);  // List<T>
    } else {
        DumpSeq(v, path, ".length", out);  // an array
    }
}

template <class T>
std::string Dump(const T& v) {
    std::string out;
    Dump(v, "", out);
    return out;
}

// ----- files and the peer -------------------------------------------------------------------

inline std::string FreshDir(const std::string& name) {
    // The process id keeps test programs running at the same time apart. Within one process the
    // same name gives the same folder and empties it, so folders alive together need different
    // names.
    std::string d = ::testing::TempDir() + "vt-" + name + "-" + std::to_string(::getpid());
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// A fresh folder for one test, removed with the object.
class TempDir {
public:
    explicit TempDir(const std::string& name) : path(FreshDir(name)) {}
    ~TempDir() {
        // With an error code remove_all reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string path;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    // A file that cannot be opened gives an empty result and no error, so callers have to check
    // for that.
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
    // The stream closes on return, so the bytes are handed over before a peer started afterwards
    // opens the file.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

inline std::string PeerExe() {
    return std::string(VT_BINARY_DIR) + "/peer/VolleyTank.exe";
}

// Runs the C# peer with the given arguments; true when it exited with 0.
inline bool RunPeer(const std::string& args) {
    // The shell splits this line, so callers put quotes around the paths in `args` themselves.
    std::string cmd = "mono '" + PeerExe() + "' " + args;
    return std::system(cmd.c_str()) == 0;
}

}  // namespace vt_test
