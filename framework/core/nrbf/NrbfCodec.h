/*
 * Converts records and lists to a byte stream and builds them back from a parsed graph. Encode
 * writes the root, and nested objects go out as a reference in the member's slot with their body
 * handed to Writer::Defer. Decode starts at the root object, and ReadRecord and the FieldCodec of
 * each field's type call one another down the graph. One BuildContext carries the state of a whole
 * decode: the copy budget, the objects being built, the member named in errors and the member
 * maps. A mismatch throws DecodeError, which Decode turns into null and a text.
 */
#pragma once
// Typed records to and from MS-NRBF. The member table of each record drives both directions:
// members are matched by name, a stream member the record lacks is skipped, a record field the
// stream lacks keeps its type's default (0, false, null), never the constructor's value. With
// strict names a class that does both (a member it does not know in place of one it lacks)
// is refused.
//
// Field types: int, float, bool, std::optional<std::string> (a nullable string),
// std::vector<int> (int[]), List<int>, std::vector<std::optional<R>> (R[]) and List<R> of records.
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/core/List.h"
#include "framework/core/nrbf/NrbfGraph.h"
#include "framework/core/nrbf/NrbfRecord.h"
#include "framework/core/nrbf/NrbfWriter.h"

namespace nrbf {

// Carries the reason out of any depth of nested reads, so the readers need no error returns.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "System.Collections.Generic.List`1[[Elem, Library...]]" -> "Elem"; "" for any other name.
inline std::string_view ListElementName(std::string_view cls) {
    // The length test keeps the prefix and the closing "]]" from overlapping, so the subtraction
    // below cannot wrap around.
    if (cls.substr(0, kListPrefix.size()) != kListPrefix || cls.size() < kListPrefix.size() + 2 ||
        cls.substr(cls.size() - 2) != "]]")
        return {};
    std::string_view rest = cls.substr(kListPrefix.size(), cls.size() - kListPrefix.size() - 2);
    // The name ends at the first comma, so the library text after it plays no part in matching:
    // "Foo, Lib, Version=1" gives "Foo". With no comma or bracket the whole rest is the name.
    size_t end = rest.find_first_of(",]");
    return rest.substr(0, end);
}

inline std::string ListClassName(std::string_view elemName, std::string_view library) {
    std::string s(kListPrefix);
    s += elemName;
    s += ", ";
    s += library;
    s += "]]";
    return s;
}

// The state of one Decode call. It refers to the graph without owning it, so the graph must
// outlive it.
class BuildContext {
public:
    explicit BuildContext(const Graph& g) : graph(g) {}

    // At the root no member is being read, so the reason stands alone; deeper down it is prefixed
    // with the member and its owner.
    [[noreturn]] void Fail(const std::string& why) const {
        if (member_.empty()) throw DecodeError(why);
        throw DecodeError("member \"" + std::string(member_) + "\" of " + std::string(owner_) + ": " + why);
    }
    // An object referenced from several places is copied at each of them, so a short stream can
    // ask for a very large result. The total grows over the whole decode and is never given back:
    // a 1000-character string referenced 1000 times costs 1001 * 1000 = 1,001,000 units although
    // the stream holds it once. Callers that allocate by a size from the stream spend before they
    // allocate.
    void Spend(size_t units) {
        units_ += units;
        if (units_ > Limits::kMaxBuildUnits)
            throw DecodeError("the stream asks for too many copies of its objects");
    }
    // The type must match exactly, with no widening: an Int16 in the stream is refused for an int
    // field. The result is the raw bits, which the caller turns into its own type.
    uint64_t Primitive(const Value& v, PrimitiveType t, const char* what) const {
        if (v.kind != Value::Kind::Primitive || v.prim != t) Fail(std::string("expected ") + what);
        return v.bits;
    }
    // A null value is not a reference and fails here, so callers that accept null must test for it
    // first.
    const Object& Deref(const Value& v, const char* what) const {
        if (v.kind != Value::Kind::Reference) Fail(std::string("expected ") + what);
        const Object* o = graph.Find(v.ref);
        if (!o) Fail("undefined object " + std::to_string(v.ref));  // the parser already refuses these
        return *o;
    }

