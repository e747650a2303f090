#pragma once
// An event of an advert object: handlers subscribe once and hear every raise. Raised
// only on the main thread (the implementations post their raises to it).
#include <functional>
#include <utility>
#include <vector>

namespace platform::ads {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    void Raise(Args... args) const {
        // A handler may replace the object that raises; the copy keeps the list alive.
        const std::vector<Handler> handlers = handlers_;
        for (const Handler& h : handlers) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace platform::ads
