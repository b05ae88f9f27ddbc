/*
 * Makes repeatable noise, filters samples one at a time, computes envelope values from a time in
 * seconds, and levels a finished signal. Noise and Biquad carry state from call to call, so the
 * same sequence of calls is needed to get the same output; the free functions depend on their
 * arguments alone.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace wavgen {

double Noise::uniform() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53, never 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// Dividing by a0, which must not be zero, spares process() a division per sample.
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

Biquad Biquad::lowpass(double cutoff, double q, double rate) {
    double w = 2 * kPi * cutoff / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandpass(double centre, double q, double rate) {
    double w = 2 * kPi * centre / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double damped_sine(double t, double frequency, double decay) {
    if (t < 0) return 0;
    return std::exp(-t / decay) * std::sin(2 * kPi * frequency * t);
}

double smooth_rise(double t, double length) {
    if (t <= 0) return 0;
    // With a `length` of 0 the two tests cover every t, so the division below is not reached.
    if (t >= length) return 1;
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

double peak_of(const Signal& signal) {
    double peak = 0;
    for (float s : signal) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

void finish(Signal& signal, double peak, double rate, double fade_in_s, double fade_out_s) {
    double current = peak_of(signal);
    // A silent signal stays silent instead of dividing by zero.
    double scale = current > 0 ? peak / current : 0;
    double n = static_cast<double>(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        double from_start = static_cast<double>(i) / rate;
        // Zero for the last sample, as from_start is for the first, so both ends become exactly 0.
        double to_end = (n - 1 - static_cast<double>(i)) / rate;
        double edge = smooth_rise(from_start, fade_in_s) * smooth_rise(to_end, fade_out_s);
        signal[i] = static_cast<float>(signal[i] * scale * edge);
    }
}

}  // namespace wavgen
