#pragma once
// One string as a binary stream writer lays it out: its byte length as a 7-bit variable-length
// integer (low seven bits first, the high bit set while more bytes follow), then its bytes.

#include <optional>
#include <string>
#include <string_view>

namespace tl {

std::string WriteLengthPrefixedString(std::string_view text);
// The string at the start of `bytes`; bytes after it are ignored. Nothing when the length is
// malformed or longer than what follows.
std::optional<std::string> ReadLengthPrefixedString(std::string_view bytes);

} // namespace tl
