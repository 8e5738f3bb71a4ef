#pragma once
// Base64 with the standard alphabet and '=' padding.

#include <optional>
#include <string>
#include <string_view>

namespace tl {

std::string Base64Encode(std::string_view bytes);
// The decoded bytes, or nothing when `text` is not padded standard Base64.
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace tl
