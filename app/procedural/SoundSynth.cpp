#include "app/procedural/SoundSynth.h"

#include "engine/core/Threads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace app {

namespace {

constexpr float kRate = static_cast<float>(kSynthSampleRate);
constexpr float kTwoPi = 6.28318530718f;

using Buffer = std::vector<float>;

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

float MidiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// xorshift32: fixed seeds keep every clip identical from run to run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// RBJ band-pass (constant peak gain); coefficients may be retuned while running for sweeps.
class BandPass {
public:
    void tune(float hz, float q) {
        float w = kTwoPi * hz / kRate;
        float alpha = std::sin(w) / (2.0f * q);
        float a0 = 1.0f + alpha;
        b0_ = alpha / a0;
        a1_ = -2.0f * std::cos(w) / a0;
        a2_ = (1.0f - alpha) / a0;
    }
    float process(float x) {
        float y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class LowPass {
public:
    explicit LowPass(float hz) { tune(hz); }
    void tune(float hz) { k_ = 1.0f - std::exp(-kTwoPi * hz / kRate); }
    float process(float x) { return y_ += k_ * (x - y_); }

private:
    float k_ = 0, y_ = 0;
};

// Sum of the first harmonics of phase p, by the Chebyshev recurrence (one sin and one cos per
// sample whatever the count), which keeps the start-up synthesis cheap.
template <size_t N>
float Harmonics(float phase, const std::array<float, N>& amps) {
    float s1 = std::sin(phase);
    float c2 = 2.0f * std::cos(phase);
    float prev = 0.0f, cur = s1, sum = 0.0f;
    for (size_t k = 0; k < N; ++k) {
        sum += amps[k] * cur;
        float next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }
    return sum;
}

struct Voice {
    std::array<float, 5> harmonics;
    float attack;  // seconds
    float decay;   // exponential decay rate per second
};

constexpr Voice kBell{{1.0f, 0.45f, 0.0f, 0.18f, 0.0f}, 0.004f, 5.0f};
constexpr Voice kLead{{1.0f, 0.0f, 0.30f, 0.0f, 0.15f}, 0.012f, 2.2f};
constexpr Voice kBass{{1.0f, 0.35f, 0.12f, 0.0f, 0.0f}, 0.008f, 2.8f};
constexpr Voice kPad{{1.0f, 0.2f, 0.08f, 0.0f, 0.0f}, 0.35f, 0.25f};

// Adds one note to buf; with wrap the note continues from the start of the buffer, so a loop's
// tail rings into its own beginning and the seam is inaudible. Only samples in [from, to) are
// written; the rest of the note is stepped through, so each sample comes out the same
// whichever range it is rendered in.
void AddNote(Buffer& buf, int start, int length, float hz, float amp, const Voice& v, bool wrap = false, int from = 0,
             int to = -1) {
    if (to < 0) to = static_cast<int>(buf.size());
    const int n = static_cast<int>(buf.size());
    const int attack = std::max(1, Samples(v.attack));
    const int release = std::min(length / 2, Samples(0.02f));
    const float step = kTwoPi * hz / kRate;
    const float fall = std::exp(-v.decay / kRate);
    float env = 1.0f;
    float phase = 0.0f;
    // Past the last sample that lands in the range there is nothing left to do.
    int end = std::min(length, to - start);
    if (wrap && start + length > n) end = std::max(end, std::min(length, n + to - start));
    for (int i = 0; i < end; ++i) {
        int at = start + i;
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        if (at >= from && at < to) {
            float shape = env;
            if (i < attack) shape *= static_cast<float>(i) / static_cast<float>(attack);
            if (i >= length - release) shape *= static_cast<float>(length - i) / static_cast<float>(release);
            buf[static_cast<size_t>(at)] += amp * shape * Harmonics(phase, v.harmonics);
        }
        phase += step;
        if (phase > kTwoPi) phase -= kTwoPi;
        env *= fall;
    }
}

// Cross-fades the extra samples past loopLength into the start, then drops them: sample 0
// follows the last sample exactly as sample loopLength followed it in the render.
void CloseLoop(Buffer& buf, int loopLength) {
    int fade = static_cast<int>(buf.size()) - loopLength;
    for (int i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        buf[static_cast<size_t>(i)] = buf[static_cast<size_t>(i)] * w + buf[static_cast<size_t>(loopLength + i)] * (1.0f - w);
    }
    buf.resize(static_cast<size_t>(loopLength));
}

// Short linear fades at both ends so one-shots start and stop without a click.
void FadeEnds(Buffer& buf, float seconds) {
    int n = std::min(Samples(seconds), static_cast<int>(buf.size()) / 2);
    for (int i = 0; i < n; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(n);
        buf[static_cast<size_t>(i)] *= w;
        buf[buf.size() - 1 - static_cast<size_t>(i)] *= w;
    }
}

// Takes out any DC (it wastes headroom and thumps at every start and stop), rounds off the
// rare highest peaks and scales to the peak. A loop loses its plain mean, then opens on a
// rising zero crossing, so both its ends sit by zero; a one-shot loses a bump shaped like a
// fade window, so its faded ends stay at zero.
engine::AudioClip Finish(std::string name, Buffer buf, float peak, bool loop = false) {
    const size_t n = buf.size();
    if (loop) {
        double sum = 0.0;
        for (float s : buf) sum += s;
        const auto mean = static_cast<float>(sum / static_cast<double>(std::max<size_t>(1, n)));
        for (float& s : buf) s -= mean;
        // Of the rising crossings near the start, the one whose two samples lie closest to
        // zero: the music's beat moves by a few milliseconds at most.
        size_t best = 0;
        float bestStep = 1e30f;
        const size_t reach = std::min<size_t>(n / 2, 512);
        for (size_t d = 0; d < reach; ++d)
            for (size_t at : {d, (n - d) % n}) {
                const float before = buf[(at + n - 1) % n], after = buf[at];
                if (before < 0.0f && after >= 0.0f && after - before < bestStep) {
                    best = at;
                    bestStep = after - before;
                }
            }
        std::rotate(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(best), buf.end());
    } else if (n > 1) {
        double sum = 0.0, weights = 0.0;
        std::vector<float> window(n);
        for (size_t i = 0; i < n; ++i) {
            const float s = std::sin(kTwoPi * 0.5f * static_cast<float>(i) / static_cast<float>(n - 1));
            window[i] = s * s;
            sum += buf[i];
            weights += window[i];
        }
        const auto offset = static_cast<float>(sum / weights);
        for (size_t i = 0; i < n; ++i) buf[i] -= offset * window[i];
    }
    float maxAbs = 0.0f;
    for (float s : buf) maxAbs = std::max(maxAbs, std::abs(s));
    // Above half the peak the waveform bends over smoothly: the few samples up there cost a
    // phone's headroom about a dB of loudness, and the bend is too rare and too soft to hear.
    if (maxAbs > 0.0f) {
        constexpr float kKnee = 0.5f;
        float bent = 0.0f;
        for (float& s : buf) {
            float a = std::abs(s) / maxAbs;
            if (a > kKnee) a = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
            s = std::copysign(a, s);
            bent = std::max(bent, a);
        }
        maxAbs = bent;
    }
    float scale = maxAbs > 0.0f ? peak * 32767.0f / maxAbs : 0.0f;
    engine::AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = kSynthSampleRate;
    clip.samples.resize(n);
    for (size_t i = 0; i < n; ++i) clip.samples[i] = static_cast<std::int16_t>(std::lround(buf[i] * scale));
    return clip;
}

struct Note {
    float start;     // seconds
    float duration;  // seconds
    int midi;
    float amp;
};

engine::AudioClip Jingle(std::string name, float seconds, const std::vector<Note>& notes, const Voice& voice,
                         float peak) {
    Buffer buf(static_cast<size_t>(Samples(seconds)), 0.0f);
    for (const Note& n : notes) AddNote(buf, Samples(n.start), Samples(n.duration), MidiHz(n.midi), n.amp, voice);
    FadeEnds(buf, 0.005f);
    return Finish(std::move(name), buf, peak);
}

}  // namespace

engine::AudioClip SynthEngineLoop() {
    // A 54 Hz firing note throbbing at half its rate, over a low rumble. A phone speaker plays
    // little below 300 Hz, so the note keeps strong harmonics up to about 1.3 kHz and a rasp
    // of band-passed noise rides on the throb: the pitch stays 54 Hz, heard through its
    // overtones. Whole-Hz frequencies repeat exactly over the 1 s loop; only the noise needs
    // the cross-fade.
    const int loop = Samples(1.0f);
    Buffer buf(static_cast<size_t>(loop + Samples(0.1f)));
    const std::array<float, 24> amps{1.0f,  0.65f, 0.5f,  0.45f, 0.42f, 0.4f,  0.38f, 0.36f,
                                     0.34f, 0.32f, 0.3f,  0.28f, 0.26f, 0.24f, 0.22f, 0.2f,
                                     0.18f, 0.16f, 0.14f, 0.12f, 0.1f,  0.08f, 0.06f, 0.04f};
    Noise noise(0xE1A7u);
    LowPass rumble(160.0f), rumble2(160.0f);  // two poles: a growl without hiss
    BandPass rasp;
    rasp.tune(900.0f, 1.2f);
    for (size_t i = 0; i < buf.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float tone = Harmonics(kTwoPi * 54.0f * t, amps);
        float throb = 1.0f + 0.3f * std::sin(kTwoPi * 27.0f * t);
        float white = noise.next();
        buf[i] = tone * throb * 0.45f + rumble2.process(rumble.process(white)) * 4.0f +
                 rasp.process(white) * throb * 0.8f;
    }
    CloseLoop(buf, loop);
    return Finish("engine_loop", std::move(buf), kSoundLevels.enginePeak, true);
}

engine::AudioClip SynthSkid(int variant) {
    const bool second = variant % 2 != 0;
    const int loop = Samples(0.6f);
    Buffer buf(static_cast<size_t>(loop + Samples(0.08f)));
    Noise noise(second ? 0x5C1Du : 0x5C1Cu);
    BandPass band;
    band.tune(second ? 2400.0f : 1800.0f, 6.0f);
    const float squeal = second ? 1480.0f : 1150.0f;
    float phase = 0.0f;
    for (size_t i = 0; i < buf.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float wobble = 1.0f + 0.02f * std::sin(kTwoPi * 8.0f * t) + 0.01f * std::sin(kTwoPi * 13.0f * t);
        phase += kTwoPi * squeal * wobble / kRate;
        buf[i] = band.process(noise.next()) * 1.6f + 0.35f * std::sin(phase) + 0.1f * std::sin(2.0f * phase);
    }
    CloseLoop(buf, loop);
    return Finish(second ? "skid_1" : "skid_0", std::move(buf), kSoundLevels.skidPeak, true);
}

engine::AudioClip SynthCrash() {
    const int n = Samples(1.2f);
    Buffer buf(static_cast<size_t>(n));
    Noise noise(0xC4A5u);
    LowPass body(3000.0f);
    float thumpPhase = 0.0f;
    const std::array<float, 3> clank{523.0f, 1187.0f, 1710.0f};
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        body.tune(300.0f + 3500.0f * std::exp(-t * 3.0f));
        // the main impact and two smaller knocks of debris
        float burst = std::exp(-t * 4.0f) + 0.4f * (t > 0.28f ? std::exp(-(t - 0.28f) * 12.0f) : 0.0f) +
                      0.25f * (t > 0.55f ? std::exp(-(t - 0.55f) * 14.0f) : 0.0f);
        float s = body.process(noise.next()) * burst;
        thumpPhase += kTwoPi * (35.0f + 45.0f * std::exp(-t * 10.0f)) / kRate;
        s += 0.35f * std::sin(thumpPhase) * std::exp(-t * 7.0f);
        float metal = 0.0f;
        for (float hz : clank) metal += std::sin(kTwoPi * hz * t);
        s += 0.12f * metal * std::exp(-t * 6.0f);
        buf[static_cast<size_t>(i)] = s;
    }
    FadeEnds(buf, 0.003f);
    return Finish("crash", buf, kSoundLevels.crashPeak);
}

engine::AudioClip SynthChirp(int variant) {
    const bool second = variant % 2 != 0;
    const int n = Samples(0.2f);
    Buffer buf(static_cast<size_t>(n));
    Noise noise(second ? 0xC41Bu : 0xC41Au);
    BandPass band;
    band.tune(second ? 2600.0f : 2000.0f, 4.0f);
    const float from = second ? 2100.0f : 1700.0f;
    const float to = second ? 1500.0f : 1200.0f;
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(n);
        phase += kTwoPi * (from + (to - from) * u) / kRate;
        float env = std::min(1.0f, u * 20.0f) * (1.0f - u) * (1.0f - u);
        buf[static_cast<size_t>(i)] = env * (0.6f * std::sin(phase) + band.process(noise.next()) * 1.2f);
    }
    FadeEnds(buf, 0.003f);
    return Finish(second ? "chirp_1" : "chirp_0", buf, kSoundLevels.chirpPeak);
}

