#pragma once
// An 8-bit image in memory (1 or 4 channels, rows top to bottom) with PNG reading and writing.
// Screenshots, the sprite and glyph atlases and the golden-image test all go through it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tl {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, int channels);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Channels() const { return _channels; }
    bool Empty() const { return _pixels.empty(); }

    uint8_t* Pixel(int x, int y) { return &_pixels[(size_t(y) * _width + x) * _channels]; }
    const uint8_t* Pixel(int x, int y) const { return &_pixels[(size_t(y) * _width + x) * _channels]; }
    uint8_t* Data() { return _pixels.data(); }
    const uint8_t* Data() const { return _pixels.data(); }
    size_t ByteSize() const { return _pixels.size(); }

    // Grows or shrinks to the new height, keeping the top rows; new rows are zero.
    void ResizeRows(int height);
    void FlipRows();

    // Files
    static std::optional<Bitmap> ReadPng(const std::string& path, std::string* error = nullptr);
    bool WritePng(const std::string& path, std::string* error = nullptr) const;

private:
    int _width = 0;
    int _height = 0;
    int _channels = 4;
    std::vector<uint8_t> _pixels;
};

} // namespace tl
