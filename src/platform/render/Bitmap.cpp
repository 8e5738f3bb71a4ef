/*
 * Holds the pixel storage and PNG input and output of the bitmap. Pixels sit in one vector, row
 * after row without padding, so a row's offset is y times width times channels, and every method
 * here relies on that. Reading and writing report failure through the return value and fill the
 * error text only if the caller passed one.
 */
#include "platform/render/Bitmap.h"

#include "platform/storage/OutputFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

// The implementations stay local to this file so they cannot clash with other copies of stb
// linked into the same program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tl {

// Negative sizes count as 0 and give an empty image. The pixel count uses the clamped members,
// which works because they are declared, and so initialised, before _pixels.
Bitmap::Bitmap(int width, int height, int channels)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _channels(channels),
      _pixels(size_t(_width) * _height * channels, 0) {}

// A plain vector resize is enough because the width stays the same and kept rows do not move
// within the buffer. It may reallocate, so pointers from Pixel() or Data() must be fetched again.
void Bitmap::ResizeRows(int height) {
    _height = std::max(height, 0);
    _pixels.resize(size_t(_width) * _height * _channels, 0);
}

void Bitmap::FlipRows() {
    const size_t stride = size_t(_width) * _channels;
    std::vector<uint8_t> row(stride);
    // Stops at half the height: with 5 rows it swaps 0 with 4 and 1 with 3, and the middle row
    // stays.
    for (int y = 0; y < _height / 2; ++y) {
        uint8_t* a = &_pixels[size_t(y) * stride];
        uint8_t* b = &_pixels[size_t(_height - 1 - y) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

std::optional<Bitmap> Bitmap::ReadPng(const std::string& path, std::string* error) {
    int w = 0, h = 0, n = 0;
    // The last argument asks for 4 channels whatever the file holds, which is why the bitmap below
    // is made with 4 and not with n.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = fmt::format("{}: cannot read PNG ({})", path, stbi_failure_reason());
        return std::nullopt;
    }
    Bitmap image(w, h, 4);
    std::memcpy(image.Data(), data, image.ByteSize());
    stbi_image_free(data);
    return image;
}

bool Bitmap::WritePng(const std::string& path, std::string* error) const {
    if (Empty()) {
        if (error) *error = fmt::format("{}: nothing to write, the image is empty", path);
        return false;
    }
    std::string png;
    // stb may hand over the encoded data in several pieces, so each call appends.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, _width, _height, _channels, _pixels.data(),
                                _width * _channels)) {
        if (error) *error = fmt::format("{}: cannot encode PNG", path);
        return false;
    }
    // The picture is written whole or not at all: a full disk leaves no torn file under the name.
    return WriteOutputFile(path, png, error);
}

} // namespace tl
