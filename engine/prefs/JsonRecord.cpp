/*
 * Turns named integers into one flat JSON object and back, with text that is malformed, not an
 * object or holding an unfit value reported as JsonRecordError.
 */
#include "engine/prefs/JsonRecord.h"

#include "engine/prefs/JsonRecordError.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

namespace engine {

std::string JsonRecord::Write(std::span<const Member> members) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    // Members keep the order of the span, since ordered_json doesn't sort keys; a repeated name
    // keeps its first place and takes the last value.
    for (const Member& m : members) record[std::string(m.name)] = m.value;
    return record.dump();
}

void JsonRecord::Read(std::string_view text, std::span<const Field> fields) {
    nlohmann::ordered_json record;
    try {
        record = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::parse_error& e) {
        throw JsonRecordError(std::string("not JSON: ") + e.what());
    }
    if (!record.is_object()) throw JsonRecordError(std::string("not an object but ") + record.type_name());

    // Check every member before touching a field, so a bad text changes nothing.
    std::vector<std::int32_t> values(fields.size(), 0);
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto it = record.find(std::string(fields[i].name));
        if (it == record.end()) continue;
        const std::string name(fields[i].name);
        // 3.0 and null are refused, as is an integer beyond 64 bits, which the parser stores as a
        // float. Unsigned values are compared unsigned because 18446744073709551615 read as int64
        // would become -1 and pass.
        if (it->is_number_integer()) {
            // Both signed and unsigned integers land here; compare in the wider type.
            const bool fits = it->is_number_unsigned()
                                  ? it->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                                  : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                        it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits) throw JsonRecordError("member \"" + name + "\" does not fit 32 bits: " + it->dump());
            values[i] = static_cast<std::int32_t>(it->get<std::int64_t>());
        } else {
            throw JsonRecordError("member \"" + name + "\" is not an integer: " + it->dump());
        }
    }
    // Nothing throws from here on, so the fields change all together or not at all.
    for (size_t i = 0; i < fields.size(); ++i) *fields[i].value = values[i];
}

}  // namespace engine