engine::AudioClip SynthReward() {
    // C E G C climbing, each note left to ring under the next.
    return Jingle("reward", 0.6f,
                  {{0.00f, 0.60f, 72, 0.8f}, {0.10f, 0.50f, 76, 0.8f}, {0.20f, 0.40f, 79, 0.85f}, {0.30f, 0.30f, 84, 1.0f}},
                  kBell, kSoundLevels.rewardPeak);
}

engine::AudioClip SynthAccelerator() {
    const int n = Samples(0.8f);
    Buffer buf(static_cast<size_t>(n));
    Noise noise(0xACC3u);
    BandPass band;
    float phase = 0.0f;
    const std::array<float, 4> amps{1.0f, 0.5f, 0.33f, 0.25f};
    for (int i = 0; i < n; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(n);
        if (i % 32 == 0) band.tune(400.0f * std::pow(9.0f, u), 2.5f);  // 400 Hz up to 3.6 kHz
        float env = u < 0.6f ? u / 0.6f : (1.0f - u) / 0.4f;
        phase += kTwoPi * (110.0f + 260.0f * u * u) / kRate;
        buf[static_cast<size_t>(i)] = env * (band.process(noise.next()) * 2.0f + 0.25f * Harmonics(phase, amps));
    }
    FadeEnds(buf, 0.005f);
    return Finish("accelerator", buf, kSoundLevels.acceleratorPeak);
}

