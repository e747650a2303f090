#pragma once
// A small loudness meter for the sound tests: K-weighting and gated integrated loudness as
// broadcasters measure it (LUFS), a 4x oversampled true peak, and a phone speaker's rough
// response (a 300 Hz high-pass).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace loudness {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

inline std::vector<double> Filter(const std::vector<double>& in, Biquad f) {
    std::vector<double> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = f(in[i]);
    return out;
}

// The K-weighting's two stages from their analogue prototypes, so any sample rate works.
inline std::vector<double> KWeighted(const std::vector<double>& x, int rate) {
    const double pi = std::acos(-1.0);
    double k = std::tan(pi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    a0 = 1.0 + k / q2 + k * k;
    Biquad high{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
    return Filter(Filter(x, shelf), high);
}

// Integrated loudness of a mono signal in LUFS: 400 ms blocks every 100 ms, gated at
// -70 LUFS and then 10 LU under the mean of what passed.
inline double IntegratedLufs(const std::vector<double>& x, int rate) {
    const std::vector<double> k = KWeighted(x, rate);
    const size_t block = static_cast<size_t>(rate) * 4 / 10, hop = static_cast<size_t>(rate) / 10;
    std::vector<double> powers;
    for (size_t at = 0; at + block <= k.size(); at += hop) {
        double sum = 0.0;
        for (size_t i = at; i < at + block; ++i) sum += k[i] * k[i];
        powers.push_back(sum / static_cast<double>(block));
    }
    auto lufs = [](double power) { return -0.691 + 10.0 * std::log10(std::max(power, 1e-20)); };
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int n = 0;
        for (double p : powers)
            if (lufs(p) > gate) sum += p, ++n;
        return n ? sum / n : 0.0;
    };
    const double relative = lufs(gatedMean(-70.0)) - 10.0;
    return lufs(gatedMean(std::max(-70.0, relative)));
}

// The loudest 400 ms of a mono signal in LUFS, ungated: how loud a short sound is heard.
inline double MomentaryMaxLufs(const std::vector<double>& x, int rate) {
    const std::vector<double> k = KWeighted(x, rate);
    const size_t block = static_cast<size_t>(rate) * 4 / 10, hop = static_cast<size_t>(rate) / 100;
    double most = 0.0;
    for (size_t at = 0; at + block <= k.size(); at += hop) {
        double sum = 0.0;
        for (size_t i = at; i < at + block; ++i) sum += k[i] * k[i];
        most = std::max(most, sum / static_cast<double>(block));
    }
    return -0.691 + 10.0 * std::log10(std::max(most, 1e-20));
}

// A phone speaker's rough response: a second-order Butterworth high-pass at 300 Hz.
inline std::vector<double> PhoneSpeaker(const std::vector<double>& x, int rate) {
    const double w = 2.0 * std::acos(-1.0) * 300.0 / rate;
    const double alpha = std::sin(w) / (2.0 * std::sqrt(0.5));
    const double a0 = 1.0 + alpha, c = std::cos(w);
    return Filter(x, Biquad{(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0,
                            (1.0 - alpha) / a0});
}

// The highest peak between samples as well as on them (4x oversampling through a windowed
// sinc), in dB of full scale.
inline double TruePeakDb(const std::vector<double>& x) {
    const double pi = std::acos(-1.0);
    constexpr int kTaps = 16;  // each side
    double peak = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        peak = std::max(peak, std::abs(x[i]));
        for (int phase = 1; phase < 4; ++phase) {
            const double frac = phase / 4.0;
            double s = 0.0;
            for (int t = -kTaps + 1; t <= kTaps; ++t) {
                const auto at = static_cast<std::ptrdiff_t>(i) + t;
                if (at < 0 || at >= static_cast<std::ptrdiff_t>(x.size())) continue;
                const double d = t - frac;
                const double window = 0.5 + 0.5 * std::cos(pi * d / (kTaps + 1));
                s += x[static_cast<size_t>(at)] * std::sin(pi * d) / (pi * d) * window;
            }
            peak = std::max(peak, std::abs(s));
        }
    }
    return 20.0 * std::log10(std::max(peak, 1e-12));
}

}  // namespace loudness
