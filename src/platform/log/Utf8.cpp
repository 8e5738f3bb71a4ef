#include "platform/log/Utf8.h"

#include <cstdint>

namespace tl {

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD"; // U+FFFD

// The length of the well-formed sequence at `at`, or 0 with `broken` set to the length of the
// maximal prefix of one (at least 1) that has to be replaced.
size_t SequenceLength(std::string_view text, size_t at, size_t& broken) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    broken = 1;
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong below U+0800
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // overlong below U+10000
        if (lead == 0xF4) high = 0x8F; // past U+10FFFF
    } else {
        return 0; // a continuation byte on its own, C0, C1 or F5 to FF
    }
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) return 0;
        const uint8_t b = byte(at + i);
        const uint8_t from = i == 1 ? low : 0x80;
        const uint8_t to = i == 1 ? high : 0xBF;
        if (b < from || b > to) return 0;
        broken = i + 1;
    }
    return length;
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    size_t broken = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(text, i, broken);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t broken = 0;
    for (size_t i = 0; i < text.size();) {
        if (const size_t n = SequenceLength(text, i, broken)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append(REPLACEMENT);
            i += broken;
        }
    }
    return out;
}

} // namespace tl
