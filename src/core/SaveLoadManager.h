#pragma once
// Holds the player's saved progress: loads it once when the first manager is created and writes
// the whole record back on every save. Writes are atomic (temporary file, flush, rename), so a
// crash mid-write never loses progress; a damaged file is kept beside as "<file>.corrupt" (then
// ".corrupt.1", ...) and the game starts from defaults; a file that cannot be read at all (no
// permission) is left as it is and the run saves nothing.

#include "core/JsonGeneralData.h"
#include "core/SaveLoadInfo.h"
#include "core/SceneInstance.h"
#include "platform/scene/Component.h"

namespace tl {

class SaveLoadManager : public Component, public SceneInstance<SaveLoadManager> {
public:
    using SceneInstance::Instance;

    // Makes the saves of one action one write. While a batch is open, SaveGeneralData and
    // ResetSaves change the record in memory only; when the outermost batch closes, the record is
    // written once if any of them was called. Paying for a star and adding it go through one
    // batch, so a crash keeps both changes or neither. A batch on no manager does nothing.
    class SaveBatch {
    public:
        explicit SaveBatch(SaveLoadManager* manager);
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        Ref<SaveLoadManager> _manager;
    };

    // A copy of the record (sharing its array).
    JsonGeneralData GeneralData() const { return _generalData.Data; }
    // Replaces the record in memory without writing.
    void SetGeneralData(const JsonGeneralData& data) { _generalData.Data = data; }
    void SaveGeneralData(const JsonGeneralData& data);
    void ResetSaves();

    bool HasSave() const { return _generalData.HasSave; }
    const std::filesystem::path& SavePath() const { return _generalData.SaveDataPath; }

    static void Reflect(TypeBuilder<SaveLoadManager>& t);

protected:
    void OnCreate() override;

private:
    void LoadData(SaveLoadInfo<JsonGeneralData>& info);
    void SaveData(SaveLoadInfo<JsonGeneralData>& info);

    // Writes the record now, or at the end of the open batch.
    void Write();

    SaveLoadInfo<JsonGeneralData> _generalData;
    int _openBatches = 0;
    bool _batchedWrite = false;  // a save came while a batch was open
    bool _savingStopped = false; // the file exists but could not be read: it is never overwritten
};

} // namespace tl
