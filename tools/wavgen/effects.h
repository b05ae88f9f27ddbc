// The game's seven sound effects. Each renders exactly `samples` samples at
// `rate` Hz, silent at both ends.
#pragma once

#include <cstddef>

#include "synth.h"

namespace wavgen {

// Percussion (percussion.cpp): struck resonances and noise bursts.
Signal dice_roll(size_t samples, double rate);      // dice clattering on a table
Signal top_bounce(size_t samples, double rate);     // a light, high "tock"
Signal side_bounce(size_t samples, double rate);    // a mid "knock"
Signal bottom_bounce(size_t samples, double rate);  // a low "thud"

// Tunes (tunes.cpp): pitched voices.
Signal quintro_chime(size_t samples, double rate);       // bells for five of a kind
Signal high_score_fanfare(size_t samples, double rate);  // a new best score
Signal game_over_phrase(size_t samples, double rate);    // a short falling phrase

}  // namespace wavgen
