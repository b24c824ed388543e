#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "framework/core/nrbf/NrbfGraph.h"
#include "framework/core/nrbf/NrbfUtf8.h"

namespace nrbf {

int ClassInfo::Find(std::string_view member) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i] == member) return int(i);
    return -1;
}

namespace {

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const char* RecordName(uint8_t tag) {
    switch (RecordType(tag)) {
        case RecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
    }
    return nullptr;
}

bool ValidPrimitive(uint8_t p) {
    return p >= 1 && p <= 18 && p != 4;
}

}  // namespace

class Parser {
public:
    Parser(std::span<const uint8_t> d, const ClassFilter& f, Graph& g)
        : p_(d.data()), begin_(d.data()), end_(d.data() + d.size()), allowed_(f), g_(g) {}

    void Run() {
        if (U8() != uint8_t(RecordType::SerializedStreamHeader))
            Fail("the stream does not start with a header");
        g_.rootId = I32();
        I32();  // header id
        int32_t major = I32(), minor = I32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            uint8_t tag = U8();
            if (tag == uint8_t(RecordType::MessageEnd)) break;
            if (tag == uint8_t(RecordType::BinaryLibrary)) {
                Library();
                continue;
            }
            switch (RecordType(tag)) {
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::BinaryObjectString:
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                    ObjectRecord(tag, 0);
                    break;
                default:
                    Unexpected(tag, "at the top level");
            }
        }
        if (p_ != end_) Fail("data after the end of the message at offset " + std::to_string(Offset()));
        if (!g_.Find(g_.rootId))
            Fail("the root object " + std::to_string(g_.rootId) + " is not in the stream");
        for (const Object& o : g_.objects_)
            for (const Value& v : o.values)
                if (v.kind == Value::Kind::Reference && !g_.Find(v.ref))
                    Fail("object " + std::to_string(o.id) + " refers to the undefined object " +
                         std::to_string(v.ref));
    }

