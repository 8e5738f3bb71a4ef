#pragma once
// Formats money amounts for the screens in a short form: 999, 1.23K, 12.3K, 123K, 1.23M, 2.14B.
// The number before the letter is cut, never rounded up, so 999 999 reads 999K.

#include <cstdint>
#include <string>

namespace tl {

class StringTool {
public:
    static std::string GetShortenStringValue(int32_t value);
};

} // namespace tl
