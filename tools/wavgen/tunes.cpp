#include <algorithm>
#include <cmath>
#include <span>

#include "effects.h"

namespace wavgen {
namespace {

// Equal-tempered pitches used by the tunes.
constexpr double E4 = 329.63, G4 = 392.00, B4 = 493.88, C4 = 261.63;
constexpr double C5 = 523.25, E5 = 659.26, G5 = 783.99;
constexpr double C6 = 1046.50, C7 = 2093.00, E7 = 2637.02, G7 = 3135.96;

// Harmonics stay below this share of the sample rate, so nothing aliases.
constexpr double kBandLimit = 0.45;

// One partial of a bell: its pitch relative to the note, loudness and ring
// time (the time constant of its decay, in seconds).
struct Partial {
    double ratio;
    double gain;
    double decay;
};

// Strikes a bell tone. Each partial sounds as a pair detuned by a fraction
// of a hertz, whose slow beating gives the shimmer of real bells.
void strike_bell(Signal& out, double rate, double start_s, double frequency, double gain,
                 std::span<const Partial> partials) {
    constexpr double kAttack = 0.004, kBeat = 0.7;
    auto first = static_cast<size_t>(std::lround(start_s * rate));
    for (const Partial& p : partials) {
        double f = frequency * p.ratio;
        if (f + kBeat >= kBandLimit * rate) continue;
        for (size_t i = first; i < out.size(); ++i) {
            double t = static_cast<double>(i - first) / rate;
            double ring = std::exp(-t / p.decay) * smooth_rise(t, kAttack);
            double pair = 0.5 * (std::sin(2 * kPi * (f - kBeat / 2) * t) + std::sin(2 * kPi * (f + kBeat / 2) * t));
            out[i] += static_cast<float>(gain * p.gain * ring * pair);
        }
    }
}

// A sustained note of a harmonic voice: an envelope with an attack, a fall to
// the sustain level and a release after `length`; optional vibrato that
// fades in once the note has settled.
struct Note {
    double start;
    double length;
    double frequency;
    double gain;
    bool vibrato = false;
};

struct Voice {
    double attack;
    double sustain;      // level after the initial fall, 1 = the attack peak
    double fall;         // time constant of that fall
    double release;      // fade after the note's length
    double brightness;   // how much faster the upper harmonics fade in and out
    double rolloff;      // harmonic n has gain 1 / n^rolloff
    bool odd_only;       // only odd harmonics: a hollow, square-like tone
    double glide = 0;    // relative pitch drop over the note (0.04 = 4 %)
};

double envelope(const Voice& v, double t, double length) {
    if (t < 0 || t > length + v.release) return 0;
    double level = smooth_rise(t, v.attack);
    if (t > v.attack) level = v.sustain + (1 - v.sustain) * std::exp(-(t - v.attack) / v.fall);
    if (t > length) level *= 1 - smooth_rise(t - length, v.release);
    return level;
}

void play(Signal& out, double rate, const Voice& voice, const Note& note) {
    auto first = static_cast<size_t>(std::lround(note.start * rate));
    auto count = static_cast<size_t>((note.length + voice.release) * rate);
    double phase = 0;
    for (size_t i = first; i < out.size() && i < first + count; ++i) {
        double t = static_cast<double>(i - first) / rate;
        double level = envelope(voice, t, note.length);
        double frequency = note.frequency * (1 - voice.glide * std::min(1.0, t / note.length));
        if (note.vibrato) frequency *= 1 + 0.006 * smooth_rise(t - 0.18, 0.25) * std::sin(2 * kPi * 5.5 * t);
        double sample = 0;
        for (int n = 1; n * frequency < kBandLimit * rate; n += voice.odd_only ? 2 : 1) {
            double shape = std::pow(level, 1 + voice.brightness * (n - 1));
            sample += shape * std::sin(n * phase) / std::pow(n, voice.rolloff);
        }
        out[i] += static_cast<float>(note.gain * sample);
        phase += 2 * kPi * frequency / rate;
    }
}

}  // namespace

Signal quintro_chime(size_t samples, double rate) {
    // A rising arpeggio of low bells, C major from C4 to E5, that rings on
    // as a chord. At a 2000 Hz rate only the fundamentals and the lowest
    // overtones fit below the band limit; the strike's hum partial and the
    // minor-third "tierce" still make the tones bell-like.
    constexpr Partial kBell[] = {
        {0.50, 0.20, 0.90},  // hum
        {1.00, 1.00, 0.60},  // strike tone
        {1.19, 0.18, 0.40},  // tierce
        {2.00, 0.40, 0.35},  // octave, present on the lower bells only
        {2.76, 0.20, 0.18},
    };
    struct Strike {
        double time, frequency, gain;
    };
    constexpr Strike kArpeggio[] = {
        {0.00, C4, 0.80}, {0.11, E4, 0.75}, {0.22, G4, 0.75}, {0.33, C5, 0.85}, {0.50, E5, 1.00}, {0.50, C5, 0.35},
    };
    Signal out(samples, 0.0f);
    for (const Strike& s : kArpeggio) strike_bell(out, rate, s.time, s.frequency, s.gain, kBell);
    finish(out, 0.80, rate, 0.001, 0.35);
    return out;
}

Signal high_score_fanfare(size_t samples, double rate) {
    // A brass call up the C major triad to a held high C, over a chord and a
    // bass, with a glockenspiel sparkle when the top note arrives.
    constexpr Voice kBrass{0.018, 0.72, 0.09, 0.06, 0.45, 1.0, false};
    constexpr double beat = 0.115, top = 6 * beat;
    const Note kMelody[] = {
        {0 * beat, 0.09, G4, 1.0},  {1 * beat, 0.09, C5, 1.0}, {2 * beat, 0.09, E5, 1.0},
        {3 * beat, 0.20, G5, 1.0},  {5 * beat, 0.08, E5, 0.9}, {top, 0.92, C6, 1.0, true},
    };
    const Note kAccompaniment[] = {
        {3 * beat, 0.20, C4, 0.45},
        {top, 0.92, G5, 0.35, true},
        {top, 0.92, E5, 0.35, true},
        {top, 0.92, C4, 0.50},
    };
    constexpr Partial kGlockenspiel[] = {{1.0, 1.0, 0.22}, {2.76, 0.25, 0.06}};
    Signal out(samples, 0.0f);
    for (const Note& note : kMelody) play(out, rate, kBrass, note);
    for (const Note& note : kAccompaniment) play(out, rate, kBrass, note);
    double sparkle = top + 0.03;
    for (double pitch : {C7, E7, G7}) {
        strike_bell(out, rate, sparkle, pitch, 0.2, kGlockenspiel);
        sparkle += 0.06;
    }
    finish(out, 0.85, rate, 0.001, 0.12);
    return out;
}

Signal game_over_phrase(size_t samples, double rate) {
    // Three quick falling notes, B4 G4 E4, in a soft hollow tone; the last
    // one sags a little in pitch as it dies.
    constexpr Voice kBlip{0.003, 0.6, 0.02, 0.008, 0.3, 1.6, true};
    constexpr Voice kLast{0.003, 0.0, 0.03, 0.01, 0.3, 1.6, true, 0.05};
    Signal out(samples, 0.0f);
    play(out, rate, kBlip, {0.000, 0.036, B4, 1.0});
    play(out, rate, kBlip, {0.040, 0.036, G4, 1.0});
    play(out, rate, kLast, {0.080, 0.040, E4, 1.1});
    finish(out, 0.50, rate, 0.0005, 0.008);
    return out;
}

}  // namespace wavgen
