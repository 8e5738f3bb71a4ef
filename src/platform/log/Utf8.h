#pragma once
// Text that leaves the program (the events file, the log, analytics lines) must be UTF-8
// whatever came in: a file name, a parser's message quoting a damaged save or a remote value may
// hold any bytes. Bytes that do not form UTF-8 are replaced with U+FFFD, one for each maximal
// broken sequence (as Unicode recommends), so readers of the output never fail on it.

#include <string>
#include <string_view>

namespace tl {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);
// `text` with every broken sequence replaced by U+FFFD; well-formed text comes back unchanged.
std::string ValidUtf8(std::string_view text);

} // namespace tl
