#pragma once
// The saved record's members by name, in the order they are written: reading, writing and
// the cloud load's check all go by this one table.
#include "data/Data.h"
#include "engine/prefs/JsonRecord.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace recordmembers {

struct Member {
    std::string_view name;
    int Data::JsonDataClass::*value;
};

inline constexpr std::array kMembers{
    Member{"AD_ViewRemove", &Data::JsonDataClass::AD_ViewRemove},
    Member{"fishLevel", &Data::JsonDataClass::fishLevel},
    Member{"ChampionCar_Distance", &Data::JsonDataClass::ChampionCar_Distance},
};

// The record's members as the record reader fills them.
inline std::array<engine::JsonRecord::Field, kMembers.size()> Fields(Data::JsonDataClass& record) {
    std::array<engine::JsonRecord::Field, kMembers.size()> fields;
    for (std::size_t i = 0; i < kMembers.size(); ++i) fields[i] = {kMembers[i].name, &(record.*kMembers[i].value)};
    return fields;
}

// The record's members as the record writer writes them.
inline std::array<engine::JsonRecord::Member, kMembers.size()> Values(const Data::JsonDataClass& record) {
    std::array<engine::JsonRecord::Member, kMembers.size()> values;
    for (std::size_t i = 0; i < kMembers.size(); ++i) values[i] = {kMembers[i].name, record.*kMembers[i].value};
    return values;
}

}  // namespace recordmembers
