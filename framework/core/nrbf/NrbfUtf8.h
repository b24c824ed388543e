#pragma once
// Strings of a stream are UTF-8. A malformed sequence is a damaged stream: the reader refuses
// it rather than hand on a text (or a member name) that was never written.
#include <string>

namespace nrbf {

inline size_t ValidUtf8Prefix(const std::string& s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Offset of the first malformed sequence, or npos when the whole text is well-formed.
inline size_t FirstBadUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        size_t n = ValidUtf8Prefix(s, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string::npos;
}

}  // namespace nrbf
