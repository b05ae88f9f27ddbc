// Building blocks of the sound effects: a seeded noise source, filters,
// envelopes and the final shaping of a rendered signal. Signals are float
// samples at nominal full scale +-1.
#pragma once

#include <cstdint>
#include <vector>

namespace wavgen {

using Signal = std::vector<float>;

inline constexpr double kPi = 3.14159265358979323846;

// Uniform noise from splitmix64: the standard distributions are not the same
// on every library, and the sounds must come out byte for byte the same.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed) {}
    double uniform();                              // [0, 1)
    double between(double low, double high) { return low + (high - low) * uniform(); }
    double bipolar() { return between(-1.0, 1.0); }

private:
    uint64_t state_;
};

// Second-order filter (the usual audio biquad designs).
class Biquad {
public:
    static Biquad lowpass(double cutoff, double q, double rate);
    static Biquad bandpass(double centre, double q, double rate);  // unity gain at the centre
    double process(double x);

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A struck resonance: a sine that starts at zero phase and decays
// exponentially with time constant `decay` seconds.
double damped_sine(double t, double frequency, double decay);

// Rises from 0 to 1 along half a cosine over `length` seconds.
double smooth_rise(double t, double length);

// Makes a rendered signal ready to store: scales it to `peak`, and fades the
// first and last few milliseconds so that neither end clicks.
void finish(Signal& signal, double peak, double rate, double fade_in_s = 0.001, double fade_out_s = 0.01);

double peak_of(const Signal& signal);

}  // namespace wavgen
