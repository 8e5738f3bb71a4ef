// The saved progress: any text either reads as a record or is refused, and a record read back
// from what it writes is the same record.

#include "FuzzInput.h"
#include "core/JsonGeneralData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tl;
    auto json = fuzz::ParseInput(data, size);
    if (!json) return 0;
    std::optional<JsonGeneralData> record = JsonGeneralData::FromJson(*json);
    if (!record) return 0;
    const auto written = record->ToJson();
    std::optional<JsonGeneralData> again = JsonGeneralData::FromJson(written);
    fuzz::Check(again && again->ToJson() == written);
    return 0;
}
