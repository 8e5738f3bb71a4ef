/*
 * Checks a settings document and turns it into gravity, layer names and a collision matrix, and
 * gives access to the copy the platform holds. Parse fills a local object and hands it over only
 * at the end, so each early return leaves the caller's settings untouched. Layer names are read
 * before the ignored pairs, because pairs look names up in the half-built object.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/outside/Platform.h"

#include <nlohmann/json.hpp>

#include <string>

#include <cmath>

namespace tl {

namespace {

// The platform's slot: the defaults, with layer 0 named as a file without names would name it.
struct Installed {
    PhysicsSettings settings = [] {
        PhysicsSettings s;
        s.layerNames[0] = "Default";
        return s;
    }();
};

// Takes one or two decimal digits: "12" gives 1 * 10 + 2 = 12 and "07" gives 7, while "007" and
// "-1" give nothing. The length limit also keeps the sum at 99 or less, so it cannot overflow.
std::optional<int> ParseLayerNumber(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value >= CollisionMatrix::LAYER_COUNT) return std::nullopt;
    return value;
}

} // namespace

int PhysicsSettings::LayerByName(std::string_view name) const {
    // Unnamed layers hold an empty string, so without the empty test a search for "" would return
    // the first unnamed layer instead of -1.
    for (int i = 0; i < CollisionMatrix::LAYER_COUNT; ++i)
        if (!layerNames[i].empty() && layerNames[i] == name) return i;
    return -1;
}

std::optional<PhysicsSettingsError> PhysicsSettings::Parse(const nlohmann::ordered_json& json,
                                                           PhysicsSettings& out) {
    using Json = nlohmann::ordered_json;
    if (!json.is_object())
        return PhysicsSettingsError{"", "an object with \"gravity\", \"layers\" and \"ignore\""};
    // Starts from the defaults, so a key the document leaves out goes back to its default and does
    // not keep what `out` held.
    PhysicsSettings s;

    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '#') continue;
        if (key != "gravity" && key != "layers" && key != "ignore")
            return PhysicsSettingsError{"/" + key, "a settings key (gravity, layers, ignore)"};
    }

    if (json.contains("gravity")) {
        const Json& g = json["gravity"];
        if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number())
            return PhysicsSettingsError{"/gravity", "an array of 3 numbers"};
        for (int i = 0; i < 3; ++i) {
            const double v = g[i].get<double>();
            // Written as a negated "within range" so that a NaN, which fails every comparison, is
            // refused as well.
            if (!(std::fabs(v) <= 1e6)) // far beyond any gravity, and it keeps Bullet's numbers finite
                return PhysicsSettingsError{"/gravity/" + std::to_string(i), "a number from -1e6 to 1e6"};
            s.gravity[i] = static_cast<float>(v);
        }
    }

    // Names first, so the pairs below may use them whatever the key order.
    if (json.contains("layers")) {
        const Json& layers = json["layers"];
        if (!layers.is_object())
            return PhysicsSettingsError{"/layers", "an object of layer numbers to names"};
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            const std::string path = "/layers/" + it.key();
            const std::optional<int> layer = ParseLayerNumber(it.key());
            if (!layer) return PhysicsSettingsError{path, "a layer number from 0 to 31 as the key"};
            if (!it.value().is_string() || it.value().get<std::string>().empty())
                return PhysicsSettingsError{path, "a layer name"};
            const std::string name = it.value().get<std::string>();
            // A string under "ignore" is looked up only as a name, so a layer named "7" could be
            // mistaken there for layer 7.
            if (ParseLayerNumber(name))
                return PhysicsSettingsError{path, "a layer name that is not a number"};
            // Two keys can spell one layer, such as "7" and "07", so a name already held by this
            // same layer is let through.
            const int taken = s.LayerByName(name);
            if (taken >= 0 && taken != *layer)
                return PhysicsSettingsError{path, "a name no other layer has (\"" + name + "\" is layer " +
                                                      std::to_string(taken) + ")"};
            s.layerNames[*layer] = name;
        }
    }
    // Done before the pairs are read, so "Default" works under "ignore" even when the document
    // does not name layer 0.
    if (s.layerNames[0].empty()) s.layerNames[0] = "Default";

    if (json.contains("ignore")) {
        const Json& pairs = json["ignore"];
        if (!pairs.is_array()) return PhysicsSettingsError{"/ignore", "an array of layer pairs"};
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string path = "/ignore/" + std::to_string(i);
            const Json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2)
                return PhysicsSettingsError{path, "a pair of layers [a, b]"};
            // -1 marks an unresolved layer: a number out of range, a fraction, another JSON type
            // and an unknown name all end in the one check below.
            int layers[2] = {-1, -1};
            for (size_t j = 0; j < 2; ++j) {
                const Json& v = pair[j];
                if (v.is_number_integer()) {
                    // The range is tested at full width before narrowing: 4294967297 cut to 32
                    // bits would pass as layer 1.
                    const long long n = v.get<long long>();
                    if (n >= 0 && n < CollisionMatrix::LAYER_COUNT) layers[j] = static_cast<int>(n);
                } else if (v.is_string()) {
                    layers[j] = s.LayerByName(v.get<std::string>());
                }
                if (layers[j] < 0)
                    return PhysicsSettingsError{
                        path + "/" + std::to_string(j),
                        "a layer number from 0 to 31 or a name given under \"layers\""};
            }
            s.matrix.SetCollides(layers[0], layers[1], false);
        }
    }

    out = std::move(s);
    return std::nullopt;
}

PhysicsSettings& PhysicsSettings::Of(Platform& platform) {
    // This is the stored object itself, so what is written through the reference is what the next
    // PhysicsSystem to be constructed reads.
    return platform.Slot<Installed>().settings;
}

} // namespace tl
