// The check the cloud load makes before a downloaded text may replace the progress.
#include "data/Data.h"

#include "data/RecordMembers.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/JsonRecordError.h"

bool Data::IsJsonDataClassText(const std::string& text) {
    // A download is outside input: the record reader bounds its size and depth.
    JsonDataClass record;
    try {
        return engine::JsonRecord::Read(text, recordmembers::Fields(record)) == recordmembers::kMembers.size();
    } catch (const engine::JsonRecordError&) {
        return false;
    }
}
