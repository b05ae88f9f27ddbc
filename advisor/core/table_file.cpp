/*
 * Lays a solved table out as three consecutive parts, header, values and highest subtotals, and
 * decides whether parts read back may be used. A reader first calls PrepareTableFileRead to size
 * the table, fills the parts, then calls TableFileAccepted before using any value. Acceptance
 * needs a header that matches the rules, a matching checksum and values that lie in a possible
 * range. The writing side builds the header from the finished table.
 */
#include "advisor/core/table_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const char kMagic[16] = "QuintroCE table";
const uint32_t kFormatVersion = 1;

// FNV-1a, 64 bits.
uint64_t Hash(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Each call continues from the hash passed in, so chained calls equal one call over the joined
    // bytes.
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

uint64_t RulesFingerprint(const AdvisorRules& rules) {
    // Everything the solver takes from the rules goes into this hash, so changing a single roll's
    // points makes an old table unusable.
    int32_t numbers[3] = {rules.categories, rules.bonusThreshold, rules.bonusPoints};
    uint64_t hash = Hash(numbers, sizeof numbers);
    for (int category = 0; category < rules.categories; ++category) {
        // Reduced to exactly 0 or 1, so that the hash does not depend on how a bool is stored.
        unsigned char upper = rules.upper[category] ? 1 : 0;
        hash = Hash(&upper, 1, hash);
        hash = Hash(rules.points[category], RollCount, hash);
    }
    return hash;
}

uint64_t Checksum(const AdvisorTable& table) {
    uint64_t hash = Hash(table.values.data(), table.values.size() * sizeof(double));
    return Hash(table.highestSubtotal.data(), table.highestSubtotal.size() * sizeof(short), hash);
}

TableFileHeader HeaderFor(const AdvisorRules& rules, const AdvisorTable& table) {
    TableFileHeader header;
    // The header is written as raw bytes, so any padding is zeroed as well.
    std::memset(&header, 0, sizeof header);
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.categories = (uint32_t)table.categories;
    header.subtotals = (uint32_t)table.subtotals;
    // Stored in the machine's own byte order: a machine of the opposite order reads 0x04030201 and
    // refuses the file.
    header.endianCheck = 0x01020304u;
    header.rules = RulesFingerprint(rules);
    header.values = table.values.size();
    header.checksum = Checksum(table);
    return header;
}

// The most points a game can score: every category at its best, and the
// bonus. No value of the table can lie outside 0 to this.
double HighestScore(const AdvisorRules& rules) {
    double highest = rules.bonusPoints;
    for (int category = 0; category < rules.categories; ++category)
        highest += *std::max_element(rules.points[category], rules.points[category] + RollCount);
    return highest;
}

// The checksum finds accidents only; anyone who can write the file can also
// make it match, so the values must make sense on their own.
bool ValuesPossible(const AdvisorTable& table, const AdvisorRules& rules) {
    const double highest = HighestScore(rules);
    for (double value : table.values)
        if (!std::isfinite(value) || value < 0 || value > highest) return false;
    // A state's highest subtotal indexes its row of `subtotals` values, so it has to stay below
    // that count.
    for (short subtotal : table.highestSubtotal)
        if (subtotal < 0 || subtotal >= table.subtotals) return false;
    return true;
}

}  // namespace

void PrepareTableFileRead(const AdvisorRules& rules, TableFileHeader* header, AdvisorTable* table,
                          TableFileSpan parts[TableFileParts]) {
    // The sizes follow from the rules alone, because the header is still empty here. With 13
    // categories and a threshold of 63 there are 8192 states of 64 subtotals, 524288 values.
    const uint64_t states = uint64_t(1) << rules.categories;
    const uint64_t subtotals = (uint64_t)rules.bonusThreshold + 1;
    table->categories = rules.categories;
    table->subtotals = (int)subtotals;
    table->values.resize(states * subtotals);
    table->highestSubtotal.resize(states);
    // The parts point into the caller's header and table, so resizing or destroying either before
    // the read is done leaves them dangling.
    parts[0] = {header, sizeof *header};
    parts[1] = {table->values.data(), table->values.size() * sizeof(double)};
    parts[2] = {table->highestSubtotal.data(), table->highestSubtotal.size() * sizeof(short)};
}

bool TableFileAccepted(const AdvisorRules& rules, const TableFileHeader& header, const AdvisorTable& table) {
    const uint64_t states = uint64_t(1) << rules.categories;
    const uint64_t subtotals = (uint64_t)rules.bonusThreshold + 1;
    // The cheap header comparisons come first; a mismatch returns before the whole table is
    // hashed.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
        header.endianCheck != 0x01020304u || header.categories != (uint32_t)rules.categories ||
        header.subtotals != subtotals || header.values != states * subtotals || header.rules != RulesFingerprint(rules))
        return false;
    return Checksum(table) == header.checksum && ValuesPossible(table, rules);
}

void PrepareTableFileWrite(const AdvisorRules& rules, const AdvisorTable& table, TableFileHeader* header,
                           TableFilePiece parts[TableFileParts]) {
    *header = HeaderFor(rules, table);
    // The same order and sizes as in PrepareTableFileRead; the two must change together. The
    // header and table must outlive the parts.
    parts[0] = {header, sizeof *header};
    parts[1] = {table.values.data(), table.values.size() * sizeof(double)};
    parts[2] = {table.highestSubtotal.data(), table.highestSubtotal.size() * sizeof(short)};
}
