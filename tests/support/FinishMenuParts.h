#pragma once
// A finish screen's component with every part it needs, for tests of what happens around it (the
// star points, the wave referee): one object of stand-in parts, and the catalogue beside the
// level table in the test's asset folder.

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace tl::test {

// Copies the shipped trap catalogue, with the speed curves its kinds name, into `assets`/data, where
// the menu's fields look for it. The kinds' models are left out: these tests place no trap.
inline void CopyTrapCatalogue(const std::filesystem::path& assets) {
    const std::filesystem::path shipped = std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets/data";
    std::filesystem::create_directories(assets / "data");
    nlohmann::json catalogue = nlohmann::json::parse(std::ifstream(shipped / "traps.json"));
    for (nlohmann::json& kind : catalogue["Traps"])
        kind.erase("Model");
    std::ofstream(assets / "data/traps.json") << catalogue.dump(1);
    std::filesystem::copy(shipped / "upgrades", assets / "data/upgrades",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

// The FinishMenu component (over data/levels.json), to put in an object's component list.
inline std::string FinishMenuComponent() {
    return R"({"type": "FinishMenu", "_levelsPreset": {"asset": "data/levels.json"},
        "_trapsPreset": {"asset": "data/traps.json"}, "_wallet": {"ref": "Finish/Panel"},
        "_moneyPuller": {"ref": "Finish/Panel"}, "_rewardText": {"ref": "Finish/Text"},
        "_titleImg": {"ref": "Finish/Image"}, "_cardPercentsText": {"ref": "Finish/Text"},
        "_percentsAppearer": {"ref": "Finish/Panel"}, "_card": {"ref": "Finish"},
        "_cardIconBG": {"ref": "Finish/Image"}, "_cardNameText": {"ref": "Finish/Text"},
        "_cardIcon": {"ref": "Finish/Image"}, "_iconIdleScaler": {"ref": "Finish/Panel"},
        "_menuStarsAppearer": {"ref": "Finish/Panel"}, "_menuStar1": {"ref": "Finish/Image"},
        "_menuStar2": {"ref": "Finish/Image"}, "_menuStar3": {"ref": "Finish/Image"},
        "_claimButtonElement": {"_appearController": {"ref": "Finish/Panel"}},
        "_restartButtonElement": {"_appearController": {"ref": "Finish/Panel"}},
        "_blackoutElement": {"_appearController": {"ref": "Finish/Panel"}},
        "_titleElement": {"_appearController": {"ref": "Finish/Panel"}},
        "_shineElement": {"_appearController": {"ref": "Finish/Panel"}},
        "_cardElement": {"_appearController": {"ref": "Finish/Panel"}},
        "_rewardElement": {"_appearController": {"ref": "Finish/Panel"}}})";
}

// The parts it refers to: a scene object named "Finish".
inline std::string FinishMenuPartsObject() {
    return R"({"name": "Finish", "components": [{"type": "Canvas"}], "children": [
        {"name": "Text", "components": [{"type": "UiRect"}, {"type": "Text"}]},
        {"name": "Image", "components": [{"type": "UiRect"}, {"type": "Image"},
            {"type": "FinishStar", "_fullStar": {"ref": "Finish/Image"}}]},
        {"name": "Panel", "components": [{"type": "UiRect"}, {"type": "ScaleController"},
            {"type": "UIElement", "_appearers": [{"ref": "Finish/Panel"}]}, {"type": "IdleScaler", "enabled": false},
            {"type": "WalletController", "_value": {"ref": "Finish/Text"}, "_appearer": {"ref": "Finish/Panel"}},
            {"type": "MoneyPuller", "_canvas": {"ref": "Finish"}, "_target": {"ref": "Finish/Panel"},
             "_origin": {"ref": "Finish/Panel"}, "_wallet": {"ref": "Finish/Panel"}}]}]})";
}

} // namespace tl::test
