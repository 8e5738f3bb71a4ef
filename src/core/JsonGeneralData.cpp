/*
 * Converts the general save data to and from a JSON object. Reading fills a fresh,
 * default-constructed object field by field, so absent keys keep their defaults, while one value
 * of the wrong type or out of range rejects the whole save. The integer and boolean helpers report
 * only success, and the caller turns a failure into an empty result.
 */
#include "core/JsonGeneralData.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace tl {

nlohmann::ordered_json JsonGeneralData::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["MoneyInitialized"] = MoneyInitialized;
    j["TutorialPassed"] = TutorialPassed;
    j["CurrentLevel"] = CurrentLevel;
    j["ShopIndex"] = ShopIndex;
    j["Money"] = Money;
    // A null list is written as an empty array, so it comes back as an empty list rather than
    // null.
    j["TrapsUpgradesLevels"] = TrapsUpgradesLevels ? *TrapsUpgradesLevels : std::vector<int32_t>{};
    // Written only once true; a save without the key leaves the field at its default when read.
    if (CampaignCompleteShown) j["CampaignCompleteShown"] = true;
    return j;
}

namespace {

bool ReadInt(const nlohmann::ordered_json& j, const char* key, int32_t& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number_integer()) return false;
    // Must come before the signed read: 18446744073709551615 would convert to -1 there and pass
    // the range check.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > INT32_MAX) return false;
    const long long v = it->get<long long>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ReadBool(const nlohmann::ordered_json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

} // namespace

std::optional<JsonGeneralData> JsonGeneralData::FromJson(const nlohmann::ordered_json& j,
                                                         std::string* problem) {
    if (!j.is_object()) return std::nullopt;
    JsonGeneralData d;
    if (!ReadBool(j, "MoneyInitialized", d.MoneyInitialized) ||
        !ReadBool(j, "TutorialPassed", d.TutorialPassed) || !ReadInt(j, "CurrentLevel", d.CurrentLevel) ||
        !ReadInt(j, "ShopIndex", d.ShopIndex) || !ReadInt(j, "Money", d.Money) ||
        !ReadBool(j, "CampaignCompleteShown", d.CampaignCompleteShown))
        return std::nullopt;
    // Unlike the scalar fields, an explicit null here counts as absent and leaves the default.
    if (auto it = j.find("TrapsUpgradesLevels"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) return std::nullopt;
        auto levels = std::make_shared<std::vector<int32_t>>();
        for (const auto& v : *it) {
            if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<unsigned long long>() > INT32_MAX))
                return std::nullopt;
            const long long n = v.get<long long>();
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            levels->push_back(static_cast<int32_t>(n));
        }
        d.TrapsUpgradesLevels = std::move(levels);
    }
    // 0 is a fresh save (the first level); below it is no level at all.
    if (d.CurrentLevel < 0) {
        // The only rejection that fills `problem`; after the others the caller's string is
        // unchanged.
        if (problem) *problem = "CurrentLevel is " + std::to_string(d.CurrentLevel) + ", not a level number";
        return std::nullopt;
    }
    return d;
}

} // namespace tl