private:
    [[noreturn]] void Fail(const std::string& why) { throw ParseError(why); }
    size_t Offset() const { return size_t(p_ - begin_); }
    size_t Left() const { return size_t(end_ - p_); }
    void Need(size_t n) {
        if (Left() < n) Fail("unexpected end of the stream at offset " + std::to_string(Offset()));
    }
    uint8_t U8() {
        Need(1);
        return *p_++;
    }
    uint64_t LE(size_t n) {
        Need(n);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= uint64_t(p_[i]) << (8 * i);
        p_ += n;
        return v;
    }
    int32_t I32() { return int32_t(uint32_t(LE(4))); }
    int32_t Count(const char* what, int64_t max) {
        int32_t n = I32();
        if (n < 0 || n > max)
            Fail(std::string("bad ") + what + " " + std::to_string(n) + " at offset " +
                 std::to_string(Offset() - 4));
        return n;
    }
    // 7-bit encoded length, then UTF-8 bytes.
    std::string String() {
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            uint8_t b = U8();
            if (i == 4 && (b & 0xF8)) Fail("bad string length at offset " + std::to_string(Offset() - 1));
            len |= uint32_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (len > Left())
            Fail("string of " + std::to_string(len) + " bytes runs past the end at offset " +
                 std::to_string(Offset()));
        std::string s(reinterpret_cast<const char*>(p_), len);
        if (size_t bad = FirstBadUtf8(s); bad != std::string::npos)
            Fail("invalid UTF-8 in a string at offset " + std::to_string(Offset() + bad));
        p_ += len;
        return s;
    }

    void Library() {
        I32();  // library id: names are not checked
        String();
        if (++libraries_ > Limits::kMaxLibraries) Fail("too many library records");
    }

    uint64_t Primitive(PrimitiveType t) {
        switch (t) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                return LE(1);
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                return LE(2);
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                return LE(4);
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                return LE(8);
            case PrimitiveType::Char: {
                uint8_t lead = U8();
                size_t extra = lead < 0x80             ? 0
                               : (lead & 0xE0) == 0xC0 ? 1
                               : (lead & 0xF0) == 0xE0 ? 2
                               : (lead & 0xF8) == 0xF0 ? 3
                                                       : 9;
                if (extra == 9) Fail("bad character at offset " + std::to_string(Offset() - 1));
                return (uint64_t(lead) << 24) | LE(extra);
            }
            case PrimitiveType::Decimal:
                String();
                return 0;  // kept as text by the format; no field of ours has it
            default:
                Fail("bad primitive type " + std::to_string(int(t)) + " at offset " +
                     std::to_string(Offset()));
        }
    }

    PrimitiveType PrimType() {
        uint8_t p = U8();
        if (!ValidPrimitive(p) || p == uint8_t(PrimitiveType::Null) || p == uint8_t(PrimitiveType::String))
            Fail("bad primitive type " + std::to_string(p) + " at offset " + std::to_string(Offset() - 1));
        return PrimitiveType(p);
    }

    // The extra type information after a member's or element's binary type: the primitive
    // kind (Null for the others), a class name, or a class name and its library id.
    PrimitiveType AdditionalInfo(BinaryType t) {
        switch (t) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return PrimType();
            case BinaryType::SystemClass:
                String();
                break;
            case BinaryType::Class:
                String();
                I32();
                break;
            default:
                break;
        }
        return PrimitiveType::Null;
    }

    [[noreturn]] void Unexpected(uint8_t tag, const char* where) {
        const char* n = RecordName(tag);
        if (!n)
            Fail("unknown record kind " + std::to_string(tag) + " at offset " + std::to_string(Offset() - 1));
        Fail(std::string("unexpected ") + n + " " + where + " at offset " + std::to_string(Offset() - 1));
    }

    Object& NewObject(Object::Kind kind, int32_t id) {
        if (id == 0) Fail("object id 0 at offset " + std::to_string(Offset()));
        if (g_.objects_.size() >= Limits::kMaxObjects) Fail("too many objects");
        auto [it, fresh] = g_.index_.emplace(id, uint32_t(g_.objects_.size()));
        if (!fresh) Fail("object id " + std::to_string(id) + " is used twice");
        Object& o = g_.objects_.emplace_back();
        o.kind = kind;
        o.id = id;
        return o;
    }

    void CountValues(size_t n) {
        values_ += n;
        if (values_ > Limits::kMaxTotalValues) Fail("too many values");
    }

    // ClassInfo and MemberTypeInfo of a class record.
    const ClassInfo& ClassHeader(bool system, int32_t& id) {
        id = I32();
        ClassInfo& c = g_.classes_.emplace_back();
        if (g_.classes_.size() > Limits::kMaxClasses) Fail("too many classes");
        c.system = system;
        c.name = String();
        if (!allowed_ || !allowed_(c.name)) Fail("class \"" + c.name + "\" is not one of ours");
        int32_t n = Count("member count", int64_t(Limits::kMaxClassMembers));
        c.members.reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) c.members.push_back(String());
        c.types.resize(size_t(n));
        c.prims.assign(size_t(n), PrimitiveType::Null);
        for (int32_t i = 0; i < n; ++i) {
            uint8_t t = U8();
            if (t > uint8_t(BinaryType::PrimitiveArray))
                Fail("bad member type " + std::to_string(t) + " at offset " + std::to_string(Offset() - 1));
            c.types[size_t(i)] = BinaryType(t);
        }
        for (int32_t i = 0; i < n; ++i) {
            c.prims[size_t(i)] = AdditionalInfo(c.types[size_t(i)]);
        }
        CountValues(size_t(n));
        return c;
    }

    void Members(Object& o, int depth) {
        const ClassInfo& c = *o.cls;
        o.values.reserve(c.members.size());
        for (size_t i = 0; i < c.members.size(); ++i) {
            if (c.types[i] == BinaryType::Primitive)
                o.values.push_back(Value::Prim(c.prims[i], Primitive(c.prims[i])));
            else
                o.values.push_back(RecordValue(depth, false, nullptr));
        }
    }

    // A value that is a record of its own: null, a reference or an object written in place.
    // Inside arrays `nullRun` receives the length of a null run.
    Value RecordValue(int depth, bool inArray, int64_t* nullRun) {
        for (;;) {
            uint8_t tag = U8();
            switch (RecordType(tag)) {
                case RecordType::BinaryLibrary:
                    Library();
                    continue;
                case RecordType::ObjectNull:
                    return Value::Null();
                case RecordType::MemberReference: {
                    int32_t id = I32();
                    if (id == 0) Fail("reference to object 0 at offset " + std::to_string(Offset() - 4));
                    return Value::Ref(id);
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType t = PrimType();
                    return Value::Prim(t, Primitive(t));
                }
                case RecordType::ObjectNullMultiple256:
                    if (!inArray) Unexpected(tag, "outside an array");
                    *nullRun = U8();
                    return Value::Null();
                case RecordType::ObjectNullMultiple:
                    if (!inArray) Unexpected(tag, "outside an array");
                    *nullRun = I32();
                    return Value::Null();
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::BinaryObjectString:
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                    return Value::Ref(ObjectRecord(tag, depth + 1));
                default:
                    Unexpected(tag, "as a value");
            }
        }
    }

    void Elements(Object& o, int32_t length, int depth) {
        CountValues(size_t(length));
        o.values.reserve(size_t(length));
        while (int32_t(o.values.size()) < length) {
            int64_t run = -1;
            Value v = RecordValue(depth, true, &run);
            if (run < 0) {
                o.values.push_back(v);
                continue;
            }
            if (run < 1 || run > int64_t(length) - int64_t(o.values.size()))
                Fail("a run of " + std::to_string(run) + " nulls does not fit array " + std::to_string(o.id));
            o.values.resize(o.values.size() + size_t(run));
        }
    }

    void PrimitiveElements(Object& o, int32_t length, PrimitiveType t) {
        if (t == PrimitiveType::Char || t == PrimitiveType::Decimal)
            Fail("arrays of that primitive type are not supported (array " + std::to_string(o.id) + ")");
        size_t size = t == PrimitiveType::Boolean || t == PrimitiveType::Byte || t == PrimitiveType::SByte ? 1
                      : t == PrimitiveType::Int16 || t == PrimitiveType::UInt16                            ? 2
                      : t == PrimitiveType::Int32 || t == PrimitiveType::UInt32 || t == PrimitiveType::Single
                          ? 4
                          : 8;
        if (size_t(length) * size > Left())
            Fail("array " + std::to_string(o.id) + " of " + std::to_string(length) +
                 " entries runs past the end");
        CountValues(size_t(length));
        o.prim = t;
        o.values.reserve(size_t(length));
        for (int32_t i = 0; i < length; ++i) o.values.push_back(Value::Prim(t, LE(size)));
    }

    int32_t ObjectRecord(uint8_t tag, int depth) {
        if (depth > Limits::kMaxDepth) Fail("records nested too deeply");
        switch (RecordType(tag)) {
            case RecordType::ClassWithId: {
                int32_t id = I32();
                int32_t meta = I32();
                auto it = classById_.find(meta);
                if (it == classById_.end())
                    Fail("object " + std::to_string(id) + " names the unknown class of object " +
                         std::to_string(meta));
                Object& o = NewObject(Object::Kind::Class, id);
                o.cls = it->second;
                CountValues(o.cls->members.size());
                Members(o, depth);
                return id;
            }
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                bool system = RecordType(tag) == RecordType::SystemClassWithMembersAndTypes;
                int32_t id;
                const ClassInfo& c = ClassHeader(system, id);
                if (!system) I32();  // library id
                Object& o = NewObject(Object::Kind::Class, id);
                o.cls = &c;
                classById_[id] = &c;
                Members(o, depth);
                return id;
            }
            case RecordType::BinaryObjectString: {
                int32_t id = I32();
                std::string s = String();
                Object& o = NewObject(Object::Kind::String, id);
                o.text = std::move(s);
                return id;
            }
            case RecordType::ArraySinglePrimitive: {
                int32_t id = I32();
                int32_t length = Count("array length", Limits::kMaxArrayLength);
                PrimitiveType t = PrimType();
                Object& o = NewObject(Object::Kind::PrimitiveArray, id);
                PrimitiveElements(o, length, t);
                return id;
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                int32_t id = I32();
                int32_t length = Count("array length", Limits::kMaxArrayLength);
                Object& o = NewObject(Object::Kind::ReferenceArray, id);
                Elements(o, length, depth);
                return id;
            }
            case RecordType::BinaryArray: {
                int32_t id = I32();
                uint8_t shape = U8();
                if (shape != 0)
                    Fail("only single-dimension arrays are supported (array " + std::to_string(id) + ")");
                int32_t rank = I32();
                if (rank != 1) Fail("bad array rank " + std::to_string(rank));
                int32_t length = Count("array length", Limits::kMaxArrayLength);
                uint8_t t = U8();
                if (t > uint8_t(BinaryType::PrimitiveArray))
                    Fail("bad array element type " + std::to_string(t));
                PrimitiveType prim = AdditionalInfo(BinaryType(t));
                if (BinaryType(t) == BinaryType::Primitive) {
                    Object& o = NewObject(Object::Kind::PrimitiveArray, id);
                    PrimitiveElements(o, length, prim);
                } else {
                    Object& o = NewObject(Object::Kind::ReferenceArray, id);
                    Elements(o, length, depth);
                }
                return id;
            }
            default:
                Unexpected(tag, "as an object");
        }
    }

    const uint8_t* p_;
    const uint8_t* begin_;
    const uint8_t* end_;
    const ClassFilter& allowed_;
    Graph& g_;
    std::unordered_map<int32_t, const ClassInfo*> classById_;
    size_t libraries_ = 0;
    size_t values_ = 0;
};

bool Parse(std::span<const uint8_t> data, const ClassFilter& allowed, Graph& out, std::string& error) {
    out = Graph{};
    if (data.size() > Limits::kMaxStreamBytes) {
        error = "the stream is larger than " + std::to_string(Limits::kMaxStreamBytes) + " bytes";
        return false;
    }
    try {
        Parser p(data, allowed, out);
        p.Run();
        return true;
    } catch (const ParseError& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    out = Graph{};
    return false;
}

}  // namespace nrbf
