// The preferences file, read from disk as the game reads it: whatever the file holds, the store
// opens, answers every key it has, and a damaged file is set aside rather than lost.

#include "FuzzInput.h"
#include "platform/storage/PreferenceStore.h"

#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tl;
    (void)fuzz::ParseInput(nullptr, 0); // quiets the log
    static const std::filesystem::path folder = [] {
        auto dir =
            std::filesystem::temp_directory_path() / ("trapline-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    const auto file = folder / "preferences.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        PreferenceStore store(file);
        std::string error;
        if (auto json = ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), error);
            json && json->is_object())
            for (auto it = json->begin(); it != json->end(); ++it) {
                fuzz::Check(store.HasKey(it.key()));
                (void)store.GetInt(it.key(), 7);
                (void)store.GetString(it.key(), "x");
            }
        else
            fuzz::Check(std::filesystem::exists(folder / "preferences.json.corrupt"));
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove(entry.path(), ec);
    return 0;
}
