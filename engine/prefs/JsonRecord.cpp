#include "engine/prefs/JsonRecord.h"

#include "engine/core/EchoedValue.h"
#include "engine/prefs/JsonRecordError.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// Walks the text's events once, building no tree: what a member of the record holds is
// taken as it goes by, and everything nested below the record's members is only
// counted, so neither the depth nor the number of members can cost more than the
// text's length.
class RecordReader final : public nlohmann::json_sax<Json> {
public:
    explicit RecordReader(std::span<const JsonRecord::Field> fields) : fields_(fields), members_(fields.size()) {}

    // Why the text as a whole is not a record, or nothing.
    const std::optional<std::string>& refusal() const { return refusal_; }

    // The member of each field: its value, or why it is not one; the last of a name counts.
    struct Member {
        bool present = false;
        std::int32_t value = 0;
        std::optional<std::string> problem;
    };
    const std::vector<Member>& members() const { return members_; }

    bool null() override { return Scalar("null", "null"); }
    bool boolean(bool val) override { return Scalar("boolean", val ? "true" : "false"); }
    bool number_integer(number_integer_t val) override {
        if (!Top("number")) return false;
        if (Member* m = Take()) {
            if (val < std::numeric_limits<std::int32_t>::min() || val > std::numeric_limits<std::int32_t>::max())
                m->problem = "does not fit 32 bits: " + std::to_string(val);
            else
                m->value = static_cast<std::int32_t>(val);
        }
        return true;
    }
    bool number_unsigned(number_unsigned_t val) override {
        if (!Top("number")) return false;
        if (Member* m = Take()) {
            if (val > static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max()))
                m->problem = "does not fit 32 bits: " + std::to_string(val);
            else
                m->value = static_cast<std::int32_t>(val);
        }
        return true;
    }
    // 2.5, 2.0 and 1e2 alike: a record written by Write never holds one.
    bool number_float(number_float_t, const string_t& text) override { return Scalar("number", EchoedValue(text)); }
    bool string(string_t& val) override { return Scalar("string", "\"" + EchoedValue(val) + "\""); }
    bool binary(binary_t&) override { return Scalar("binary", "binary"); }  // JSON text has none

    bool start_object(std::size_t) override { return Open("object"); }
    bool start_array(std::size_t) override { return Open("array"); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        pending_ = nullptr;
        if (depth_ != 1) return true;  // a member of something nested: not the record's
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].name == name) {
                pending_ = &members_[i];
                return true;
            }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& e) override {
        // The library's own text repeats the token it stopped at, whole; ours echoes it cut.
        if (e.id == 406) {
            refusal_ = "a number beyond the range of a double: " + EchoedValue(lastToken);
            return false;
        }
        std::string_view why = e.what();
        if (const size_t at = why.find(": "); at != std::string_view::npos) why.remove_prefix(at + 2);
        if (const size_t at = why.find("; last read: '"); at != std::string_view::npos) why = why.substr(0, at);
        refusal_ = "not JSON at byte " + std::to_string(position) + ": " + std::string(why);
        if (!lastToken.empty()) *refusal_ += "; last read: '" + EchoedValue(lastToken) + "'";
        return false;
    }

private:
    // The text must be one object: its first event says what the text is.
    bool Top(const char* kind) {
        if (depth_ > 0) return true;
        refusal_ = std::string("not an object but ") + kind;
        return false;
    }
    // The member whose value this event is, once; nullptr for any other value.
    Member* Take() {
        Member* m = pending_;
        pending_ = nullptr;
        if (m) {
            m->present = true;
            m->problem.reset();
        }
        return m;
    }
    bool Scalar(const char* kind, const std::string& shown) {
        if (!Top(kind)) return false;
        if (Member* m = Take()) m->problem = "is not an integer: " + shown;
        return true;
    }
    bool Open(const char* kind) {
        if (depth_ == 0 && std::string_view(kind) != "object") return Top(kind);
        if (++depth_ > static_cast<int>(JsonRecord::kMaxDepth)) {
            refusal_ = "nested deeper than " + std::to_string(JsonRecord::kMaxDepth) + " levels";
            return false;
        }
        if (Member* m = Take()) m->problem = std::string("is not an integer but an ") + kind;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    std::span<const JsonRecord::Field> fields_;
    std::vector<Member> members_;
    Member* pending_ = nullptr;
    int depth_ = 0;  // containers open around the next event; the record itself is 1
    std::optional<std::string> refusal_;
};

}  // namespace

std::string JsonRecord::Write(std::span<const Member> members) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    // Members keep the order of the span, since ordered_json doesn't sort keys; a repeated name
    // keeps its first place and takes the last value.
    for (const Member& m : members) record[std::string(m.name)] = m.value;
    return record.dump();
}

size_t JsonRecord::Read(std::string_view text, std::span<const Field> fields) {
    // Before any parsing: a record is a few dozen bytes, and whatever a text of this
    // size holds is read in one short pass.
    if (text.size() > kMaxBytes)
        throw JsonRecordError("larger than " + std::to_string(kMaxBytes / 1024) + " KiB (" +
                              std::to_string(text.size()) + " bytes)");
    RecordReader reader(fields);
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &reader);
    if (reader.refusal()) throw JsonRecordError(*reader.refusal());
    if (!parsed) throw JsonRecordError("not JSON");  // every stop sets a refusal; kept as a guard

    // Check every member before touching a field, so a bad text changes nothing.
    size_t found = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& m = reader.members()[i];
        if (m.problem) throw JsonRecordError("member \"" + std::string(fields[i].name) + "\" " + *m.problem);
        found += m.present;
    }
    for (size_t i = 0; i < fields.size(); ++i) *fields[i].value = reader.members()[i].value;
    return found;
}

}  // namespace engine
