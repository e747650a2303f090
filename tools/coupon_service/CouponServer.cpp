#include "tools/coupon_service/CouponServer.h"

#include "tools/coupon_service/CouponNumber.h"
#include "tools/coupon_service/CouponStore.h"
#include "tools/coupon_service/CouponStoreError.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <thread>

namespace coupons {
namespace {

using Clock = std::chrono::steady_clock;

// httplib handles a request from its routing to its log line on one worker thread, so
// what the handler learns travels to the log line here.
struct RequestNote {
    std::optional<Clock::time_point> start;
    std::string outcome;
};
thread_local RequestNote tNote;

constexpr int kWorkers = 16;

// The media type of a Content-Type value, lower case, without parameters.
std::string MediaType(const std::string& value) {
    std::string type = value.substr(0, value.find(';'));
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
    type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type;
}

const char* OutcomeOfStatus(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "no such path";
        case 405: return "method not allowed";
        case 413: return "body too large";
        default: return "";
    }
}

}  // namespace

CouponServer::CouponServer(CouponStore& store, LogSink log)
    : store_(store), log_(std::move(log)), http_(std::make_unique<httplib::Server>()) {
    http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    http_->set_payload_max_length(kMaxBodyBytes);
    // The library listens with a queue of 5 connections; a crowd of players connecting at
    // once overflows it and the kernel drops connections. The socket is kept here to
    // deepen the queue once it is bound.
    http_->set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });
    Route();
}

CouponServer::~CouponServer() { Stop(); }

void CouponServer::Route() {
    const std::string path = R"(/Vorlance/SpendCoupon\.php)";
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tNote = RequestNote{Clock::now(), {}};
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->Post(path, [this](const httplib::Request& req, httplib::Response& res) {
        if (MediaType(req.get_header_value("Content-Type")) != "application/x-www-form-urlencoded") {
            res.status = 400;
            res.set_content("not a form post\n", "text/plain");
            tNote.outcome = "not a form post";
            return;
        }
        const std::optional<std::int32_t> number = ParseRedeemBody(req.body);
        if (!number) {
            res.set_content("0", "text/plain");
            tNote.outcome = "malformed body (" + std::to_string(req.body.size()) + " bytes)";
            return;
        }
        const std::string coupon = "coupon " + MaskedCouponNumber(*number);
        try {
            const int levels = store_.Redeem(*number);
            res.set_content(std::to_string(levels), "text/plain");
            tNote.outcome = levels > 0 ? coupon + " granted " + std::to_string(levels) : coupon + " unknown or used";
        } catch (const CouponStoreError& e) {
            res.status = 503;
            res.set_content("coupon store unavailable\n", "text/plain");
            tNote.outcome = coupon + " not redeemed: " + e.what();
        }
    });
    const auto refuse = [](const httplib::Request&, httplib::Response& res) {
        res.status = 405;
        res.set_header("Allow", "POST");
    };
    http_->Get(path, refuse);
    http_->Put(path, refuse);
    http_->Patch(path, refuse);
    http_->Delete(path, refuse);
    http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        RequestRecord record;
        record.remoteAddress = req.remote_addr;
        record.method = req.method;
        record.path = req.path;
        record.status = res.status;
        record.outcome = tNote.outcome.empty() ? OutcomeOfStatus(res.status) : tNote.outcome;
        if (tNote.start) record.took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *tNote.start);
        log_(FormatLogLine(std::chrono::system_clock::now(), record));
        tNote = RequestNote{};
    });
}

int CouponServer::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? http_->bind_to_any_port(host) : http_->bind_to_port(host, port) ? port : -1;
    // Listening again on a listening socket only changes its queue length.
    if (bound > 0 && ::listen(listenSocket_, SOMAXCONN) != 0) return -1;
    return bound;
}

bool CouponServer::Run() {
    running_ = true;
    const bool served = !stopRequested_ && http_->listen_after_bind();
    running_ = false;
    return served || stopRequested_;
}

void CouponServer::Stop() {
    stopRequested_ = true;
    // Run may be between its check and the listening loop; stop until it has left.
    while (running_) {
        http_->stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace coupons
