// The saved progress, read from disk as the start scene reads it, with an events file open:
// whatever the file holds, it loads as a record or is set aside with a save_corrupt event that
// the events file takes (a reason quoting broken bytes included), and a record read back from
// what it writes is the same record.

#include "FuzzInput.h"
#include "core/JsonGeneralData.h"
#include "core/SaveLoadManager.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tl;
    namespace fs = std::filesystem;
    (void)fuzz::ParseInput(nullptr, 0); // quiets the log
    static const fs::path folder = [] {
        auto dir = fs::temp_directory_path() / ("trapline-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    // A manager with no file identifier reads "Saved  Data.json".
    std::ofstream(folder / "Saved  Data.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        Platform platform; // made before the engine, gone after it
        Engine engine(EngineSettings{fs::path(TRAPLINE_SOURCE_DIR) / "assets", folder});
        fuzz::Check(engine.Events().Open("/dev/null"));
        engine.Events().SetRecording(true);
        SaveLoadManager& saves = engine.GetScene().CreateObject("Saves").Add<SaveLoadManager>();
        fuzz::Check(!engine.Events().Failed());
        if (saves.HasSave()) {
            const auto written = saves.GeneralData().ToJson();
            std::optional<JsonGeneralData> again = JsonGeneralData::FromJson(written);
            fuzz::Check(again && again->ToJson() == written);
        } else {
            const auto& events = engine.Events().Recorded();
            fuzz::Check(std::any_of(events.begin(), events.end(), [](const auto& e) {
                return e["event"] == "save_corrupt" || e["event"] == "save_unreadable";
            }));
        }
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove(entry.path(), ec);
    return 0;
}
