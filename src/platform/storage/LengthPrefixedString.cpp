/*
 * Writes and reads a string behind its variable-length byte count.
 */
#include "platform/storage/LengthPrefixedString.h"

#include <cstdint>

namespace tl {

namespace {
constexpr int MAX_LENGTH_BYTES = 5; // a 32-bit length
}

std::string WriteLengthPrefixedString(std::string_view text) {
    std::string out;
    uint64_t n = text.size();
    do {
        // 300 is written as 0xAC 0x02: the low seven bits, 44, with the high bit set, then 2. An
        // empty text still writes one zero byte.
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        out += char(b);
    } while (n);
    out.append(text);
    return out;
}

std::optional<std::string> ReadLengthPrefixedString(std::string_view bytes) {
    uint64_t length = 0;
    size_t at = 0;
    for (int shift = 0;; shift += 7) {
        if (at >= bytes.size() || at >= MAX_LENGTH_BYTES) return std::nullopt;
        const uint8_t b = uint8_t(bytes[at++]);
        length |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    // Compared with what is left instead of added to the position, so a huge length cannot
    // overflow a sum.
    if (length > bytes.size() - at) return std::nullopt;
    return std::string(bytes.substr(at, length));
}

} // namespace tl
