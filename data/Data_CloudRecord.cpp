// The check the cloud load makes before a downloaded text may replace the progress.
#include "data/Data.h"

#include <nlohmann/json.hpp>

bool Data::IsJsonDataClassText(const std::string& text) {
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) return false;  // also what a parse error gives
    for (const char* member : {"AD_ViewRemove", "fishLevel", "ChampionCar_Distance"})
        if (!record.contains(member)) return false;
    return true;
}
