#pragma once
// A record text that cannot be read: too large or too deep, not JSON, not an object, or
// a member of the record that is not a 32-bit integer. The message is one short line.
#include <stdexcept>
#include <string>

namespace engine {

class JsonRecordError : public std::runtime_error {
public:
    explicit JsonRecordError(const std::string& what) : std::runtime_error("JSON record: " + what) {}
};

}  // namespace engine
