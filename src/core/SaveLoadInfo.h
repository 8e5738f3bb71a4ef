#pragma once
// Describes one saved file: the record in memory, where it lives and whether it has been read or
// written in this run. The file is "Saved <identifier> Data.json" in the data folder.

#include "platform/scene/TypeRegistry.h"

#include <filesystem>
#include <string>

namespace tl {

template <class T> struct SaveLoadInfo {
    T Data{};
    std::filesystem::path SaveDataPath;
    bool HasSave = false;
    std::string _fileNameIdentifier;

    void Initialize(const std::filesystem::path& dataFolder) {
        SaveDataPath = dataFolder / ("Saved " + _fileNameIdentifier + " Data" + ".json");
    }

    static void Reflect(TypeBuilder<SaveLoadInfo>& t) {
        t.Field("_fileNameIdentifier", &SaveLoadInfo::_fileNameIdentifier);
    }
};

} // namespace tl
