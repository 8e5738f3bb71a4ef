/*
 * Converts bytes to padded Base64 text and back, three bytes to four characters at a time through
 * a 24-bit number. Both directions rest on ALPHABET, since REVERSE is built from it at compile
 * time. The decoder is strict: line breaks, missing padding or padding before the end make it
 * return nothing.
 */
#include "platform/storage/Base64.h"

#include <array>
#include <cstdint>

namespace tl {

namespace {
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> r{};
    for (auto& v : r)
        v = -1;
    // Stops at 64 to leave out the string's closing zero byte, which must stay -1.
    for (int i = 0; i < 64; ++i)
        r[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
    return r;
}
constexpr std::array<int8_t, 256> REVERSE = MakeReverse();
} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts to uint8_t keep bytes above 127 from being sign-extended over their
        // neighbours. "Man" gives 0x4D616E, split into 19, 22, 5 and 46: "TWFu".
        const uint32_t n =
            uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += ALPHABET[n >> 6 & 63];
        out += ALPHABET[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left gives two letters and "==", two give three letters and "=": "M" becomes
        // "TQ==".
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += rest == 2 ? ALPHABET[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                ++padding;
                // Shifting in zeros keeps the real bytes at the same places as in a full group.
                n <<= 6;
                continue;
            }
            const int8_t v = REVERSE[static_cast<unsigned char>(c)];
            if (v < 0 || padding > 0) return std::nullopt; // a letter after padding, or not Base64
            n = n << 6 | uint32_t(v);
        }
        out += char(n >> 16 & 0xFF);
        if (padding < 2) out += char(n >> 8 & 0xFF);
        if (padding < 1) out += char(n & 0xFF);
    }
    return out;
}

} // namespace tl
