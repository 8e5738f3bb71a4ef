/*
 * Keeps two small records, the anonymous identity and the lifetime counters, each loaded on first
 * access and then held in the platform's State slot. On disk a record is a JSON object,
 * Base64-encoded and length-prefixed; the Encode and Decode pairs build and undo those layers.
 * Reading sorts files into good, missing, damaged and unreadable, and without a good one the
 * values come from the old preferences or are made new. The identity is saved only while it has no
 * file, whereas the counters are rewritten on each save.
 */
#include "services/ExternalData.h"

#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Base64.h"
#include "platform/storage/LengthPrefixedString.h"
#include "platform/storage/SafeRead.h"
#include "services/VantrelLogger.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <limits>
#include <random>
#include <sys/stat.h>

namespace tl {

namespace {
using OrderedJson = nlohmann::ordered_json;

// An empty optional means "not loaded yet", which is what the accessors test before they load.
struct State {
    std::optional<AnonymusUserData> userData;
    std::optional<AnonStatisticsData> statsData;
    bool isFirstLaunch = false;
    // The counters' file exists but could not be read: it is kept, and not written in this run.
    bool statsWritesStopped = false;
};
State& S() {
    return Platform::Current().Slot<State>();
}

// Precondition for all file and preference access below: an engine must exist, since the pointer
// is used without a check.
Engine& CurrentEngine() {
    return *Engine::Current();
}

// Compact JSON on one line. The replace handler swaps invalid UTF-8 for the replacement character,
// where the default handler would throw.
std::string EncodeJson(const OrderedJson& json) {
    const std::string text = json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    return WriteLengthPrefixedString(Base64Encode(text));
}

// The record's JSON object, or nothing when the bytes are not a length-prefixed Base64 JSON object.
std::optional<nlohmann::json> DecodeJson(std::string_view bytes) {
    const auto text = ReadLengthPrefixedString(bytes);
    if (!text) return std::nullopt;
    const auto json = Base64Decode(*text);
    if (!json) return std::nullopt;
    std::string error;
    const auto parsed = ParseJsonText(*json, error); // with the nesting limit: the file is outside input
    if (!parsed || !parsed->is_object()) return std::nullopt;
    // Keep the parentheses: with braces nlohmann::json may build a one-element array around the
    // object.
    return nlohmann::json(*parsed);
}

// Missing members keep their zero value; a member of the wrong kind, or a number an int cannot
// hold (it would be written back wrapped), makes the record unreadable.
bool ReadInt(const nlohmann::json& o, const char* key, int& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_number_integer()) return false;
    // Signed and unsigned numbers are tested in their own type. Read as int64_t,
    // 18446744073709551615 would turn into -1 and pass; as uint64_t it is above 2147483647 and is
    // refused.
    if (it->is_number_unsigned() ? it->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                 : it->get<int64_t>() < std::numeric_limits<int>::min() ||
                                       it->get<int64_t>() > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(it->get<int64_t>());
    return true;
}

// The error_code overload does not throw on a failed check; it answers false, so the file counts
// as absent.
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// A damaged file is kept beside the real name, so it is looked at later instead of lost.
void SetAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = file.string() + ExternalData::CORRUPT_SUFFIX;
    std::error_code ec;
    // Clears an earlier damaged copy out of the way of the rename, so at most the latest one is
    // kept.
    std::filesystem::remove(aside, ec);
    std::filesystem::rename(file, aside, ec);
    VantrelLogger::LogMessage("File " + file.filename().string() + " is damaged; kept as " +
                                  aside.filename().string() + " and treated as missing",
                              VantrelLogLevel::Suppress, V_LogType::Error);
}

// Set when a record's file is there but cannot be read (no permission, a read error): the record
// may be fine, so it is left as it is and nothing is written over it.
struct Unreadable {
    bool is = false;
    std::string reason;
};

// Gives the record or nothing, and what happens to the file depends on why: missing or unreadable
// files are left alone, damaged ones are moved aside. Callers that must tell unreadable from
// missing pass the third argument.
template <class T, class Decode>
std::optional<T> ReadRecord(const std::filesystem::path& file, Decode decode,
                            Unreadable* unreadable = nullptr) {
    if (!Exists(file)) return std::nullopt;
    // A record is a few hundred bytes; one past the small-file cap is as damaged as one that
    // does not decode.
    const FileText bytes = ReadRegularFile(file, SMALL_FILE_LIMIT);
    if (bytes.status == ReadStatus::NoPermission || bytes.status == ReadStatus::Failed ||
        bytes.status == ReadStatus::Missing) {
        // Missing is possible even after the check above, if the file vanished in between; it then
        // counts as no file, not as an unreadable one.
        if (unreadable) *unreadable = {bytes.status != ReadStatus::Missing, bytes.reason};
        return std::nullopt;
    }
    if (bytes.Ok())
        if (auto record = decode(bytes.text)) return record;
    // Reached when decoding fails and also when the read ended in another status, such as a file
    // over the size cap.
    SetAside(file);
    return std::nullopt;
}

// Reports a record kept unread, as an unreadable save is reported.
void ReportUnreadable(const std::filesystem::path& file, const std::string& reason) {
    VantrelLogger::LogMessage("Cannot read " + file.filename().string() + ": " + reason +
                                  "; keeping it and not writing it in this run",
                              VantrelLogLevel::Suppress, V_LogType::Error);
    CurrentEngine().Events().Emit("save_unreadable",
                                  {{"file", file.filename().string()}, {"reason", reason}});
}

// Logs the failure itself, so callers need only pass the result on.
bool WriteRecord(const std::filesystem::path& file, const std::string& bytes) {
    std::string error;
    if (!WriteFileAtomically(file, bytes, &error)) {
        VantrelLogger::LogMessage("Cannot write " + file.filename().string() + ": " + error,
                                  VantrelLogLevel::Suppress, V_LogType::Error);
        return false;
    }
    return true;
}
} // namespace

