#pragma once
// Builds an MS-NRBF stream the way the format's reference writer lays it out: the root first,
// nested objects behind it in the order they were first referred to, one class description per
// class (later objects of the class point back at it), each distinct string written once.
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/nrbf/NrbfFormat.h"

namespace nrbf {

class Writer {
public:
    Writer();

    void U8(uint8_t v) { buf_.push_back(v); }
    void I32(int32_t v) {
        uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; ++i) buf_.push_back(uint8_t(u >> (8 * i)));
    }
    void F32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        I32(int32_t(u));
    }
    void Bool(bool b) { U8(b ? 1 : 0); }
    void Record(RecordType t) { U8(uint8_t(t)); }
    // 7-bit encoded byte length, then the bytes.
    void String(std::string_view s);

    int32_t NewId() { return nextId_++; }
    // Id of our library record; the record is written at the first call, so call it before
    // starting a record that names the library.
    int32_t LibraryId();

    // A string member: in place the first time, a reference to it afterwards.
    void StringValue(const std::string& s);
    void NullValue() { Record(RecordType::ObjectNull); }
    void Reference(int32_t id) {
        Record(RecordType::MemberReference);
        I32(id);
    }
    // Null entries of an array, as few records as the format allows.
    void NullRun(int32_t n);

    // Object id of the first object of that class, or 0 when none was written yet.
    int32_t ClassObject(const std::string& name) const;
    void RememberClass(const std::string& name, int32_t objectId) { classes_.emplace(name, objectId); }

    // Objects referred to by id are written after the one that refers to them.
    void Defer(std::function<void()> write) { pending_.push_back(std::move(write)); }

    // Writes what is pending and the end record; returns the stream.
    std::vector<uint8_t> Finish();

private:
    std::vector<uint8_t> buf_;
    int32_t nextId_ = 1;
    int32_t libraryId_ = 0;
    std::unordered_map<std::string, int32_t> strings_;
    std::unordered_map<std::string, int32_t> classes_;
    std::deque<std::function<void()>> pending_;
};

}  // namespace nrbf
