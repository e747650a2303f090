#pragma once
// One JSON object per line describing the run after a frame: flags, distance, the
// two cars, the camera, traffic counts, speeds and the road ring.
#include <cstdint>
#include <cstdio>
#include <string>

class MainCamera;
class FishObject;
namespace engine {
class Camera;
}

namespace app {

class TraceWriter {
public:
    // "-" writes to standard output. Throws std::runtime_error when the file cannot be opened.
    explicit TraceWriter(const std::string& target);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void Write(std::int64_t frame, const MainCamera& main, const FishObject& fish, const engine::Camera& camera);

private:
    std::FILE* out_ = nullptr;
    bool owned_ = false;
};

}  // namespace app
