#pragma once
// HTTP as an attacker writes it: a plain TCP connection to 127.0.0.1, optionally from
// another loopback address (127.0.0.2 and up), that sends exactly the bytes it is given,
// and the replies it reads back taken apart.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coupontest {

class RawConnection {
public:
    explicit RawConnection(int port, const std::string& from = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        const timeval timeout{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    int fd() const { return fd_; }

    // False once the server has closed its side or reset the connection.
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    void EndSending() { ::shutdown(fd_, SHUT_WR); }

    // Whether the server has closed the connection: reads what is waiting, without
    // waiting for more.
    bool ClosedByServer() {
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0) {
            char buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return true;
            received_.append(buf, static_cast<size_t>(n));
        }
        return false;
    }

    // Everything the server sends until it closes the connection, or until `limit`
    // passes, or until `replies` whole replies have come.
    std::string Read(size_t replies = SIZE_MAX, std::chrono::milliseconds limit = std::chrono::seconds(10));

    const std::string& received() const { return received_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::string received_;
};

struct RawReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// The replies in `bytes`, in order; a reply cut short ends the list.
inline std::vector<RawReply> ParseReplies(std::string_view bytes) {
    std::vector<RawReply> replies;
    while (!bytes.empty()) {
        const size_t end = bytes.find("\r\n\r\n");
        if (end == std::string_view::npos || bytes.substr(0, 9).rfind("HTTP/1.", 0) != 0) break;
        RawReply r;
        r.status = std::atoi(std::string(bytes.substr(9, 3)).c_str());
        std::string_view head = bytes.substr(0, end);
        for (size_t at = head.find("\r\n"); at != std::string_view::npos;) {
            const size_t next = head.find("\r\n", at + 2);
            const std::string_view line = head.substr(at + 2, next == std::string_view::npos ? std::string_view::npos : next - at - 2);
            const size_t colon = line.find(':');
            std::string name(line.substr(0, colon));
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            r.headers[name] = std::string(value);
            at = next;
        }
        const size_t length = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
        if (bytes.size() < end + 4 + length) break;
        r.body = std::string(bytes.substr(end + 4, length));
        bytes.remove_prefix(end + 4 + length);
        replies.push_back(std::move(r));
    }
    return replies;
}

inline std::string RawConnection::Read(size_t replies, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (replies != SIZE_MAX && ParseReplies(received_).size() >= replies) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) break;
        received_.append(buf, static_cast<size_t>(n));
    }
    return received_;
}

// A form post of `body` to the redeem path with the given extra header lines (each
// ending in CRLF), its Content-Length written by the caller.
inline std::string FormPost(const std::string& headerLines, const std::string& body) {
    return "POST /Vorlance/SpendCoupon.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n" +
           headerLines + "\r\n" + body;
}

}  // namespace coupontest