    // Marks an object as being built; meeting it again below itself is a cycle.
    class Visit {
    public:
        // Both checks come before the push: if one throws, the destructor does not run and there
        // is no id to take off. An object referenced twice side by side passes, because the first
        // visit has already removed its id. The scan is linear but bounded by the depth limit.
        Visit(BuildContext& c, const Object& o) : c_(c) {
            for (int32_t id : c.active_)
                if (id == o.id) c.Fail("reference cycle through object " + std::to_string(o.id));
            if (c.active_.size() >= size_t(Limits::kMaxDepth)) c.Fail("objects nested too deeply");
            c.active_.push_back(o.id);
        }
        ~Visit() { c_.active_.pop_back(); }
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;

    private:
        BuildContext& c_;
    };

    // Names the member being read, for error texts.
    class Member {
    public:
        // The outer names are saved before the new ones replace them, and restored at the end, so
        // an error after a nested record names the outer member again. The names are views and
        // must outlive this object; ReadRecord passes the class name and the name in the static
        // reader table.
        Member(BuildContext& c, std::string_view owner, std::string_view name)
            : c_(c), owner_(c.owner_), member_(c.member_) {
            c.owner_ = owner;
            c.member_ = name;
        }
        ~Member() {
            c_.owner_ = owner_;
            c_.member_ = member_;
        }
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

    private:
        BuildContext& c_;
        std::string_view owner_, member_;
    };

    // Stream member index -> record field index, worked out once per class description.
    std::vector<int>& MemberMap(const ClassInfo* cls, bool& fresh) {
        // The key is the class description alone, so a description must be asked for with one
        // record type; ReadRecord makes sure by checking the class name first. The reference stays
        // valid while nested records add entries, since an unordered_map does not move its
        // elements when it grows.
        auto [it, f] = maps_.try_emplace(cls);
        fresh = f;
        return it->second;
    }

