/*
 * Turns a linear-light picture into palette indices, working on sRGB values from 0 to 255.
 * quantise first collects the distinct opaque colours; if they fit the limit, they become the
 * palette unchanged. Otherwise median_cut builds a palette from all opaque pixels, so frequent
 * colours carry more weight, and nearest picks an entry for each of them in row order. With
 * Floyd-Steinberg dithering, the rounding error of a pixel is passed on to neighbours not yet
 * visited.
 */
#include "quantise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace artgen {
namespace {

using Colour = std::array<double, 3>;  // sRGB, 0..255, where error diffusion works

// A group of pixel colours that will share one palette entry. It must not be empty: widest_channel
// dereferences the extremes and mean divides by the size.
struct Box {
    std::vector<Colour> colours;

    int widest_channel(double* range) const {
        int best = 0;
        *range = -1;
        for (int c = 0; c < 3; ++c) {
            auto [lo, hi] = std::minmax_element(colours.begin(), colours.end(),
                                                [c](const Colour& a, const Colour& b) { return a[c] < b[c]; });
            double r = (*hi)[c] - (*lo)[c];
            if (r > *range) *range = r, best = c;
        }
        return best;
    }

    Colour mean() const {
        Colour sum{0, 0, 0};
        for (const Colour& colour : colours)
            for (int c = 0; c < 3; ++c) sum[c] += colour[c];
        for (double& s : sum) s /= static_cast<double>(colours.size());
        return sum;
    }
};

// Splits the box whose widest channel, weighted by its population, is largest,
// at the median of that channel, until `count` boxes exist.
std::vector<Rgb8> median_cut(std::vector<Colour> colours, int count) {
    std::vector<Box> boxes{Box{std::move(colours)}};
    while (static_cast<int>(boxes.size()) < count) {
        // An index one past the end means that no box can be split.
        size_t chosen = boxes.size();
        double best_score = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2) continue;
            double range = 0;
            boxes[i].widest_channel(&range);
            // The square root softens the effect of population: a range of 40 over 100 pixels
            // scores 400 and beats a range of 100 over 9 pixels, which scores 300.
            double score = range * std::sqrt(static_cast<double>(boxes[i].colours.size()));
            if (score > best_score) best_score = score, chosen = i;
        }
        // Boxes holding a single repeated colour score 0 and are not chosen, so the palette may
        // end up smaller than `count`.
        if (chosen == boxes.size()) break;
        double range = 0;
        int channel = boxes[chosen].widest_channel(&range);
        std::vector<Colour>& all = boxes[chosen].colours;
        // A chosen box has at least two colours, so neither half is empty; five split into two and
        // three.
        auto middle = all.begin() + static_cast<long>(all.size() / 2);
        // Only the division around the median matters, so a full sort is not needed.
        std::nth_element(all.begin(), middle, all.end(),
                         [channel](const Colour& a, const Colour& b) { return a[channel] < b[channel]; });
        Box upper{std::vector<Colour>(middle, all.end())};
        all.erase(middle, all.end());
        // `all` refers into `boxes` and must not be used after this call, which may move the
        // storage.
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb8> palette;
    for (const Box& box : boxes) {
        Colour m = box.mean();
        auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
        Rgb8 entry{byte(m[0]), byte(m[1]), byte(m[2])};
        // Different boxes can round to the same mean, so repeats are dropped.
        if (std::find(palette.begin(), palette.end(), entry) == palette.end()) palette.push_back(entry);
    }
    return palette;
}

int nearest(const std::vector<Rgb8>& palette, const Colour& colour) {
    int best = 0;
    double best_distance = 1e300;
    for (size_t i = 0; i < palette.size(); ++i) {
        // Weighted like the eye's sensitivity, so greens are matched most closely.
        double dr = colour[0] - palette[i].r, dg = colour[1] - palette[i].g, db = colour[2] - palette[i].b;
        double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < best_distance) best_distance = d, best = static_cast<int>(i);
    }
    return best;
}

}  // namespace

IndexedImage quantise(const Image& image, int max_colours, Dither dither) {
    const int w = image.width(), h = image.height();
    // Every index starts as transparent, so the loops below can just skip such pixels.
    IndexedImage out{w, h, {}, std::vector<int>(static_cast<size_t>(w) * h, -1)};

    std::vector<Colour> work(static_cast<size_t>(w) * h);
    std::map<std::array<uint8_t, 3>, int> distinct;
    std::vector<Colour> opaque;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba& p = image.at(x, y);
            Rgb8 c = to_rgb8(p.rgb);
            work[static_cast<size_t>(y) * w + x] = {double(c.r), double(c.g), double(c.b)};
            if (p.alpha < 0.5) continue;
            opaque.push_back(work[static_cast<size_t>(y) * w + x]);
            distinct.emplace(std::array<uint8_t, 3>{c.r, c.g, c.b}, 0);
        }

    if (static_cast<int>(distinct.size()) <= max_colours) {
        // The map is ordered by red, green and blue, so the palette order does not depend on where
        // colours appear in the picture.
        for (auto& [colour, slot] : distinct) {
            slot = static_cast<int>(out.palette.size());
            out.palette.push_back({colour[0], colour[1], colour[2]});
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (image.at(x, y).alpha < 0.5) continue;
                const Colour& c = work[static_cast<size_t>(y) * w + x];
                out.index[static_cast<size_t>(y) * w + x] =
                    distinct.at({uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])});
            }
        return out;
    }

    out.palette = median_cut(std::move(opaque), max_colours);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (image.at(x, y).alpha < 0.5) continue;
            Colour& c = work[static_cast<size_t>(y) * w + x];
            // Error received from neighbours can push a channel outside the byte range.
            for (double& v : c) v = std::clamp(v, 0.0, 255.0);
            int i = nearest(out.palette, c);
            out.index[static_cast<size_t>(y) * w + x] = i;
            if (dither != Dither::FloydSteinberg) continue;
            const Rgb8& chosen = out.palette[static_cast<size_t>(i)];
            Colour error{c[0] - chosen.r, c[1] - chosen.g, c[2] - chosen.b};
            // Only pixels to the right or below are reached. Shares that would fall outside the
            // picture or on a transparent pixel are dropped.
            auto spread = [&](int dx, int dy, double weight) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || nx >= w || ny >= h || image.at(nx, ny).alpha < 0.5) return;
                Colour& n = work[static_cast<size_t>(ny) * w + nx];
                for (int k = 0; k < 3; ++k) n[k] += error[k] * weight;
            };
            // The weights add up to 1: an error of 16 gives 7 to the right, 3 to the lower left, 5
            // below and 1 to the lower right.
            spread(1, 0, 7 / 16.0);
            spread(-1, 1, 3 / 16.0);
            spread(0, 1, 5 / 16.0);
            spread(1, 1, 1 / 16.0);
        }
    }
    return out;
}

}  // namespace artgen
