#pragma once
// The named UI sprites packed into one premultiplied RGBA image. Sprites are vector drawings
// described as data (assets/ui/sprites.json) and painted at start-up; the UI refers to them by
// name, the backend uploads the image once per version. Sprite 0, "white", is always present.

#include "platform/render/Bitmap.h"
#include "platform/render/RectPacker.h"
#include "platform/render/RenderItems.h"

#include <nlohmann/json_fwd.hpp>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

struct Sprite {
    std::string name;
    glm::ivec2 size{0};     // pixels in the atlas
    glm::vec4 uv{0.0f};     // u0, v0, u1, v1 in the atlas (v down)
    glm::vec4 border{0.0f}; // left, top, right, bottom pixels kept unscaled when sliced
};

class SpriteAtlas {
public:
    SpriteAtlas();

    // Loading: every error names the file, the JSON path and what was expected. On failure the
    // atlas keeps what it had before.
    // Messages name the file `name` (its name in the assets folder) when one is given.
    bool LoadFile(const std::string& path, std::string* error = nullptr, std::string_view name = {});
    bool Load(const nlohmann::json& doc, std::string_view source, std::string* error = nullptr);
    // Adds an already painted premultiplied RGBA image under `name` (replacing nothing).
    SpriteId Add(std::string name, const Bitmap& pixels, glm::vec4 border = glm::vec4(0.0f));
    // Like Add, but a name already taken gets the new image under its old id (border cleared),
    // so whatever looked the id up shows the new picture. WHITE_SPRITE stays as it is.
    SpriteId Replace(std::string name, const Bitmap& pixels);

    // Lookups
    SpriteId Find(std::string_view name) const; // WHITE_SPRITE when unknown
    bool Contains(std::string_view name) const { return _byName.find(name) != _byName.end(); }
    const Sprite& Get(SpriteId id) const { return _sprites[id < _sprites.size() ? id : 0]; }
    size_t Count() const { return _sprites.size(); }

    // The backend re-uploads the image whenever the version changes.
    const Bitmap& Pixels() const { return _image; }
    uint32_t Version() const { return _version; }

    static constexpr SpriteId WHITE_SPRITE = 0;

private:
    void UpdateUvs();
    // Packs `pixels` somewhere free (growing the image as needed) and copies them in.
    std::optional<glm::ivec2> Place(const Bitmap& pixels);
    void Blit(const Bitmap& pixels, glm::ivec2 at);

    Bitmap _image;
    RectPacker _packer;
    std::vector<Sprite> _sprites;
    std::vector<glm::ivec2> _origins; // top-left pixel of each sprite
    std::map<std::string, SpriteId, std::less<>> _byName;
    uint32_t _version = 1;
};

} // namespace tl
