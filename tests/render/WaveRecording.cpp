/*
 * Points OpenAL Soft at a WAV file, then reads such a file back and measures it. A WaveOutput
 * writes the configuration and sets the environment before any device opens; LoadWave later turns
 * the finished file into mono floats at its own rate. Rms and CrossingRate then give loudness and
 * a rough pitch from those samples.
 */
#include "tests/render/WaveRecording.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace rendertest {

namespace fs = std::filesystem;

double WaveRecording::Rms(double from, double to) const {
    // Times outside the recording are clamped to it; an empty or reversed span gives 0.
    const auto a = static_cast<size_t>(std::clamp(from, 0.0, seconds()) * rate);
    const auto b = static_cast<size_t>(std::clamp(to, 0.0, seconds()) * rate);
    if (b <= a) return 0.0;
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

// Quiet ends, at or below 0.02, are trimmed so silence does not dilute the rate. A steady 440 Hz
// sine gives about 880, two crossings per cycle.
double WaveRecording::CrossingRate() const {
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 0.02f) {
            first = std::min(first, i);
            last = i;
        }
    if (first >= last) return 0.0;
    int crossings = 0;
    for (size_t i = first + 1; i <= last; ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
    return crossings * static_cast<double>(rate) / static_cast<double>(last - first);
}

bool LoadWave(const std::string& path, WaveRecording& out, std::string* error) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        *error = SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt;
    // The source rate is also the target rate, so only format and channels change.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) < 0) {
        *error = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(data, data + length, buffer.begin());
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        *error = SDL_GetError();
        return false;
    }
    const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    out.rate = spec.freq;
    out.samples.resize(static_cast<size_t>(bytes) / sizeof(float));
    std::memcpy(out.samples.data(), buffer.data(), out.samples.size() * sizeof(float));
    return true;
}

WaveOutput::WaveOutput(const std::string& tag) {
    // The process id keeps test processes running side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("quillmere_" + tag + "_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    wav_ = (dir_ / "out.wav").string();
    const std::string conf = (dir_ / "alsoft.conf").string();
    std::ofstream(conf) << "[general]\nchannels = mono\nfrequency = 44100\n[wave]\nfile = " << wav_ << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
}

WaveOutput::~WaveOutput() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

}  // namespace rendertest
