#pragma once
// Plain records of named 32-bit integers to and from compact JSON text:
// {"a":0,"b":12} with the members in the record's own order and no white space.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class JsonRecord {
public:
    struct Member {
        std::string_view name;
        std::int32_t value = 0;
    };
    struct Field {
        std::string_view name;
        std::int32_t* value = nullptr;
    };

    static std::string Write(std::span<const Member> members);
    static std::string Write(std::initializer_list<Member> members) {
        return Write(std::span<const Member>(members.begin(), members.size()));
    }

    // Larger texts are refused unread, deeper ones as soon as the depth is reached: a
    // record is a few dozen bytes, one level deep.
    static constexpr size_t kMaxBytes = 64 * 1024;
    static constexpr size_t kMaxDepth = 16;  // the record itself is the first level

    // Fills every field from the member of the same name (the last one of that name)
    // and returns how many fields had a member; a field with no member is set to 0 and
    // members without a field are ignored. Throws JsonRecordError when the text is not
    // a JSON object, is larger than kMaxBytes, nests deeper than kMaxDepth, holds a
    // number beyond a double's range anywhere, or a member with a field is not a JSON
    // integer that fits 32 bits. 2.5, 2.0, 1e2, true, "2" and null are all refused: a
    // record written by Write never holds them, so they mean the text was damaged or
    // made elsewhere. On a throw no field has been changed. Takes time linear in the
    // text's length, and its messages show any value from the text cut short.
    static size_t Read(std::string_view text, std::span<const Field> fields);
    static size_t Read(std::string_view text, std::initializer_list<Field> fields) {
        return Read(text, std::span<const Field>(fields.begin(), fields.size()));
    }
};

}  // namespace engine
