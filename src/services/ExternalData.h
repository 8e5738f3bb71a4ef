#pragma once
// The services layer's two files in the data folder, apart from the game's progress: the
// anonymous identity ("identifier.uid", written once, then read-only) and the lifetime counters
// ("statsInfo.uid", rewritten on every change). Each holds one length-prefixed string, the
// Base64 of the record's compact JSON. An older version kept the same values in the preference
// store; those keys are read (never written) to carry them over.

#include "services/AnonStatisticsData.h"
#include "services/AnonymusUserData.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tl {

class ExternalData {
public:
    static constexpr const char* USER_DATA_PATH = "/identifier.uid";
    static constexpr const char* STATS_DATA_PATH = "/statsInfo.uid";
    static constexpr const char* CORRUPT_SUFFIX = ".corrupt";

    // Identity
    static AnonymusUserData& AnonUserData();
    static bool IsFirstLaunch();
    static void LoadUserData();
    static AnonymusUserData CreateUserDataWithCustomID(const std::string& uuid);
    static void SaveAnonUserData();
    static bool WriteAnonUserDataToFile(const AnonymusUserData& data);
    // Nothing when the file is missing or damaged (a damaged one is moved aside first).
    static std::optional<AnonymusUserData> ReadAnonUserDataFromFile();
    static bool IsAnonUserDataFileExist();

    // Counters
    static AnonStatisticsData& StatsData();
    static void LoadStatsData();
    static void SaveStatsToFile();
    static bool WriteStatsDataToFile(const AnonStatisticsData& data);
    static std::optional<AnonStatisticsData> ReadStatsDataFromFile();
    static bool IsStatsFileExist();

    // The older version's preference keys.
    static bool IsPrefsContainsOldKey(const std::string& key);
    static std::string GetOldStringDataFromPrefs(const std::string& key);
    static int GetOldIntDataFromPrefs(const std::string& key);

    // The file bytes of a record, and back (nothing for bytes that are not such a record).
    static std::string EncodeUserData(const AnonymusUserData& data);
    static std::string EncodeStatsData(const AnonStatisticsData& data);
    static std::optional<AnonymusUserData> DecodeUserData(std::string_view bytes);
    static std::optional<AnonStatisticsData> DecodeStatsData(std::string_view bytes);

    static std::filesystem::path UserDataFile();
    static std::filesystem::path StatsDataFile();
    // Forgets both records (a new process, as far as this layer knows).
    static void Reset();

    // A random UUID in the 8-4-4-4-12 hexadecimal form.
    static std::string NewUuid();
};

} // namespace tl
