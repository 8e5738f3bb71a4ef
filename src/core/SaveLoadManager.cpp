#include "core/SaveLoadManager.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/storage/AtomicFile.h"

namespace tl {

void SaveLoadManager::Reflect(TypeBuilder<SaveLoadManager>& t) {
    t.Field("_generalData", &SaveLoadManager::_generalData).Method("ResetSaves", &SaveLoadManager::ResetSaves);
}

void SaveLoadManager::OnCreate() {
    if (Instance()) return; // the earlier manager stays in charge
    SetInstance(this);
    _generalData.Initialize(GetEngine().DataFolder());
    LoadData(_generalData);
}

void SaveLoadManager::LoadData(SaveLoadInfo<JsonGeneralData>& info) {
    std::error_code ec;
    if (!std::filesystem::exists(info.SaveDataPath, ec)) return;
    const auto text = ReadWholeFile(info.SaveDataPath);
    std::optional<JsonGeneralData> data;
    if (text) {
        const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (!json.is_discarded()) data = JsonGeneralData::FromJson(json);
    }
    if (!data) {
        // Treated as no file, but nothing is destroyed silently: the damaged file is kept aside.
        auto corrupt = info.SaveDataPath;
        corrupt += ".corrupt";
        std::filesystem::rename(info.SaveDataPath, corrupt, ec);
        Log::Warning("saved progress {} is unreadable; kept as {} and starting from defaults",
                     info.SaveDataPath.string(), corrupt.string());
        GetEngine().Events().Emit("save_corrupt", {{"file", info.SaveDataPath.filename().string()}});
        return;
    }
    info.Data = *data;
    info.HasSave = true;
}

void SaveLoadManager::SaveData(SaveLoadInfo<JsonGeneralData>& info) {
    std::string error;
    if (!WriteFileAtomically(info.SaveDataPath, info.Data.ToJson().dump(4), &error)) {
        Log::Error("cannot save progress: {}", error);
        return;
    }
    info.HasSave = true;
    GetEngine().Events().Emit("saved", {{"file", info.SaveDataPath.filename().string()}});
}

void SaveLoadManager::SaveGeneralData(const JsonGeneralData& data) {
    _generalData.Data = data;
    SaveData(_generalData);
}

void SaveLoadManager::ResetSaves() {
    JsonGeneralData& d = _generalData.Data;
    d.MoneyInitialized = false;
    d.TutorialPassed = false;
    d.CurrentLevel = 0;
    d.ShopIndex = 0;
    d.Money = 0;
    d.TrapsUpgradesLevels = nullptr;
    SaveData(_generalData);
}

} // namespace tl
