#pragma once
// One JSON object per line describing the run after a frame: flags, distance, the
// two cars, the camera, traffic counts, speeds, the road ring, the shown screens and
// the stored progress, the adverts (banner up, an advert covering the game, and
// the interstitials, videos and rewards since start-up), and the shares in the outbox.
#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

struct GameScene;

class TraceWriter {
public:
    // "-" writes to standard output. Throws std::runtime_error when the file cannot be opened.
    explicit TraceWriter(const std::string& target);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Throws std::runtime_error naming the file once a line cannot be written; the first
    // line goes out at once, so a target that takes no data fails before the first frame.
    void Write(std::int64_t frame, const GameScene& scene);
    // Flushes and closes; throws std::runtime_error when the last lines could not be written.
    void Close();

private:
    [[noreturn]] void Fail(int error);

    std::string target_;
    std::FILE* out_ = nullptr;
    bool owned_ = false;
    bool wroteFirst_ = false;
};

}  // namespace app
