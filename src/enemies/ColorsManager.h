#pragma once
// The run's cache of recoloured material sets, kept by the platform: the first request for a key
// builds the grey (or coloured) set from copies and stores it; every request, the first included,
// hands out fresh copies, so a fade on one stickman never writes into the stored set.

#include "platform/render/Material.h"

#include <map>
#include <string>
#include <vector>

namespace tl {

class ColorsManager {
public:
    static constexpr const char* COLOR_PROP_NAME = "_Color";
    static constexpr const char* EMISSION_PROP_NAME = "_Emission";

    static std::vector<Material> GetGreyscaledMaterials(const std::string& ID,
                                                        const std::vector<Material>& materials,
                                                        Color emission, float whiteMult);
    static std::vector<Material> GetColoredMaterials(const std::string& ID, Color color, Color emission,
                                                     const std::vector<Material>& materials);
    // The stored sets themselves (made from `materials` the first time an ID is asked for): copy
    // them into a renderer's own materials, which then allocates nothing once it has their shape.
    static const std::vector<Material>& GreyscaledMaterials(const std::string& ID,
                                                            const std::vector<Material>& materials,
                                                            Color emission, float whiteMult);
    static const std::vector<Material>& ColoredMaterials(const std::string& ID, Color color, Color emission,
                                                         const std::vector<Material>& materials);
    static void CopyMaterials(const std::vector<Material>& originMaterials,
                              std::vector<Material>& targetMaterials);
    static void Clear(); // for tests

private:
    struct Stored {
        std::map<std::string, std::vector<Material>> greyscaled;
        std::map<std::string, std::vector<Material>> colored;
    };
    static Stored& Sets();
};

} // namespace tl
