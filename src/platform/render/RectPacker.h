#pragma once
// Places rectangles into an atlas row by row (shelves). Good enough for glyphs and small icons,
// whose heights are close to each other.

#include <glm/vec2.hpp>

#include <optional>

namespace tl {

class RectPacker {
public:
    RectPacker(int width, int height, int padding = 1);

    // Top-left corner of a free w x h area, or none when the atlas is full.
    std::optional<glm::ivec2> Insert(int w, int h);
    // More rows become available; the placed rectangles stay where they are.
    void GrowHeight(int height) { _height = height; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    int _width;
    int _height;
    int _padding;
    int _shelfY;
    int _shelfHeight = 0;
    int _cursorX;
};

} // namespace tl
