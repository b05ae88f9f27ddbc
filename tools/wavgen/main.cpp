// wavgen <outdir>: synthesises the game's seven sound effects as WAVE files.
// The output is the same on every run, so the build stays reproducible.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "effects.h"
#include "wave_file.h"

namespace {

// One output file: `render` is called with `samples` and the rate from `format`.
struct Effect {
    const char* file_name;
    wavgen::WaveFormat format;
    size_t samples;
    wavgen::Signal (*render)(size_t samples, double rate);
};

using wavgen::SampleFormat;

// The order matters: main() numbers the entries from 1 as it goes and passes that number as the
// seed, so moving an entry changes the seeds of others. Length is samples over rate: 1241 at 8000
// Hz is about 0.16 seconds.
const Effect kEffects[] = {
    {"diceroll.wav", {8000, SampleFormat::Unsigned8}, 1241, wavgen::dice_roll},
    {"quintrosound.wav", {2000, SampleFormat::Signed16}, 3883, wavgen::quintro_chime},
    {"gameover.wav", {8000, SampleFormat::Unsigned8}, 1041, wavgen::game_over_phrase},
    {"highscore.wav", {8000, SampleFormat::Unsigned8}, 14446, wavgen::high_score_fanfare},
    {"topbounce.wav", {5500, SampleFormat::Unsigned8}, 4367, wavgen::top_bounce},
    {"sidebounce.wav", {6000, SampleFormat::Unsigned8}, 4764, wavgen::side_bounce},
    {"bottombounce.wav", {2000, SampleFormat::Unsigned8}, 1588, wavgen::bottom_bounce},
};

// A failed open needs no test of its own: write() then does nothing and the stream still converts
// to false.
bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wavgen <outdir>\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code error;
    // The error_code overload reports failure without throwing, and a directory that already
    // exists is not an error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "wavgen: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    uint64_t seed = 1;
    // Stops at the first file that cannot be written; those written before it stay in place.
    for (const Effect& effect : kEffects) {
        wavgen::Signal signal = effect.render(effect.samples, effect.format.sample_rate);
        auto path = dir / effect.file_name;
        if (!write_file(path, wavgen::encode_wave(signal, effect.format, seed++))) {
            std::fprintf(stderr, "wavgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
