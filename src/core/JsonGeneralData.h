#pragma once
// The saved record of the player's progress. Copied by value, except the upgrade-levels array,
// which copies share (a copy's array is the record's array).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tl {

struct JsonGeneralData {
    bool MoneyInitialized = false;
    bool TutorialPassed = false;
    int32_t CurrentLevel = 0;
    int32_t ShopIndex = 0;
    int32_t Money = 0;
    std::shared_ptr<std::vector<int32_t>> TrapsUpgradesLevels; // none when absent
    // The campaign's end has been marked (its panel shown and its reward paid); a record from
    // before the campaign had an end reads as not shown.
    bool CampaignCompleteShown = false;

    // The six keys in field order, then CampaignCompleteShown once it is true (so records of
    // players who never got there stay as they were); an absent array is written as [].
    nlohmann::ordered_json ToJson() const;
    // Keys missing from `json` keep their defaults and unknown keys are ignored; a value of the
    // wrong kind, or a level number below 0, makes the whole text unreadable as the record
    // (nullopt, with what was wrong in `problem` when it is known).
    static std::optional<JsonGeneralData> FromJson(const nlohmann::ordered_json& json,
                                                   std::string* problem = nullptr);
};

} // namespace tl
