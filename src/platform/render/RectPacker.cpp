/*
 * Moves a cursor along the current shelf and, when the row is full, opens a new one below the
 * tallest rectangle placed in it.
 */
#include "platform/render/RectPacker.h"

#include <algorithm>

namespace tl {

RectPacker::RectPacker(int width, int height, int padding)
    : _width(width), _height(height), _padding(padding), _shelfY(padding), _cursorX(padding) {}

std::optional<glm::ivec2> RectPacker::Insert(int w, int h) {
    if (w + 2 * _padding > _width) return std::nullopt;
    if (_cursorX + w + _padding > _width) {
        _shelfY += _shelfHeight + _padding;
        _shelfHeight = 0;
        _cursorX = _padding;
    }
    // A failed call may already have opened the new shelf, so a retry after GrowHeight continues
    // there.
    if (_shelfY + h + _padding > _height) return std::nullopt;
    const glm::ivec2 at(_cursorX, _shelfY);
    _cursorX += w + _padding;
    _shelfHeight = std::max(_shelfHeight, h);
    return at;
}

} // namespace tl
