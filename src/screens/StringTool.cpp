#include "screens/StringTool.h"

#include <cmath>
#include <cstdio>

namespace tl {

namespace {
// Plain decimal with at most 15 significant digits and no trailing zeros, always with a point.
std::string PlainDecimal(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    std::string s(buffer);
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

// divide, multiply, truncate, divide: in this order and with no correction, as the amounts on
// screen have always been cut (2300 reads 2.29K).
std::string Shorten(double value, double unit, double digitsScale, const char* letter) {
    return PlainDecimal(std::trunc((value / unit) * digitsScale) / digitsScale) + letter;
}
} // namespace

std::string StringTool::GetShortenStringValue(int32_t value) {
    const double v = value;
    if (v < 1e3) return std::to_string(value);
    if (v < 1e4) return Shorten(v, 1e3, 100.0, "K");
    if (v < 1e5) return Shorten(v, 1e3, 10.0, "K");
    if (v < 1e6) return Shorten(v, 1e3, 1.0, "K");
    if (v < 1e7) return Shorten(v, 1e6, 100.0, "M");
    if (v < 1e8) return Shorten(v, 1e6, 10.0, "M");
    if (v < 1e9) return Shorten(v, 1e6, 1.0, "M");
    return Shorten(v, 1e9, 100.0, "B");
}

} // namespace tl