engine::AudioClip SynthButton() {
    const int n = Samples(0.06f);
    Buffer buf(static_cast<size_t>(n));
    Noise noise(0xB770u);
    const int tick = Samples(0.003f);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float s = std::sin(kTwoPi * 1400.0f * t) * std::exp(-t * 70.0f);
        if (i < tick) s += 0.5f * noise.next() * (1.0f - static_cast<float>(i) / static_cast<float>(tick));
        buf[static_cast<size_t>(i)] = s;
    }
    FadeEnds(buf, 0.002f);
    return Finish("button", buf, kSoundLevels.buttonPeak);
}

engine::AudioClip SynthMusicLoop() {
    // Eight bars of eighth notes at about 120 bpm over C, Am, F and G, two bars each: a pad,
    // a bass on the quarters, a pentatonic tune and a soft kick and hat. Every voice is written
    // with wrap-around, so the 16 s loop has no seam.
    const int stepLen = 5512;  // one eighth note
    const int steps = 64;
    Buffer buf(static_cast<size_t>(stepLen * steps), 0.0f);
    auto at = [](int step) { return step * stepLen; };

    struct Step {
        int start, length, midi;
    };
    static constexpr Step tune[] = {
        {0, 2, 76},  {2, 2, 79},  {4, 1, 81},  {5, 1, 79},  {6, 2, 76},  {8, 2, 74},  {10, 2, 76}, {12, 4, 79},
        {16, 2, 81}, {18, 2, 84}, {20, 1, 81}, {21, 1, 79}, {22, 2, 76}, {24, 3, 79}, {27, 1, 76}, {28, 4, 74},
        {32, 2, 72}, {34, 2, 74}, {36, 2, 77}, {38, 2, 76}, {40, 2, 81}, {42, 2, 84}, {44, 4, 86}, {48, 2, 86},
        {50, 2, 84}, {52, 1, 81}, {53, 1, 79}, {54, 2, 76}, {56, 2, 74}, {58, 2, 79}, {60, 4, 74},
    };
    // The notes, rendered in parallel over slices of the loop: each slice adds every note in
    // the same order, so the sum is the one a single pass makes.
    auto notes = [&buf, at](int from, int to) {
        const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
        for (int c = 0; c < 4; ++c) {
            for (int note : chords[static_cast<size_t>(c)])
                AddNote(buf, at(c * 16), at(16), MidiHz(note), 0.07f, kPad, true, from, to);
            int root = chords[static_cast<size_t>(c)][0] - 24;
            for (int q = 0; q < 8; ++q) {
                int note = (q % 2 == 0) ? root : root + 7;
                AddNote(buf, at(c * 16 + q * 2), at(2), MidiHz(note), 0.32f, kBass, true, from, to);
            }
        }
        for (const Step& s : tune)
            AddNote(buf, at(s.start), at(s.length) + stepLen / 2, MidiHz(s.midi), 0.22f, kLead, true, from, to);
    };
    constexpr int kSlices = 4;
    const int total = static_cast<int>(buf.size());
    std::vector<std::thread> workers;
    for (int k = 1; k < kSlices; ++k) {
        if constexpr (engine::kThreads) workers.emplace_back(notes, total * k / kSlices, total * (k + 1) / kSlices);
        else notes(total * k / kSlices, total * (k + 1) / kSlices);
    }
    notes(0, total / kSlices);
    for (std::thread& w : workers) w.join();

    // Percussion: kick on beats one and three, hat on the off-beats.
    Noise noise(0x3E1Cu);
    const int kickLen = Samples(0.12f);
    const int hatLen = Samples(0.03f);
    for (int step = 0; step < steps; ++step) {
        if (step % 4 == 0) {
            float phase = 0.0f;
            for (int i = 0; i < kickLen; ++i) {
                float t = static_cast<float>(i) / kRate;
                phase += kTwoPi * (48.0f + 70.0f * std::exp(-t * 30.0f)) / kRate;
                buf[static_cast<size_t>(at(step) + i)] += 0.35f * std::sin(phase) * std::exp(-t * 22.0f);
            }
        }
        if (step % 2 == 1) {
            float last = 0.0f;
            for (int i = 0; i < hatLen; ++i) {
                float white = noise.next();
                float high = white - last;  // first difference: a crude high-pass
                last = white;
                float env = 1.0f - static_cast<float>(i) / static_cast<float>(hatLen);
                buf[static_cast<size_t>(at(step) + i)] += 0.05f * high * env * env;
            }
        }
    }
    return Finish("music_loop", std::move(buf), kSoundLevels.musicPeak, true);
}

engine::AudioClip SynthSpeedDown() {
    return Jingle("speed_down", 0.5f, {{0.00f, 0.16f, 79, 0.9f}, {0.14f, 0.16f, 76, 0.9f}, {0.28f, 0.22f, 72, 1.0f}},
                  kLead, kSoundLevels.speedDownPeak);
}

engine::AudioClip SynthParkingSpace() {
    return Jingle("parking_space", 0.55f, {{0.00f, 0.55f, 79, 0.9f}, {0.16f, 0.39f, 84, 1.0f}}, kBell,
                  kSoundLevels.parkingSpacePeak);
}

engine::AudioClip SynthEgg() {
    std::vector<Note> notes;
    const int run[] = {84, 88, 91, 96, 91, 96};
    for (int i = 0; i < 6; ++i) notes.push_back({0.06f * static_cast<float>(i), 0.5f - 0.06f * static_cast<float>(i), run[i], 0.7f});
    return Jingle("egg", 0.5f, notes, kBell, kSoundLevels.eggPeak);
}

}  // namespace app
