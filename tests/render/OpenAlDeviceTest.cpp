// Sound output through OpenAL Soft's wave writer: what plays lands in a WAV file.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/openal/OpenAlDevice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::OpenAlDevice;

engine::AudioClipPtr Sine(float hz, float seconds, int rate = 22050) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "sine";
    clip->sampleRate = rate;
    clip->samples.resize(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * i / rate));
    return clip;
}

// The first channel of a WAV file as floats in [-1, 1], whatever the sample type.
struct Wav {
    int rate = 0;
    std::vector<float> samples;
};

bool ReadWav(const std::string& path, Wav& out) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    unsigned format = 0, channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        size_t size = u32(at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            format = u16(body);
            channels = u16(body + 2);
            out.rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE) format = u16(body + 24);  // extensible: the sub-format's tag
        } else if (id == "data") {
            // The header's size is fixed up at close; trust the file's length over it.
            if (size == 0 || body + size > bytes.size()) size = bytes.size() - body;
            const size_t frame = channels * bits / 8;
            if (!frame) return false;
            for (size_t p = body; p + frame <= body + size; p += frame) {
                float v = 0;
                if (format == 1 && bits == 16) v = static_cast<std::int16_t>(u16(p)) / 32768.0f;
                else if (format == 1 && bits == 8) v = (static_cast<unsigned char>(bytes[p]) - 128) / 128.0f;
                else if (format == 1 && bits == 32) v = static_cast<std::int32_t>(u32(p)) / 2147483648.0f;
                else if (format == 3 && bits == 32) std::memcpy(&v, bytes.data() + p, 4);
                else return false;
                out.samples.push_back(v);
            }
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

// Zero crossings per second over the part of the recording that sounds.
double CrossingRate(const Wav& w) {
    size_t first = w.samples.size(), last = 0;
    for (size_t i = 0; i < w.samples.size(); ++i)
        if (std::abs(w.samples[i]) > 0.02f) {
            first = std::min(first, i);
            last = i;
        }
    if (first >= last) return 0;
    int crossings = 0;
    for (size_t i = first + 1; i <= last; ++i)
        if ((w.samples[i - 1] < 0) != (w.samples[i] < 0)) ++crossings;
    return crossings * static_cast<double>(w.rate) / static_cast<double>(last - first);
}

class OpenAlDeviceTest : public ::testing::Test {
protected:
    // OpenAL Soft reads its configuration once per process: point it at the wave writer
    // before the first device opens.
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("quillmere_al_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        wav_ = (dir_ / "out.wav").string();
        const std::string conf = (dir_ / "alsoft.conf").string();
        std::ofstream(conf) << "[general]\nchannels = mono\nfrequency = 44100\n[wave]\nfile = " << wav_ << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Plays the clip on a fresh device for a while and returns what was written.
    Wav Record(const engine::AudioClip& clip, float pitch, double seconds) {
        {
            OpenAlDevice device;
            EXPECT_NE(device.Start(clip, 1.0f, pitch, false), 0);
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
        Wav w;
        EXPECT_TRUE(ReadWav(wav_, w)) << "no readable WAV at " << wav_;
        return w;
    }

    static inline fs::path dir_;
    static inline std::string wav_;
};

TEST_F(OpenAlDeviceTest, PlayedClipReachesTheOutput) {
    const Wav w = Record(*Sine(440, 1.0f), 1.0f, 0.3);
    ASSERT_GT(w.rate, 0);
    float peak = 0;
    for (float s : w.samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f);
    const double rate = CrossingRate(w);
    EXPECT_NEAR(rate, 880.0, 80.0);  // two crossings per cycle of 440 Hz
}

TEST_F(OpenAlDeviceTest, DoublePitchDoublesTheFrequency) {
    const auto clip = Sine(440, 1.0f);
    const double normal = CrossingRate(Record(*clip, 1.0f, 0.3));
    const double doubled = CrossingRate(Record(*clip, 2.0f, 0.3));
    EXPECT_GT(normal, 0);
    EXPECT_NEAR(doubled / normal, 2.0, 0.2);
}

TEST_F(OpenAlDeviceTest, OverlappingStartsAreSeparateVoicesAndStaleIdsMissTheirSuccessor) {
    const auto clip = Sine(300, 2.0f);
    OpenAlDevice device(2);
    const auto a = device.Start(*clip, 1.0f, 1.0f, false);
    const auto b = device.Start(*clip, 0.5f, 1.0f, false);
    EXPECT_NE(a, b);
    EXPECT_EQ(device.busyVoices(), 2);
    EXPECT_EQ(device.bufferCount(), 1) << "one buffer per clip";
    // Both voices busy: the oldest gives way, and its old id no longer reaches the slot.
    const auto c = device.Start(*clip, 1.0f, 1.0f, true);
    EXPECT_FALSE(device.IsPlaying(a));
    device.Stop(a);
    EXPECT_TRUE(device.IsPlaying(c));
    EXPECT_EQ(device.busyVoices(), 2);
    device.Stop(b);
    EXPECT_EQ(device.busyVoices(), 1);
}

TEST_F(OpenAlDeviceTest, PauseHoldsAndResumesAVoice) {
    const auto clip = Sine(300, 0.5f);
    OpenAlDevice device;
    const auto v = device.Start(*clip, 1.0f, 1.0f, true);
    device.SetPaused(v, true);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_EQ(device.busyVoices(), 1) << "a paused voice keeps its slot";
    device.SetPaused(v, false);
    EXPECT_TRUE(device.IsPlaying(v));
    device.SetPitch(v, 1.5f);
    device.SetVolume(v, 0.2f);
    device.Stop(v);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_EQ(device.busyVoices(), 0);
}

TEST_F(OpenAlDeviceTest, ClipUploadedByAnotherDeviceIsUploadedAgain) {
    const auto clip = Sine(300, 0.5f);
    { OpenAlDevice first; first.Start(*clip, 1.0f, 1.0f, false); }
    EXPECT_NE(clip->backendHandle, 0u);
    OpenAlDevice second;
    const auto v = second.Start(*clip, 1.0f, 1.0f, false);
    EXPECT_EQ(second.bufferCount(), 1);
    EXPECT_TRUE(second.IsPlaying(v));
}

TEST_F(OpenAlDeviceTest, AudioSourceOneShotsOverlapOnTheDevice) {
    engine::Engine engine;
    auto device = std::make_unique<OpenAlDevice>();
    OpenAlDevice* dev = device.get();
    engine.SetAudioDevice(std::move(device));
    auto& source = engine.CreateObject("Sound").AddComponent<engine::AudioSource>();
    const auto chirp = Sine(600, 1.0f);
    source.PlayOneShot(chirp);
    source.PlayOneShot(chirp, 0.5f);
    EXPECT_EQ(dev->busyVoices(), 2);
    source.Stop();
    EXPECT_EQ(dev->busyVoices(), 0);
}

TEST_F(OpenAlDeviceTest, UnknownDeviceIsAClearError) {
    try {
        OpenAlDevice device(8, "no such sound card");
        FAIL() << "opened a device that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sound device"), std::string::npos) << e.what();
    }
}

}  // namespace