    const Graph& graph;
    // Refuse a class that carries a member the record does not know in place of one it lacks
    // (a damaged name); the save reads so, the lists keep skipping and defaulting.
    bool strictNames = false;

private:
    size_t units_ = 0;
    // Ids on the path from the root to the object being built, innermost last.
    std::vector<int32_t> active_;
    std::string_view owner_, member_;
    std::unordered_map<const ClassInfo*, std::vector<int>> maps_;
};

// Left undefined, so a record field of an unsupported type does not compile. In a specialisation,
// kBinary and TypeInfo describe the member in the class header, Write and Read handle the value in
// the member's slot, and Zero gives the value for a member the stream lacks.
template <class T, class Enable = void>
struct FieldCodec;

// Declared ahead because the codecs for record fields call these, and their bodies call the codecs
// in turn.
template <Record R>
void ReadRecord(BuildContext& c, const Object& o, R& out);
template <Record R>
void WriteRecord(Writer& w, const R& r, int32_t id);
template <Record R>
void ZeroRecord(R& r);

// ----- primitives ---------------------------------------------------------------------------

template <>
struct FieldCodec<int32_t> {
    static constexpr BinaryType kBinary = BinaryType::Primitive;
    static void TypeInfo(Writer& w, int32_t) { w.U8(uint8_t(PrimitiveType::Int32)); }
    static void Write(Writer& w, const int32_t& v) { w.I32(v); }
    static void Read(BuildContext& c, const Value& v, int32_t& out) {
        // The low 32 bits hold the number in two's complement, so 0xFFFFFFFB becomes -5 whatever
        // the upper half of the 64 bits contains.
        out = int32_t(uint32_t(c.Primitive(v, PrimitiveType::Int32, "an Int32")));
    }
    static void Zero(int32_t& v) { v = 0; }
};

template <>
struct FieldCodec<float> {
    static constexpr BinaryType kBinary = BinaryType::Primitive;
    static void TypeInfo(Writer& w, int32_t) { w.U8(uint8_t(PrimitiveType::Single)); }
    static void Write(Writer& w, const float& v) { w.F32(v); }
    static void Read(BuildContext& c, const Value& v, float& out) {
        uint32_t u = uint32_t(c.Primitive(v, PrimitiveType::Single, "a Single"));
        // Copies the bit pattern, where a cast would convert the number: 0x3F800000 must become
        // 1.0, not 1065353216.
        std::memcpy(&out, &u, 4);
    }
    static void Zero(float& v) { v = 0.0f; }
};

template <>
struct FieldCodec<bool> {
    static constexpr BinaryType kBinary = BinaryType::Primitive;
    static void TypeInfo(Writer& w, int32_t) { w.U8(uint8_t(PrimitiveType::Boolean)); }
    static void Write(Writer& w, const bool& v) { w.Bool(v); }
    static void Read(BuildContext& c, const Value& v, bool& out) {
        out = c.Primitive(v, PrimitiveType::Boolean, "a Boolean") != 0;
    }
    static void Zero(bool& v) { v = false; }
};

// ----- strings ------------------------------------------------------------------------------

template <>
struct FieldCodec<std::optional<std::string>> {
    static constexpr BinaryType kBinary = BinaryType::String;
    // The binary type says all there is to say about a string, so nothing is added in the class
    // header.
    static void TypeInfo(Writer&, int32_t) {}
    static void Write(Writer& w, const std::optional<std::string>& v) {
        // Null and the empty string are written differently, so the distinction survives a save
        // and a load.
        if (v)
            w.StringValue(*v);
        else
            w.NullValue();
    }
    static void Read(BuildContext& c, const Value& v, std::optional<std::string>& out) {
        if (v.kind == Value::Kind::Null) {
            out.reset();
            return;
        }
        const Object& o = c.Deref(v, "a string");
        if (o.kind != Object::Kind::String) c.Fail("expected a string");
        // The extra unit makes empty strings count against the budget too.
        c.Spend(o.text.size() + 1);
        out = o.text;
    }
    static void Zero(std::optional<std::string>& v) { v.reset(); }
};

// ----- int[] and List<int> --------------------------------------------------------------------

inline void WriteIntArray(Writer& w, const std::vector<int32_t>& v, int32_t id) {
    // The element type is given once in the head, so the numbers follow bare, without a tag on
    // each.
    w.Record(RecordType::ArraySinglePrimitive);
    w.I32(id);
    w.I32(int32_t(v.size()));
    w.U8(uint8_t(PrimitiveType::Int32));
    for (int32_t x : v) w.I32(x);
}

// Reads the first `count` elements, which the caller must have checked against the array's length.
// A list with room for 4 items and size 3 passes 3, and the spare slot is ignored.
inline void ReadIntArray(BuildContext& c, const Object& o, size_t count, std::vector<int32_t>& out) {
    if (o.kind != Object::Kind::PrimitiveArray || o.prim != PrimitiveType::Int32)
        c.Fail("expected an array of Int32");
    c.Spend(count + 1);
    out.resize(count);
    for (size_t i = 0; i < count; ++i) out[i] = int32_t(uint32_t(o.values[i].bits));
}

template <>
struct FieldCodec<std::vector<int32_t>> {
    static constexpr BinaryType kBinary = BinaryType::PrimitiveArray;
    static void TypeInfo(Writer& w, int32_t) { w.U8(uint8_t(PrimitiveType::Int32)); }
    static void Write(Writer& w, const std::vector<int32_t>& v) {
        // The id is taken first so that the slot can refer to an array whose body comes later. The
        // deferred call keeps a reference to the vector, not a copy, so the vector must stay alive
        // and unchanged until the writer has run it.
        int32_t id = w.NewId();
        w.Reference(id);
        w.Defer([&w, &v, id] { WriteIntArray(w, v, id); });
    }
    static void Read(BuildContext& c, const Value& v, std::vector<int32_t>& out) {
        if (v.kind == Value::Kind::Null) {
            out.clear();  // a null array; the load repair gives it its length
            return;
        }
        const Object& o = c.Deref(v, "an array");
        BuildContext::Visit visit(c, o);
        ReadIntArray(c, o, o.values.size(), out);
    }
    static void Zero(std::vector<int32_t>& v) { v.clear(); }
};

// The list record: its items array, how many leading items are used, a version (ignored).
struct ListParts {
    // The kind of this object is not checked by ReadListHeader; the list readers do that before
    // they use its values.
    const Object* items = nullptr;  // null when the list has no items array
    size_t size = 0;
};

// Finds the members by name, so their order in the stream does not matter, and compares the
// element's class name without its library.
inline ListParts ReadListHeader(BuildContext& c, const Object& o, std::string_view elemName) {
    if (o.kind != Object::Kind::Class || ListElementName(o.cls->name) != elemName)
        c.Fail("expected a list of " + std::string(elemName));
    int items = o.cls->Find("_items"), size = o.cls->Find("_size");
    if (items < 0 || size < 0) c.Fail("list without _items or _size");
    int32_t n =
        int32_t(uint32_t(c.Primitive(o.values[size_t(size)], PrimitiveType::Int32, "an Int32 _size")));
    ListParts p;
    const Value& iv = o.values[size_t(items)];
    if (iv.kind != Value::Kind::Null) p.items = &c.Deref(iv, "an items array");
    size_t capacity = p.items ? p.items->values.size() : 0;
    // A null items array counts as capacity 0, so size 0 is accepted with it and size 1 is
    // refused. This check is what lets the list readers index the first `size` items without
    // testing again.
    if (n < 0 || size_t(n) > capacity)
        c.Fail("list size " + std::to_string(n) + " with room for " + std::to_string(capacity));
    p.size = size_t(n);
    return p;
}

// The head of a generic list record: a reference to the class met before, or the class with
// its three members "_items", "_size", "_version"; true when the member types must follow.
inline bool BeginListRecord(Writer& w, const std::string& name, int32_t id) {
    // A zero from ClassObject means that the class has not been described yet. After a true result
    // the caller must write the member types and then call RememberClass, or later lists of this
    // class could not refer back to this one.
    if (int32_t meta = w.ClassObject(name)) {
        w.Record(RecordType::ClassWithId);
        w.I32(id);
        w.I32(meta);
        return false;
    }
    w.Record(RecordType::SystemClassWithMembersAndTypes);
    w.I32(id);
    w.String(name);
    w.I32(3);
    w.String("_items");
    w.String("_size");
    w.String("_version");
    return true;
}

// The list's members: a reference to its items array (written later), its size, version 0.
inline int32_t ListItemsReference(Writer& w, int32_t size) {
    // The caller must write an array under the returned id, or the reference would point at
    // nothing. The size is also the length of that array, so lists are written without spare
    // capacity.
    int32_t arr = w.NewId();
    w.Reference(arr);
    w.I32(size);
    w.I32(0);
    return arr;
}

template <>
struct FieldCodec<List<int32_t>> {
    static constexpr BinaryType kBinary = BinaryType::SystemClass;
    static std::string Name() { return ListClassName(kInt32Name, kCorlibName); }
    // A system class is named without a library id, so the library argument goes unused.
    static void TypeInfo(Writer& w, int32_t) { w.String(Name()); }
    static void WriteList(Writer& w, const List<int32_t>& v, int32_t id) {
        std::string name = Name();
        if (BeginListRecord(w, name, id)) {
            // The three binary types come first, in member order, and then the extra type of each:
            // the element type of the items array and the types of the two numbers.
            w.U8(uint8_t(BinaryType::PrimitiveArray));
            w.U8(uint8_t(BinaryType::Primitive));
            w.U8(uint8_t(BinaryType::Primitive));
            w.U8(uint8_t(PrimitiveType::Int32));
            w.U8(uint8_t(PrimitiveType::Int32));
            w.U8(uint8_t(PrimitiveType::Int32));
            w.RememberClass(name, id);
        }
        int32_t arr = ListItemsReference(w, int32_t(v.size()));
        w.Defer([&w, &v, arr] { WriteIntArray(w, v, arr); });
    }
    static void Write(Writer& w, const List<int32_t>& v) {
        int32_t id = w.NewId();
        w.Reference(id);
        w.Defer([&w, &v, id] { WriteList(w, v, id); });
    }
    static void ReadList(BuildContext& c, const Object& o, List<int32_t>& out) {
        BuildContext::Visit visit(c, o);
        ListParts p = ReadListHeader(c, o, kInt32Name);
        out.clear();
        // The header check has already made sure that the size is 0 here, so the list stays empty.
        if (!p.items) return;
        // The items array is an object of its own, so a list takes two levels of the nesting
        // limit.
        BuildContext::Visit inner(c, *p.items);
        ReadIntArray(c, *p.items, p.size, out);
    }
    static void Read(BuildContext& c, const Value& v, List<int32_t>& out) {
        if (v.kind == Value::Kind::Null) {
            out.clear();  // a null list; the load repair makes it an empty one
            return;
        }
        ReadList(c, c.Deref(v, "a list"), out);
    }
    static void Zero(List<int32_t>& v) { v.clear(); }
};

// ----- records, arrays of records, lists of records -----------------------------------------

template <Record R>
struct FieldCodec<R> {
    static constexpr BinaryType kBinary = BinaryType::Class;
    static void TypeInfo(Writer& w, int32_t lib) {
        w.String(ClassNameOf<R>());
        w.I32(lib);
    }
    static void Write(Writer& w, const R& v) {
        int32_t id = w.NewId();
        w.Reference(id);
        w.Defer([&w, &v, id] { WriteRecord(w, v, id); });
    }
    // A record held by value has no way to be null, so a null in the stream fails in Deref instead
    // of leaving the field at its defaults.
    static void Read(BuildContext& c, const Value& v, R& out) { ReadRecord(c, c.Deref(v, "a record"), out); }
    static void Zero(R& v) { ZeroRecord(v); }
};

template <Record R>
struct FieldCodec<std::vector<std::optional<R>>> {
    // An array of records is described like a class, under the element's name with "[]" and the
    // library id.
    static constexpr BinaryType kBinary = BinaryType::Class;
    static void TypeInfo(Writer& w, int32_t lib) {
        w.String(std::string(ClassNameOf<R>()) + "[]");
        w.I32(lib);
    }
    static void WriteArray(Writer& w, const std::vector<std::optional<R>>& v, int32_t id) {
        int32_t lib = w.LibraryId();
        w.Record(RecordType::BinaryArray);
        w.I32(id);
        w.U8(0);  // single dimension
        w.I32(1);
        w.I32(int32_t(v.size()));
        w.U8(uint8_t(BinaryType::Class));
        w.String(ClassNameOf<R>());
        w.I32(lib);
        // Empty slots are counted and written as one run before the next record, so positions are
        // kept. For A, empty, empty, B, empty the calls are NullRun(0), A, NullRun(2), B,
        // NullRun(1); without the call after the loop the trailing slot would be lost and the
        // array would fall short of its declared length.
        int32_t nulls = 0;
        for (const auto& e : v) {
            if (!e) {
                ++nulls;
                continue;
            }
            w.NullRun(nulls);
            nulls = 0;
            // Puts just a reference in the array and defers the record's body, which keeps the
            // elements together.
            FieldCodec<R>::Write(w, *e);
        }
        w.NullRun(nulls);
    }
    static void Write(Writer& w, const std::vector<std::optional<R>>& v) {
        int32_t id = w.NewId();
        w.Reference(id);
        w.Defer([&w, &v, id] { WriteArray(w, v, id); });
    }
    static void Read(BuildContext& c, const Value& v, std::vector<std::optional<R>>& out) {
        out.clear();
        if (v.kind == Value::Kind::Null) return;  // padded by the load repair
        const Object& o = c.Deref(v, "an array");
        BuildContext::Visit visit(c, o);
        if (o.kind != Object::Kind::ReferenceArray)
            c.Fail("expected an array of " + std::string(ClassNameOf<R>()));
        c.Spend(o.values.size() + 1);
        out.resize(o.values.size());
        for (size_t i = 0; i < o.values.size(); ++i) {
            // The slot stays empty and the later elements keep their index.
            if (o.values[i].kind == Value::Kind::Null) continue;
            out[i].emplace();
            ReadRecord(c, c.Deref(o.values[i], "a record"), *out[i]);
        }
    }
    static void Zero(std::vector<std::optional<R>>& v) { v.clear(); }
};

template <Record R>
struct FieldCodec<List<R>> {
    static constexpr BinaryType kBinary = BinaryType::SystemClass;
    static std::string Name() { return ListClassName(ClassNameOf<R>(), kLibraryName); }
    static void TypeInfo(Writer& w, int32_t) { w.String(Name()); }
    static void WriteList(Writer& w, const List<R>& v, int32_t id) {
        std::string name = Name();
        int32_t lib = w.LibraryId();
        if (BeginListRecord(w, name, id)) {
            w.U8(uint8_t(BinaryType::Class));
            w.U8(uint8_t(BinaryType::Primitive));
            w.U8(uint8_t(BinaryType::Primitive));
            w.String(std::string(ClassNameOf<R>()) + "[]");
            w.I32(lib);
            w.U8(uint8_t(PrimitiveType::Int32));
            w.U8(uint8_t(PrimitiveType::Int32));
            w.RememberClass(name, id);
        }
        int32_t arr = ListItemsReference(w, int32_t(v.size()));
        // The library id is captured by value because the local is gone when the deferred call
        // runs; the list itself is held by reference and must not change before then.
        w.Defer([&w, &v, arr, lib] {
            w.Record(RecordType::BinaryArray);
            w.I32(arr);
            w.U8(0);
            w.I32(1);
            w.I32(int32_t(v.size()));
            w.U8(uint8_t(BinaryType::Class));
            w.String(ClassNameOf<R>());
            w.I32(lib);
            // The rows are held by value, so there are no empty slots and no null runs to write.
            for (const R& row : v) FieldCodec<R>::Write(w, row);
        });
    }
    static void Write(Writer& w, const List<R>& v) {
        int32_t id = w.NewId();
        w.Reference(id);
        w.Defer([&w, &v, id] { WriteList(w, v, id); });
    }
    static void ReadList(BuildContext& c, const Object& o, List<R>& out) {
        BuildContext::Visit visit(c, o);
        ListParts p = ReadListHeader(c, o, ClassNameOf<R>());
        out.clear();
        if (!p.items) return;
        BuildContext::Visit inner(c, *p.items);
        if (p.items->kind != Object::Kind::ReferenceArray)
            c.Fail("expected an array of " + std::string(ClassNameOf<R>()));
        c.Spend(p.size + 1);
        // The size was checked against the array and paid for above, so this cannot grow beyond
        // what the stream holds. The new rows start with their constructor's values, which
        // ReadRecord clears.
        out.resize(p.size);
        for (size_t i = 0; i < p.size; ++i) {
            const Value& e = p.items->values[i];
            // A row has no empty state, so a null entry fails the decode, where the array codec
            // above would keep an empty slot.
            if (e.kind == Value::Kind::Null) c.Fail("list entry " + std::to_string(i) + " is null");
            ReadRecord(c, c.Deref(e, "a record"), out[i]);
        }
    }
    static void Read(BuildContext& c, const Value& v, List<R>& out) {
        if (v.kind == Value::Kind::Null) {
            out.clear();
            return;
        }
        ReadList(c, c.Deref(v, "a list"), out);
    }
    static void Zero(List<R>& v) { v.clear(); }
};

// ----- record bodies ------------------------------------------------------------------------

template <Record R>
struct RecordReaders {
    using Fn = void (*)(BuildContext&, const Value&, R&);
    // One field's name and the function that reads it. The position in the table is the field
    // index that the member maps store.
    struct Entry {
        std::string_view name;
        Fn read;
    };
    static const std::vector<Entry>& Get() {
        // Built on first use, once per record type, and shared by later decodes; C++ makes the
        // initialisation of a local static safe between threads.
        static const std::vector<Entry> table = [] {
            std::vector<Entry> t;
            ForEachMember<R>([&](auto d) {
                using D = decltype(d);
                // The lambda captures nothing, so it converts to a plain function pointer; the
                // field comes from the type D.
                t.push_back({D::name, [](BuildContext& c, const Value& v, R& r) {
                                 using F = std::remove_cvref_t<decltype(r.*D::pointer)>;
                                 FieldCodec<F>::Read(c, v, r.*D::pointer);
                             }});
            });
            return t;
        }();
        return table;
    }
    // Field index by member name, -1 when the record has no such field.
    static int Find(std::string_view name) {
        static const std::unordered_map<std::string_view, int> index = [] {
            std::unordered_map<std::string_view, int> m;
            const auto& t = Get();
            for (size_t i = 0; i < t.size(); ++i) m.emplace(t[i].name, int(i));
            return m;
        }();
        auto it = index.find(name);
        return it == index.end() ? -1 : it->second;
    }
};

template <Record R>
void ZeroRecord(R& r) {
    // Nested records are zeroed through their own codec, so the defaults reach every level held by
    // value.
    ForEachMember<R>([&](auto d) {
        using F = std::remove_cvref_t<decltype(r.*d.pointer)>;
        FieldCodec<F>::Zero(r.*d.pointer);
    });
}

// Checks the class, clears the record, works out which stream member goes to which field, then
// reads in stream order. If two stream members carry the same name, the later value wins.
template <Record R>
void ReadRecord(BuildContext& c, const Object& o, R& out) {
    BuildContext::Visit visit(c, o);
    if (o.kind != Object::Kind::Class || o.cls->name != ClassNameOf<R>())
        c.Fail("expected a " + std::string(ClassNameOf<R>()) +
               (o.kind == Object::Kind::Class ? ", found a " + o.cls->name : std::string()));
    c.Spend(o.values.size() + 1);
    ZeroRecord(out);
    const auto& table = RecordReaders<R>::Get();
    bool fresh;
    std::vector<int>& map = c.MemberMap(o.cls, fresh);
    // Done for the first object of a class and reused for the rest, because it depends on the
    // class description alone. For TaskState, stream members id, extra, totalNum give the map 0,
    // -1, 2 and leave isAccomplish and startTotalNum uncarried. With strict names this fails,
    // naming "extra" and "isAccomplish"; otherwise those two fields keep false and 0. A failure
    // here ends the decode, so a map that was refused is not used again.
    if (fresh) {
        map.resize(o.cls->members.size());
        std::vector<char> carried(table.size(), 0);
        int unknown = -1;
        for (size_t i = 0; i < map.size(); ++i) {
            map[i] = RecordReaders<R>::Find(o.cls->members[i]);
            if (map[i] >= 0)
                carried[size_t(map[i])] = 1;
            else if (unknown < 0)
                unknown = int(i);
        }
        // A member the record lacks is a newer field, a field the stream lacks an older
        // file; both at once is a name that was damaged, and reading on would lose its value.
        if (unknown >= 0 && c.strictNames)
            for (size_t f = 0; f < table.size(); ++f)
                if (!carried[f])
                    c.Fail("member \"" + o.cls->members[size_t(unknown)] + "\" of " +
                           std::string(ClassNameOf<R>()) + " is unknown and \"" + std::string(table[f].name) +
                           "\" is missing: a damaged member name");
    }
    for (size_t i = 0; i < map.size(); ++i) {
        if (map[i] < 0) continue;  // a member this record does not have
        const auto& e = table[size_t(map[i])];
        // Must be in scope around the read, so that a failure inside it names this member.
        BuildContext::Member m(c, ClassNameOf<R>(), e.name);
        e.read(c, o.values[i], out);
    }
}

template <Record R>
void WriteRecord(Writer& w, const R& r, int32_t id) {
    std::string name(ClassNameOf<R>());
    int32_t lib = w.LibraryId();
    // The first record of a class carries its full description; later ones give their own id and
    // the id of that first record, which saves repeating the names and types.
    if (int32_t meta = w.ClassObject(name)) {
        w.Record(RecordType::ClassWithId);
        w.I32(id);
        w.I32(meta);
    } else {
        w.Record(RecordType::ClassWithMembersAndTypes);
        w.I32(id);
        w.String(name);
        w.I32(int32_t(MemberCount<R>()));
        // Three passes, because the format wants all names, then all binary types, then all extra
        // type data. TaskState gives its four names, four times Primitive, and then Int32,
        // Boolean, Int32, Int32.
        ForEachMember<R>([&](auto d) { w.String(d.name); });
        ForEachMember<R>([&](auto d) {
            using F = std::remove_cvref_t<decltype(r.*d.pointer)>;
            w.U8(uint8_t(FieldCodec<F>::kBinary));
        });
        ForEachMember<R>([&](auto d) {
            using F = std::remove_cvref_t<decltype(r.*d.pointer)>;
            FieldCodec<F>::TypeInfo(w, lib);
        });
        w.I32(lib);
        w.RememberClass(name, id);
    }
    // The values must follow in the order of the names above, as nothing in the stream labels
    // them.
    ForEachMember<R>([&](auto d) {
        using F = std::remove_cvref_t<decltype(r.*d.pointer)>;
        FieldCodec<F>::Write(w, r.*d.pointer);
    });
}

// ----- whole streams ------------------------------------------------------------------------

template <class T>
std::vector<uint8_t> Encode(const T& root) {
    Writer w;
    int32_t id = w.NewId();
    // The root is written directly: Write would put out a reference that no object holds. A root
    // that is not a record must have a codec with WriteList, which here means a list.
    if constexpr (Record<T>)
        WriteRecord(w, root, id);
    else
        FieldCodec<T>::WriteList(w, root, id);
    return w.Finish();
}

// Builds a T from the root of a parsed stream; null (and the reason) when the graph does not
// hold a T or a member does not fit its field.
template <class T>
std::unique_ptr<T> Decode(const Graph& g, std::string& error, bool strictNames = false) {
    try {
        // A new context per call, so the budget and the member maps do not carry over between
        // streams.
        BuildContext c(g);
        c.strictNames = strictNames;
        const Object* root = g.Find(g.rootId);
        if (!root) throw DecodeError("no root object");
        // Owned here while it is filled, so an exception frees the half-built object and the
        // caller never receives it.
        auto out = std::make_unique<T>();
        if constexpr (Record<T>)
            ReadRecord(c, *root, *out);
        else
            FieldCodec<T>::ReadList(c, *root, *out);
        return out;
    } catch (const DecodeError& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        // The size limits do not rule out a failed allocation, so it is reported like a bad
        // stream.
        error = "out of memory";
    }
    return nullptr;
}

}  // namespace nrbf
