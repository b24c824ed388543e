/*
 * Appends records to one byte buffer: the constructor writes the header, callers add records, and
 * Finish() runs the deferred writers before the end record. Objects, strings and the library draw
 * ids from one counter, so the order of NewId() calls shapes the output.
 */
#include "framework/core/nrbf/NrbfWriter.h"

namespace nrbf {

Writer::Writer() {
    buf_.reserve(4096);
    Record(RecordType::SerializedStreamHeader);
    // NewId() starts at 1, so the root must draw its id before LibraryId() or StringValue() draws
    // one.
    I32(1);   // the root is the first object written
    I32(-1);  // header id
    I32(1);
    I32(0);
}

void Writer::String(std::string_view s) {
    uint32_t n = uint32_t(s.size());
    while (n >= 0x80) {
        // Low seven bits go first, with the high bit set while more follow: 300 gives 0xAC, 0x02.
        U8(uint8_t(n | 0x80));
        n >>= 7;
    }
    U8(uint8_t(n));
    buf_.insert(buf_.end(), s.begin(), s.end());
}

int32_t Writer::LibraryId() {
    if (libraryId_ == 0) {
        libraryId_ = NewId();
        Record(RecordType::BinaryLibrary);
        I32(libraryId_);
        String(kLibraryName);
    }
    return libraryId_;
}

void Writer::StringValue(const std::string& s) {
    auto it = strings_.find(s);
    if (it != strings_.end()) {
        Reference(it->second);
        return;
    }
    int32_t id = NewId();
    strings_.emplace(s, id);
    Record(RecordType::BinaryObjectString);
    I32(id);
    String(s);
}

void Writer::NullRun(int32_t n) {
    if (n <= 0) return;
    if (n <= 2) {
        for (int32_t i = 0; i < n; ++i) NullValue();
    } else if (n <= 255) {
        Record(RecordType::ObjectNullMultiple256);
        U8(uint8_t(n));
    } else {
        Record(RecordType::ObjectNullMultiple);
        I32(n);
    }
}

int32_t Writer::ClassObject(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? 0 : it->second;
}

std::vector<uint8_t> Writer::Finish() {
    while (!pending_.empty()) {
        auto f = std::move(pending_.front());
        // Popped before the call because f may Defer() more; those run in this same loop, behind
        // the ones already waiting.
        pending_.pop_front();
        f();
    }
    Record(RecordType::MessageEnd);
    return std::move(buf_);
}

}  // namespace nrbf
