#pragma once
// Colours are linear RGBA floats. Data files write them as [r, g, b, a] (0..1) or "#rrggbb[aa]".

#include <glm/vec4.hpp>

#include <optional>
#include <string_view>

namespace tl {

using Color = glm::vec4;

inline constexpr Color COLOR_WHITE{1, 1, 1, 1};
inline constexpr Color COLOR_BLACK{0, 0, 0, 1};
inline constexpr Color COLOR_CLEAR{0, 0, 0, 0};

std::optional<Color> ParseHexColor(std::string_view text);

} // namespace tl
