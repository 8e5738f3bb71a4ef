/*
 * Turns a JSON description of vector shapes into sprites packed in one growing image. Load reads
 * and paints the whole description through DrawingReader before it adds a single sprite, so a bad
 * description leaves the atlas untouched. Add then finds room with Place, which copies the pixels
 * by Blit, and records size, origin and name under the next id. A sprite's id is its index in both
 * _sprites and _origins, so the two must grow together. Since the image can become taller, adding
 * or replacing a sprite recomputes the texture coordinates and raises the version.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/storage/SafeRead.h"

#include <cmath>

#include "platform/render/VectorCanvas.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <optional>

namespace tl {

namespace {

constexpr int ATLAS_WIDTH = 1024;
constexpr int INITIAL_HEIGHT = 256;
constexpr int MAX_HEIGHT = 4096;

using Json = nlohmann::json;

// Reads the drawing description; the first problem found is kept with its JSON path.
std::string Pointer(std::string_view path) {
    // For example, "sprites[2].shapes[0].op" becomes "/sprites/2/shapes/0/op". The check on the
    // last character stops a doubled slash when the path starts with a dot, as in ".scale", which
    // gives "/scale".
    std::string out = "/";
    for (const char c : path) {
        if (c == '.' || c == '[') {
            if (out.back() != '/') out += '/';
        } else if (c != ']') {
            out += c;
        }
    }
    return out;
}

// Its read methods do not throw or stop on bad input: they record the problem and return a
// placeholder of the expected type. Callers can therefore read several values in a row and test
// Failed once, but must do so before using the results.
class DrawingReader {
public:
    explicit DrawingReader(std::string_view source) : _source(source) {}

    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    // `path` is written "sprites[2].shapes[0].op"; messages give it as a JSON pointer.
    void Fail(const std::string& path, std::string_view expected) {
        // Later failures are often consequences of the first, so they do not overwrite it.
        if (_error.empty()) _error = fmt::format("{}: at {}: expected {}", _source, Pointer(path), expected);
    }
    // Sprite sizes and points: far past any picture, a value would only overflow the rasteriser.
    float Bounded(const Json& v, const std::string& path) {
        const double d = v.get<double>();
        // Written as "within the limit" so that a NaN, for which every comparison is false, is
        // refused as well.
        if (std::fabs(d) <= 1e6) return static_cast<float>(d);
        Fail(path, "a number from -1e6 to 1e6");
        return 0.0f;
    }

    // A fallback makes the key optional, and passing nullopt makes it required. The fallback
    // covers only a missing key: a value of the wrong type is an error either way.
    float Number(const Json& obj, const std::string& path, const char* key, std::optional<float> fallback) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            if (!fallback) Fail(path + "." + key, "a number");
            return fallback.value_or(0.0f);
        }
        if (!it->is_number()) Fail(path + "." + key, "a number");
        return it->is_number() ? Bounded(*it, path + "." + key) : 0.0f;
    }

    std::vector<float> Numbers(const Json& obj, const std::string& path, const char* key, size_t count,
                               bool required) {
        const auto it = obj.find(key);
        // The result has `count` elements on every path, zeros where nothing valid was read, so
        // callers index it without checking its size.
        std::vector<float> out(count, 0.0f);
        if (it == obj.end()) {
            if (required) Fail(path + "." + key, fmt::format("an array of {} numbers", count));
            return out;
        }
        if (!it->is_array() || it->size() != count) {
            Fail(path + "." + key, fmt::format("an array of {} numbers", count));
            return out;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!(*it)[i].is_number())
                Fail(fmt::format("{}.{}[{}]", path, key, i), "a number");
            else
                out[i] = Bounded((*it)[i], fmt::format("{}.{}[{}]", path, key, i));
        }
        return out;
    }

    glm::vec2 Vec2(const Json& obj, const std::string& path, const char* key) {
        const auto v = Numbers(obj, path, key, 2, true);
        return {v[0], v[1]};
    }

    // On an error the result may be empty or cut short, so it is usable only if the reader has not
    // failed.
    std::vector<glm::vec2> Points(const Json& obj, const std::string& path, const char* key, size_t minimum) {
        std::vector<glm::vec2> out;
        const auto it = obj.find(key);
        if (it == obj.end() || !it->is_array() || it->size() < minimum) {
            Fail(path + "." + key, fmt::format("an array of at least {} [x, y] points", minimum));
            return out;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& p = (*it)[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                Fail(fmt::format("{}.{}[{}]", path, key, i), "[x, y]");
                return out;
            }
            const std::string at = fmt::format("{}.{}[{}]", path, key, i);
            out.emplace_back(Bounded(p[0], at), Bounded(p[1], at));
        }
        return out;
    }

    Color ReadColor(const Json& obj, const std::string& path) {
        const auto it = obj.find("color");
        // A missing colour is allowed and means white, while one that is present but malformed
        // falls through to the Fail at the end.
        if (it == obj.end()) return COLOR_WHITE;
        if (it->is_string()) {
            if (auto c = ParseHexColor(it->get<std::string>())) return *c;
        } else if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
            Color c = COLOR_WHITE;
            bool ok = true;
            for (size_t i = 0; i < it->size(); ++i) {
                ok = ok && (*it)[i].is_number();
                // Once one element is not a number, `ok` stays false and the rest are ignored.
                // With three elements the alpha stays that of COLOR_WHITE.
                if (ok) c[int(i)] = Bounded((*it)[i], path + ".color");
            }
            if (ok) return c;
        }
        Fail(path + ".color", "\"#rrggbb[aa]\" or [r, g, b, a]");
        return COLOR_WHITE;
    }

    // One shape, scaled by `scale` from drawing units to atlas pixels.
    std::optional<VectorShape> Shape(const Json& s, const std::string& path, float scale) {
        // Lengths and positions are multiplied by the scale as they are read; the arc, the star's
        // rotation and its number of tips are not, since they are not lengths.
        if (!s.is_object() || !s.contains("type") || !s["type"].is_string()) {
            Fail(path + ".type",
                 "one of \"circle\", \"ring\", \"roundrect\", \"polygon\", \"star\", \"line\"");
            return std::nullopt;
        }
        const std::string type = s["type"].get<std::string>();
        VectorShape shape;
        if (type == "circle") {
            shape.kind = VectorShape::Kind::Circle;
            shape.center = Vec2(s, path, "center") * scale;
            shape.radius = Number(s, path, "radius", std::nullopt) * scale;
        } else if (type == "ring") {
            shape.kind = VectorShape::Kind::Ring;
            shape.center = Vec2(s, path, "center") * scale;
            shape.radius = Number(s, path, "radius", std::nullopt) * scale;
            shape.width = Number(s, path, "width", std::nullopt) * scale;
            if (s.contains("arc")) {
                const auto a = Numbers(s, path, "arc", 2, true);
                shape.arc = {a[0], a[1]};
            }
        } else if (type == "roundrect") {
            shape.kind = VectorShape::Kind::RoundRect;
            const auto r = Numbers(s, path, "rect", 4, true);
            shape.rect = glm::vec4(r[0], r[1], r[2], r[3]) * scale;
            shape.radius = Number(s, path, "radius", 0.0f) * scale;
        } else if (type == "polygon") {
            shape.kind = VectorShape::Kind::Polygon;
            shape.points = Points(s, path, "points", 3);
            for (glm::vec2& p : shape.points)
                p *= scale;
            // Polygons and stars have no radius of their own, so the field carries their "round"
            // value.
            shape.radius = Number(s, path, "round", 0.0f) * scale;
        } else if (type == "star") {
            const float tips = Number(s, path, "tips", 5.0f);
            // Star returns a whole new shape that replaces the default one, so the radius has to
            // be set after this call. A fractional number of tips is truncated, 5.9 to 5.
            shape = VectorShape::Star(
                Vec2(s, path, "center") * scale, int(tips), Number(s, path, "outer", std::nullopt) * scale,
                Number(s, path, "inner", std::nullopt) * scale, Number(s, path, "rotation", 0.0f));
            shape.radius = Number(s, path, "round", 0.0f) * scale;
        } else if (type == "line") {
            shape.kind = VectorShape::Kind::Line;
            shape.points = Points(s, path, "points", 1);
            for (glm::vec2& p : shape.points)
                p *= scale;
            shape.width = Number(s, path, "width", std::nullopt) * scale;
        } else {
            Fail(path + ".type",
                 "one of \"circle\", \"ring\", \"roundrect\", \"polygon\", \"star\", \"line\"");
            return std::nullopt;
        }
        // The reads above may have returned placeholders, so this single check keeps a half-read
        // shape from being painted.
        if (Failed()) return std::nullopt;
        return shape;
    }

private:
    std::string_view _source;
    std::string _error;
};

// A finished sprite waiting until the rest of the description has proved readable; its border is
// already in atlas pixels.
struct PaintedSprite {
    std::string name;
    Bitmap pixels;
    glm::vec4 border;
};

} // namespace

SpriteAtlas::SpriteAtlas() : _image(ATLAS_WIDTH, INITIAL_HEIGHT, 4), _packer(ATLAS_WIDTH, INITIAL_HEIGHT, 2) {
    Bitmap white(4, 4, 4);
    std::memset(white.Data(), 255, white.ByteSize());
    // Has to be the first sprite added: that gives it id 0, which is WHITE_SPRITE. Full white at
    // full alpha is the same premultiplied or not.
    Add("white", white);
}

bool SpriteAtlas::LoadFile(const std::string& path, std::string* error, std::string_view name) {
    const std::string_view source = name.empty() ? std::string_view(path) : name;
    FileText file = ReadRegularFile(path, ASSET_FILE_LIMIT);
    if (!file.Ok()) {
        if (error) *error = fmt::format("{}: at /: expected a readable file: {}", source, file.reason);
        return false;
    }
    std::string reason;
    if (!ParseJsonText(file.text, reason)) { // the checked parse: nesting, number overflow
        if (error) *error = fmt::format("{}: at /: expected valid JSON: {}", source, reason);
        return false;
    }
    // Exceptions are off in this parse. If it failed it would yield a discarded value, which Load
    // rejects because it is not an object.
    return Load(Json::parse(file.text, nullptr, false), source, error);
}

// Works in two passes: the first validates and paints into `painted`, the second packs the results
// into the atlas.
bool SpriteAtlas::Load(const Json& doc, std::string_view source, std::string* error) {
    DrawingReader reader(source);
    std::vector<PaintedSprite> painted;
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
        reader.Fail("sprites", "an array of sprites");
    } else {
        // An empty parent path makes an error here read "/scale".
        const float scale = reader.Number(doc, "", "scale", 1.0f);
        const Json& list = doc["sprites"];
        for (size_t i = 0; i < list.size() && !reader.Failed(); ++i) {
            const Json& s = list[i];
            const std::string path = fmt::format("sprites[{}]", i);
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                reader.Fail(path + ".name", "a string");
                break;
            }
            PaintedSprite sprite;
            sprite.name = s["name"].get<std::string>();
            if (Contains(sprite.name)) {
                reader.Fail(path + ".name", fmt::format("a new name (\"{}\" is taken)", sprite.name));
                break;
            }
            const auto size = reader.Numbers(s, path, "size", 2, true);
            const auto border = reader.Numbers(s, path, "border", 4, false);
            // Sizes round to whole pixels, halves away from zero: a width of 33 at scale 1.5 is
            // 49.5 and becomes 50. The check below uses the scaled size, so a tiny sprite that
            // rounds to 0 is refused.
            const int w = int(std::lround(size[0] * scale));
            const int h = int(std::lround(size[1] * scale));
            if (!reader.Failed() && (w <= 0 || h <= 0 || w > ATLAS_WIDTH - 4 || h > 1024)) {
                reader.Fail(path + ".size", "a size between 1 and 1020 pixels");
                break;
            }
            // VectorCanvas must not be created from the placeholder zeros that a failed read
            // returns.
            if (reader.Failed()) break;
            // The border is optional, and a missing one reads as four zeros.
            sprite.border = glm::vec4(border[0], border[1], border[2], border[3]) * scale;
            VectorCanvas canvas(w, h);
            const auto shapes = s.find("shapes");
            if (shapes == s.end() || !shapes->is_array()) {
                reader.Fail(path + ".shapes", "an array of shapes");
                break;
            }
            for (size_t k = 0; k < shapes->size() && !reader.Failed(); ++k) {
                const Json& js = (*shapes)[k];
                const std::string shapePath = fmt::format("{}.shapes[{}]", path, k);
                const auto shape = reader.Shape(js, shapePath, scale);
                // Read even when the shape failed; that is harmless, as the first error is kept
                // and nothing is filled below.
                const Color color = reader.ReadColor(js, shapePath);
                auto op = VectorCanvas::Op::Over;
                if (js.is_object() && js.contains("op")) {
                    // An "op" that is not a string equals neither word, so it ends up in the Fail
                    // branch.
                    if (js["op"] == "cut")
                        op = VectorCanvas::Op::Cut;
                    else if (js["op"] != "over")
                        reader.Fail(shapePath + ".op", "\"over\" or \"cut\"");
                }
                // Shapes are filled in array order, so each one acts on what the earlier ones
                // painted.
                if (shape && !reader.Failed()) canvas.Fill(*shape, color, op);
            }
            sprite.pixels = canvas.ToImage();
            painted.push_back(std::move(sprite));
        }
    }
    if (reader.Failed()) {
        if (error) *error = reader.Error();
        return false;
    }
    for (PaintedSprite& p : painted) {
        // Id 0 went to the white sprite in the constructor, so getting it back here means the
        // sprite was not added.
        if (Add(p.name, p.pixels, p.border) == WHITE_SPRITE) {
            if (error)
                *error = fmt::format("{}: at /sprites: sprite \"{}\" does not fit the atlas", source, p.name);
            return false;
        }
    }
    return true;
}

// Returns WHITE_SPRITE for a taken name, an empty image, one without four channels, or one that
// does not fit. The checks come before Place, so a refused image uses up no room.
SpriteId SpriteAtlas::Add(std::string name, const Bitmap& pixels, glm::vec4 border) {
    if (Contains(name) || pixels.Channels() != 4 || pixels.Empty()) return WHITE_SPRITE;
    const std::optional<glm::ivec2> at = Place(pixels);
    if (!at) return WHITE_SPRITE;
    // The id is the index the sprite is about to get, so it must be taken before the push.
    const SpriteId id = SpriteId(_sprites.size());
    Sprite sprite;
    sprite.name = name;
    sprite.size = {pixels.Width(), pixels.Height()};
    sprite.border = border;
    _sprites.push_back(std::move(sprite));
    _origins.push_back(*at);
    _byName.emplace(std::move(name), id);
    // Every sprite is recomputed, not just the new one, because Place may have made the image
    // taller.
    UpdateUvs();
    ++_version;
    return id;
}

SpriteId SpriteAtlas::Replace(std::string name, const Bitmap& pixels) {
    const auto it = _byName.find(name);
    if (it == _byName.end()) return Add(std::move(name), pixels);
    const SpriteId id = it->second;
    // The white sprite is refused because flat-coloured quads draw with it.
    if (id == WHITE_SPRITE || pixels.Channels() != 4 || pixels.Empty()) return WHITE_SPRITE;
    Sprite& sprite = _sprites[id];
    // An image of the same size overwrites the old pixels where they are, so the sprite keeps its
    // rectangle. Any other size needs a new place.
    if (sprite.size == glm::ivec2(pixels.Width(), pixels.Height())) {
        Blit(pixels, _origins[id]);
    } else {
        // The old rectangle stays unused: replacing is rare (start-up), packing stays simple.
        const std::optional<glm::ivec2> at = Place(pixels);
        if (!at) return WHITE_SPRITE;
        _origins[id] = *at;
        sprite.size = {pixels.Width(), pixels.Height()};
    }
    sprite.border = glm::vec4(0.0f);
    UpdateUvs();
    ++_version;
    return id;
}

// Tries the current height first, then doubles it until the image fits or the height reaches
// MAX_HEIGHT. A sprite 300 pixels tall cannot fit the initial 256 rows, so the image grows to 512
// and the insert is retried. Image and packer must grow together, or the packer would hand out
// rows the image does not have.
std::optional<glm::ivec2> SpriteAtlas::Place(const Bitmap& pixels) {
    std::optional<glm::ivec2> at = _packer.Insert(pixels.Width(), pixels.Height());
    while (!at && _image.Height() < MAX_HEIGHT) {
        _image.ResizeRows(_image.Height() * 2);
        _packer.GrowHeight(_image.Height());
        at = _packer.Insert(pixels.Width(), pixels.Height());
    }
    if (at) Blit(pixels, *at);
    return at;
}

void SpriteAtlas::Blit(const Bitmap& pixels, glm::ivec2 at) {
    // Copies row by row because the rows of the atlas are wider than those of the sprite. The 4 is
    // bytes per pixel, which holds because Add and Replace refuse other channel counts. Nothing is
    // clipped, so the target rectangle must lie inside the image.
    for (int y = 0; y < pixels.Height(); ++y)
        std::memcpy(_image.Pixel(at.x, at.y + y), pixels.Pixel(0, y), size_t(pixels.Width()) * 4);
}

SpriteId SpriteAtlas::Find(std::string_view name) const {
    const auto it = _byName.find(name);
    // An unknown name and "white" give the same id; use Contains to tell them apart.
    return it == _byName.end() ? WHITE_SPRITE : it->second;
}

// A sprite 64 rows tall at the top of a 256-row image ends at v = 0.25; once the image has 512
// rows, the same pixels end at 0.125.
void SpriteAtlas::UpdateUvs() {
    // The atlas may have grown taller; every v is relative to the current height.
    const float w = float(_image.Width());
    const float h = float(_image.Height());
    for (size_t i = 0; i < _sprites.size(); ++i) {
        const glm::vec2 o = _origins[i];
        Sprite& s = _sprites[i];
        // The range runs from the centre of the block's second texel to the centre of its third:
        // with the block at x = 2, u goes from 3.5 / 1024 to 4.5 / 1024.
        if (i == WHITE_SPRITE) {
            // The middle of the white block only, so filtering never reaches its surroundings.
            s.uv = glm::vec4((o.x + 1.5f) / w, (o.y + 1.5f) / h, (o.x + 2.5f) / w, (o.y + 2.5f) / h);
            continue;
        }
        // Other sprites span their full rectangle, edge to edge: 64 pixels from x = 100 give u
        // from 100 / 1024 to 164 / 1024.
        s.uv = glm::vec4(o.x / w, o.y / h, (o.x + s.size.x) / w, (o.y + s.size.y) / h);
    }
}

} // namespace tl
