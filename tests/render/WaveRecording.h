#pragma once
// What OpenAL Soft's wave writer records, for the sound tests: the writer set up for this
// process, and the file read back as mono floats.
#include <filesystem>
#include <string>
#include <vector>

namespace rendertest {

struct WaveRecording {
    int rate = 0;
    std::vector<float> samples;

    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0.0; }
    // Root mean square level between two times, in seconds.
    double Rms(double from, double to) const;
    // Zero crossings per second over the part that sounds.
    double CrossingRate() const;
};

// Reads a WAV of any sample format (through SDL) mixed down to mono floats.
bool LoadWave(const std::string& path, WaveRecording& out, std::string* error);

// Sends OpenAL Soft's output to a WAV file in a fresh temporary folder. OpenAL Soft reads
// its configuration once per process, so this must happen before the first device opens.
class WaveOutput {
public:
    explicit WaveOutput(const std::string& tag);
    ~WaveOutput();
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;
    const std::string& path() const { return wav_; }

private:
    std::filesystem::path dir_;
    std::string wav_;
};

}  // namespace rendertest
