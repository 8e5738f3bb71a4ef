/*
 * Builds recoloured material sets on first request and serves later requests from two maps, one
 * for grey sets and one for coloured ones. The Get functions return copies, while the other two
 * lookups return references to the stored sets and rely on the Get functions to fill the maps. The
 * ID alone is the key, so the colours and materials passed in count only on the first request for
 * an ID in that map.
 */
#include "enemies/ColorsManager.h"

#include "platform/outside/Platform.h"

namespace tl {

ColorsManager::Stored& ColorsManager::Sets() {
    return Platform::Current().Slot<Stored>();
}

void ColorsManager::CopyMaterials(const std::vector<Material>& originMaterials,
                                  std::vector<Material>& targetMaterials) {
    // Resizing and assigning in place lets a target that already has the right size keep its
    // vector storage.
    targetMaterials.resize(originMaterials.size());
    for (size_t i = 0; i < originMaterials.size(); ++i)
        targetMaterials[i] = originMaterials[i];
}

std::vector<Material> ColorsManager::GetGreyscaledMaterials(const std::string& ID,
                                                            const std::vector<Material>& materials,
                                                            Color emission, float whiteMult) {
    std::vector<Material> result;
    auto& sets = Sets().greyscaled;
    if (auto it = sets.find(ID); it != sets.end()) {
        CopyMaterials(it->second, result);
        return result;
    }
    std::vector<Material> stored;
    CopyMaterials(materials, stored);
    for (Material& m : stored) {
        if (m.HasColor(COLOR_PROP_NAME)) {
            const Color c = m.GetColor(COLOR_PROP_NAME);
            // Equal weights on the three channels: with whiteMult 1, the colour (1, 0.5, 0)
            // becomes 0.3 + 0.15 + 0 = 0.45. The source alpha is dropped and the grey is opaque.
            const float v = 0.3f * whiteMult * c.r + 0.3f * whiteMult * c.g + 0.3f * whiteMult * c.b;
            m.SetColor(COLOR_PROP_NAME, Color(v, v, v, 1.0f));
        }
        // Materials lacking either property are left as they are for that property.
        if (m.HasColor(EMISSION_PROP_NAME)) m.SetColor(EMISSION_PROP_NAME, emission);
    }
    // The caller gets its own copies, the first time too: fading them leaves the stored set alone.
    CopyMaterials(stored, result);
    sets.emplace(ID, std::move(stored));
    return result;
}

std::vector<Material> ColorsManager::GetColoredMaterials(const std::string& ID, Color color, Color emission,
                                                         const std::vector<Material>& materials) {
    std::vector<Material> result;
    auto& sets = Sets().colored;
    if (auto it = sets.find(ID); it != sets.end()) {
        CopyMaterials(it->second, result);
        return result;
    }
    std::vector<Material> stored;
    CopyMaterials(materials, stored);
    for (Material& m : stored) {
        if (m.HasColor(COLOR_PROP_NAME)) m.SetColor(COLOR_PROP_NAME, color);
        if (m.HasColor(EMISSION_PROP_NAME)) m.SetColor(EMISSION_PROP_NAME, emission);
    }
    // The copy has to be taken before the set is moved into the map, which leaves `stored` without
    // its contents.
    CopyMaterials(stored, result);
    sets.emplace(ID, std::move(stored));
    return result;
}

const std::vector<Material>& ColorsManager::GreyscaledMaterials(const std::string& ID,
                                                                const std::vector<Material>& materials,
                                                                Color emission, float whiteMult) {
    auto& sets = Sets().greyscaled;
    if (auto it = sets.find(ID); it != sets.end()) return it->second;
    // Called for its side effect of storing the set; the returned copies are discarded, a cost
    // paid only on the first request.
    GetGreyscaledMaterials(ID, materials, emission, whiteMult);
    // The reference stays good while other IDs are added, because map insertion does not move
    // existing entries. Clear ends its life.
    return sets.find(ID)->second;
}

const std::vector<Material>& ColorsManager::ColoredMaterials(const std::string& ID, Color color,
                                                             Color emission,
                                                             const std::vector<Material>& materials) {
    auto& sets = Sets().colored;
    if (auto it = sets.find(ID); it != sets.end()) return it->second;
    // Fills the coloured map in the same way; the second lookup then finds the new entry.
    GetColoredMaterials(ID, color, emission, materials);
    return sets.find(ID)->second;
}

void ColorsManager::Clear() {
    // Replaces both maps, so references handed out earlier must not be used after this.
    Sets() = Stored{};
}

} // namespace tl
