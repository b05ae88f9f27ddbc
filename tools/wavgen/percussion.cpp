#include <algorithm>
#include <cmath>

#include "effects.h"

namespace wavgen {
namespace {

// A struck mode of an object: its frequency, loudness and ring time.
struct Mode {
    double frequency;
    double gain;
    double decay;
};

// Highest frequency a mode may have: well below the Nyquist limit, so that
// nothing folds back as a stray tone.
double top_frequency(double rate) { return 0.46 * rate; }

void strike(Signal& out, double rate, double start_s, const Mode& mode, double gain) {
    if (mode.frequency >= top_frequency(rate)) return;
    auto first = static_cast<size_t>(std::lround(start_s * rate));
    for (size_t i = first; i < out.size(); ++i) {
        double t = static_cast<double>(i - first) / rate;
        if (t > 8 * mode.decay) break;
        out[i] += static_cast<float>(gain * mode.gain * damped_sine(t, mode.frequency, mode.decay));
    }
}

// The contact noise of an impact: filtered noise whose level falls with time
// constant `decay`, followed for a while by the filter's own ringing.
void burst(Signal& out, double rate, double start_s, Biquad filter, double decay, double gain, Noise& noise) {
    constexpr double kRingTime = 0.05;
    auto first = static_cast<size_t>(std::lround(start_s * rate));
    for (size_t i = first; i < out.size(); ++i) {
        double t = static_cast<double>(i - first) / rate;
        if (t > 10 * decay + kRingTime) break;
        double drive = t < 10 * decay ? noise.bipolar() * std::exp(-t / decay) : 0.0;
        out[i] += static_cast<float>(gain * filter.process(drive));
    }
}

}  // namespace

Signal dice_roll(size_t samples, double rate) {
    // Two dice tumble over a table: a run of clicks that come sparser and
    // softer as the dice settle. Each click rings the die at slightly other
    // pitches (it lands on another edge) over a faint knock of the table.
    struct Impact {
        double time_ms;
        double gain;
    };
    constexpr Impact kImpacts[] = {
        {0, 1.00}, {9, 0.62}, {24, 0.88}, {33, 0.50}, {51, 0.70}, {66, 0.45}, {88, 0.52}, {111, 0.30}, {127, 0.18},
    };
    Signal out(samples, 0.0f);
    Noise noise(0xD1CE5EED);
    for (const Impact& impact : kImpacts) {
        double start = (impact.time_ms + noise.between(-1.5, 1.5)) / 1000.0;
        start = std::max(start, 0.0);
        double body = noise.between(1750, 2250);
        strike(out, rate, start, {body, 0.55, 0.0035}, impact.gain);
        strike(out, rate, start, {std::min(body * noise.between(1.45, 1.65), 3500.0), 0.35, 0.0022}, impact.gain);
        strike(out, rate, start, {noise.between(290, 360), 0.18, 0.006}, impact.gain);
        burst(out, rate, start, Biquad::bandpass(noise.between(2700, 3300), 2.5, rate), 0.0004, 1.6 * impact.gain, noise);
    }
    finish(out, 0.70, rate, 0.0005, 0.012);
    return out;
}

Signal top_bounce(size_t samples, double rate) {
    // A small hard block: a bright, quickly damped ring with a crisp tick.
    Signal out(samples, 0.0f);
    Noise noise(0x70CB0);
    strike(out, rate, 0, {1560, 1.00, 0.020}, 1.0);
    strike(out, rate, 0, {2440, 0.35, 0.008}, 1.0);
    strike(out, rate, 0, {830, 0.20, 0.012}, 1.0);
    burst(out, rate, 0, Biquad::bandpass(2000, 2.0, rate), 0.0004, 1.2, noise);
    finish(out, 0.60, rate, 0.0005, 0.05);
    return out;
}

Signal side_bounce(size_t samples, double rate) {
    // Knuckles on a wooden panel: a mid body tone, a short overtone and a
    // thump of contact noise.
    Signal out(samples, 0.0f);
    Noise noise(0x51DE);
    strike(out, rate, 0, {640, 1.00, 0.038}, 1.0);
    strike(out, rate, 0, {1480, 0.45, 0.015}, 1.0);
    strike(out, rate, 0, {2320, 0.20, 0.006}, 1.0);
    burst(out, rate, 0, Biquad::bandpass(1100, 1.5, rate), 0.0012, 1.4, noise);
    finish(out, 0.70, rate, 0.0005, 0.05);
    return out;
}

Signal bottom_bounce(size_t samples, double rate) {
    // A die landing on a padded floor: a low tone that drops in pitch as it
    // dies, a duller second mode and a soft low-passed thump.
    Signal out(samples, 0.0f);
    Noise noise(0xB0770);
    double phase = 0;
    for (size_t i = 0; i < samples; ++i) {
        double t = static_cast<double>(i) / rate;
        double frequency = 65 + 85 * std::exp(-t / 0.030);
        out[i] += static_cast<float>(std::exp(-t / 0.080) * std::sin(phase));
        phase += 2 * kPi * frequency / rate;
    }
    strike(out, rate, 0, {240, 0.30, 0.020}, 1.0);
    burst(out, rate, 0, Biquad::lowpass(350, 0.7, rate), 0.004, 1.2, noise);
    finish(out, 0.85, rate, 0.001, 0.05);
    return out;
}

}  // namespace wavgen