// Zero stands for "not answered". From 0 a call with 2 is stored; a later call with 1 is refused
// and 2 stays. Only the object in memory changes.
void AnonymusUserData::UpdateConsentStatus(int newStatus) {
    if (m_consentSatus != 0) {
        VantrelLogger::LogMessage("Consent value alredy set and cannot be changed!", VantrelLogLevel::Debug,
                                  V_LogType::Error);
        return;
    }
    m_consentSatus = newStatus;
}

// The two strings are joined as they are, with no separator put between them.
std::filesystem::path ExternalData::UserDataFile() {
    return CurrentEngine().DataFolder().string() + USER_DATA_PATH;
}
std::filesystem::path ExternalData::StatsDataFile() {
    return CurrentEngine().DataFolder().string() + STATS_DATA_PATH;
}

// Forgets both records, the first-launch flag and the write stop, but touches no file; the next
// access loads again. References handed out by AnonUserData or StatsData must not be used
// afterwards.
void ExternalData::Reset() {
    S() = State{};
}

// Builds a random version 4 UUID from two 64-bit draws; the generator is seeded once, on the first
// call.
std::string ExternalData::NewUuid() {
    static std::mt19937_64 random{std::random_device{}() ^ (uint64_t(std::random_device{}()) << 32)};
    // The masks fix the version digit to 4 and the top two bits of the second half to binary 10. A
    // first draw of 0x0123456789ABCDEF becomes 0x0123456789AB4DEF and prints as
    // 01234567-89ab-4def; a second draw of all ones prints as bfff-ffffffffffff.
    const uint64_t hi = (random() & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    const uint64_t lo = (random() & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // 32 hex digits, 4 dashes and the closing zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32),
                  unsigned(hi >> 16 & 0xFFFF), unsigned(hi & 0xFFFF), unsigned(lo >> 48),
                  static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

// Identity

AnonymusUserData& ExternalData::AnonUserData() {
    if (!S().userData) LoadUserData();
    return *S().userData;
}

bool ExternalData::IsFirstLaunch() {
    // The flag is decided by the load, so that has to run first. Saving the identity later does
    // not clear it: the answer holds for the whole run.
    if (!S().userData) LoadUserData();
    return S().isFirstLaunch;
}

void ExternalData::LoadUserData() {
    Unreadable unreadable;
    if (auto stored = ReadRecord<AnonymusUserData>(UserDataFile(), DecodeUserData, &unreadable)) {
        S().isFirstLaunch = false;
        S().userData = *stored;
        return;
    }
    // The identity file is written only when there is none, so an unreadable one stays as it is.
    if (unreadable.is) ReportUnreadable(UserDataFile(), unreadable.reason);
    S().isFirstLaunch = true;
    // An identity left in the old preferences is carried over, so such a user keeps the same id
    // and consent answer. The result lives only in memory until SaveAnonUserData is called.
    const std::string uuid = IsPrefsContainsOldKey("UUID") ? GetOldStringDataFromPrefs("UUID") : NewUuid();
    const int consent = IsPrefsContainsOldKey("cStatus") ? GetOldIntDataFromPrefs("cStatus") : 0;
    S().userData = AnonymusUserData(uuid, consent);
}

// A stored identity wins over the given id. If the file is there but gives no record, the new id
// is used after all, with consent unanswered. Nothing is written here.
AnonymusUserData ExternalData::CreateUserDataWithCustomID(const std::string& uuid) {
    if (IsAnonUserDataFileExist()) {
        VantrelLogger::LogMessage("UserDataFile Alredy Exist!", VantrelLogLevel::Debug, V_LogType::Warning);
        if (auto stored = ReadAnonUserDataFromFile()) return *stored;
    }
    S().userData = AnonymusUserData(uuid, 0);
    return *S().userData;
}

void ExternalData::SaveAnonUserData() {
    // Makes the file write-once: later calls return before they load or encode anything.
    if (IsAnonUserDataFileExist()) return;
    WriteAnonUserDataToFile(AnonUserData());
}

bool ExternalData::WriteAnonUserDataToFile(const AnonymusUserData& data) {
    const std::filesystem::path file = UserDataFile();
    if (!WriteRecord(file, EncodeUserData(data))) return false;
    std::error_code ec;
    // Takes away all write permission, as the identity is not meant to change once stored. An
    // error here is ignored, because the record itself is already written.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::replace, ec);
    return true;
}

// Bypasses the loaded record and leaves it unchanged, but a damaged file is still moved aside. An
// unreadable file gives nothing, without a report.
std::optional<AnonymusUserData> ExternalData::ReadAnonUserDataFromFile() {
    return ReadRecord<AnonymusUserData>(UserDataFile(), DecodeUserData);
}

bool ExternalData::IsAnonUserDataFileExist() {
    return Exists(UserDataFile());
}

std::string ExternalData::EncodeUserData(const AnonymusUserData& data) {
    OrderedJson json = OrderedJson::object();
    // The member names are the file format, spelling included. After a rename, existing files
    // would still decode, but with the value missing and so left at its default.
    json["m_uuid"] = data.m_uuid;
    json["m_consentSatus"] = data.m_consentSatus;
    return EncodeJson(json);
}

std::optional<AnonymusUserData> ExternalData::DecodeUserData(std::string_view bytes) {
    const auto json = DecodeJson(bytes);
    if (!json) return std::nullopt;
    AnonymusUserData data;
    if (auto it = json->find("m_uuid"); it != json->end()) {
        // A value of the wrong kind, such as the number 5, rejects the whole record, and
        // ReadRecord then treats the file as damaged.
        if (!it->is_string()) return std::nullopt;
        data.m_uuid = it->get<std::string>();
    }
    if (!ReadInt(*json, "m_consentSatus", data.m_consentSatus)) return std::nullopt;
    return data;
}

// Counters

AnonStatisticsData& ExternalData::StatsData() {
    if (!S().statsData) LoadStatsData();
    return *S().statsData;
}

void ExternalData::LoadStatsData() {
    Unreadable unreadable;
    if (auto stored = ReadRecord<AnonStatisticsData>(StatsDataFile(), DecodeStatsData, &unreadable)) {
        S().statsData = *stored;
        return;
    }
    // Without a good file the counting goes on from the old preferences.
    S().statsData =
        AnonStatisticsData(GetOldIntDataFromPrefs("levelCount"), GetOldIntDataFromPrefs("interCount"),
                           GetOldIntDataFromPrefs("rewardCount"));
    if (unreadable.is) {
        // The counters count on in memory; the file keeps what it had.
        S().statsWritesStopped = true;
        ReportUnreadable(StatsDataFile(), unreadable.reason);
        return;
    }
    // Written at once, so the next run finds a file and does not start from the old preferences
    // again.
    WriteStatsDataToFile(*S().statsData);
}

// To be called after counting, as the CountNew methods change memory only. If nothing is loaded
// yet, this loads first.
void ExternalData::SaveStatsToFile() {
    WriteStatsDataToFile(StatsData());
}

bool ExternalData::WriteStatsDataToFile(const AnonStatisticsData& data) {
    // Silent, because the load that set the stop has already reported the reason. It holds until
    // Reset.
    if (S().statsWritesStopped) return false;
    return WriteRecord(StatsDataFile(), EncodeStatsData(data));
}

std::optional<AnonStatisticsData> ExternalData::ReadStatsDataFromFile() {
    return ReadRecord<AnonStatisticsData>(StatsDataFile(), DecodeStatsData);
}

bool ExternalData::IsStatsFileExist() {
    return Exists(StatsDataFile());
}

std::string ExternalData::EncodeStatsData(const AnonStatisticsData& data) {
    OrderedJson json = OrderedJson::object();
    json["m_levelCount"] = data.m_levelCount;
    json["m_interCount"] = data.m_interCount;
    json["m_rewardCount"] = data.m_rewardCount;
    return EncodeJson(json);
}

std::optional<AnonStatisticsData> ExternalData::DecodeStatsData(std::string_view bytes) {
    const auto json = DecodeJson(bytes);
    if (!json) return std::nullopt;
    AnonStatisticsData data;
    // All or nothing: with a level count of 12 and an inter count stored as the text "3", the 12
    // is dropped too and the record is rejected.
    if (!ReadInt(*json, "m_levelCount", data.m_levelCount) ||
        !ReadInt(*json, "m_interCount", data.m_interCount) ||
        !ReadInt(*json, "m_rewardCount", data.m_rewardCount))
        return std::nullopt;
    return data;
}

// Legacy preferences

bool ExternalData::IsPrefsContainsOldKey(const std::string& key) {
    // The old preferences are only read by these three helpers; carried-over values stay there,
    // and the keys must match what was stored under them.
    return CurrentEngine().Preferences().HasKey(key);
}
std::string ExternalData::GetOldStringDataFromPrefs(const std::string& key) {
    return CurrentEngine().Preferences().GetString(key);
}
int ExternalData::GetOldIntDataFromPrefs(const std::string& key) {
    return CurrentEngine().Preferences().GetInt(key);
}

} // namespace tl
