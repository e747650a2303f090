#pragma once
// How one HTTP exchange ended: with a status and the reply's body, or without a reply.
#include <string>

namespace platform {

struct HttpReply {
    bool answered = false;  // a reply came; false: no connection, refused, timed out
    int status = 0;         // the HTTP status when answered
    std::string body;       // the whole body as it came (UTF-8 text for the endpoints we use)
    std::string error;      // why there was no reply, for logs and tests
    bool ok() const { return answered && status >= 200 && status < 300; }
};

}  // namespace platform
