#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Decodes UTF-8; a malformed byte becomes U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
