/*
 * Reads the progress file into one in-memory record at creation and writes that record back whole.
 * Saves go through Write, which either stores the record at once or leaves a flag for the closing
 * batch. Loading may set _savingStopped, after which saves change memory only.
 */
#include "core/SaveLoadManager.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SafeRead.h"

#include <nlohmann/json.hpp>

namespace tl {

void SaveLoadManager::Reflect(TypeBuilder<SaveLoadManager>& t) {
    t.Field("_generalData", &SaveLoadManager::_generalData)
        .Method("ResetSaves", &SaveLoadManager::ResetSaves);
}

void SaveLoadManager::OnCreate() {
    if (Instance()) return; // the earlier manager stays in charge
    SetInstance(this);
    // Builds the file path, so it has to come before the load.
    _generalData.Initialize(GetEngine().DataFolder());
    LoadData(_generalData);
}

void SaveLoadManager::LoadData(SaveLoadInfo<JsonGeneralData>& info) {
    FileText file = ReadRegularFile(info.SaveDataPath, SMALL_FILE_LIMIT);
    // A first run: the defaults stay, HasSave stays false and later saves are allowed.
    if (file.status == ReadStatus::Missing) return;
    if (file.status == ReadStatus::NoPermission || file.status == ReadStatus::Failed) {
        // The progress may be fine: keep the file and write nothing over it in this run.
        _savingStopped = true;
        Log::Error("cannot read saved progress {}: {}; keeping it and not saving in this run",
                   info.SaveDataPath.string(), file.reason);
        GetEngine().Events().Emit("save_unreadable",
                                  {{"file", info.SaveDataPath.filename().string()}, {"reason", file.reason}});
        return;
    }
    std::optional<JsonGeneralData> data;
    // Starts with the read's own reason; the parser or the record check replaces it when the text
    // was read but could not be used.
    std::string reason = file.reason;
    if (file.Ok())
        if (const auto json = ParseJsonText(file.text, reason)) {
            std::string problem;
            data = JsonGeneralData::FromJson(*json, &problem);
            if (!data) reason = problem.empty() ? "not a record of saved progress" : problem;
        }
    if (!data) {
        // Treated as no file, but nothing is destroyed silently: the damaged file is kept aside.
        const auto copy = KeepDamagedCopy(info.SaveDataPath);
        // The damaged file is still in its place, so a later save would overwrite the only copy.
        if (!copy) _savingStopped = true;
        Log::Warning("saved progress {} is unreadable ({}); kept as {} and starting from defaults",
                     info.SaveDataPath.string(), reason,
                     copy ? copy->string() : std::string("it is (could not be moved)"));
        GetEngine().Events().Emit("save_corrupt",
                                  {{"file", info.SaveDataPath.filename().string()}, {"reason", reason}});
        return;
    }
    info.Data = *data;
    info.HasSave = true;
}

void SaveLoadManager::SaveData(SaveLoadInfo<JsonGeneralData>& info) {
    if (_savingStopped) return;
    std::string error;
    if (!WriteFileAtomically(info.SaveDataPath, info.Data.ToJson().dump(4), &error)) {
        Log::Error("cannot save progress: {}", error);
        return;
    }
    // Set only after a successful write; a failed one leaves the record changed in memory, and the
    // next save tries again with the whole record.
    info.HasSave = true;
    GetEngine().Events().Emit("saved", {{"file", info.SaveDataPath.filename().string()}});
}

void SaveLoadManager::Write() {
    if (_openBatches > 0) {
        _batchedWrite = true;
        return;
    }
    SaveData(_generalData);
}

SaveLoadManager::SaveBatch::SaveBatch(SaveLoadManager* manager) : _manager(manager) {
    if (manager) ++manager->_openBatches;
}

SaveLoadManager::SaveBatch::~SaveBatch() {
    SaveLoadManager* manager = _manager.Get();
    // The order of the tests matters: the count drops only if the manager still lives, and the
    // flag is looked at only by the outermost batch. With two nested batches the inner one takes
    // the count from 2 to 1 and returns, and the outer one reaches 0 and writes.
    if (!manager || --manager->_openBatches > 0 || !manager->_batchedWrite) return;
    manager->_batchedWrite = false;
    manager->SaveData(manager->_generalData);
}

void SaveLoadManager::SaveGeneralData(const JsonGeneralData& data) {
    _generalData.Data = data;
    Write();
}

void SaveLoadManager::ResetSaves() {
    JsonGeneralData& d = _generalData.Data;
    d.MoneyInitialized = false;
    d.TutorialPassed = false;
    d.CurrentLevel = 0;
    d.ShopIndex = 0;
    d.Money = 0;
    // Drops only this record's share of the array; copies handed out earlier keep theirs.
    d.TrapsUpgradesLevels = nullptr;
    Write();
}

} // namespace tl
