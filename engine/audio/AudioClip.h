#pragma once
// A clip of mono 16-bit PCM. Clips are shared, immutable after creation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;  // mono

    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }

    // Backend handle (an OpenAL buffer id, for instance); 0 until a backend uploads it.
    mutable unsigned backendHandle = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
