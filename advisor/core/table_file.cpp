#include "advisor/core/table_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

const char kMagic[16] = "QuintroCE table";
const uint32_t kFormatVersion = 1;

struct Header {
    char magic[16];
    uint32_t version;
    uint32_t categories;
    uint32_t subtotals;
    uint32_t endianCheck;  // 0x01020304 as written by this machine
    uint64_t rules;        // fingerprint of the rules the table was solved for
    uint64_t values;
    uint64_t checksum;     // of everything after the header
};

// FNV-1a, 64 bits.
uint64_t Hash(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

uint64_t RulesFingerprint(const AdvisorRules& rules) {
    int32_t numbers[3] = {rules.categories, rules.bonusThreshold, rules.bonusPoints};
    uint64_t hash = Hash(numbers, sizeof numbers);
    for (int category = 0; category < rules.categories; ++category) {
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

Header HeaderFor(const AdvisorRules& rules, const AdvisorTable& table) {
    Header header;
    std::memset(&header, 0, sizeof header);
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.categories = (uint32_t)table.categories;
    header.subtotals = (uint32_t)table.subtotals;
    header.endianCheck = 0x01020304u;
    header.rules = RulesFingerprint(rules);
    header.values = table.values.size();
    header.checksum = Checksum(table);
    return header;
}

bool MakeDirectories(const std::string& path) {
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

bool LoadAdvisorTable(const std::string& path, const AdvisorRules& rules, AdvisorTable* table) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    Header header;
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    const uint64_t states = uint64_t(1) << rules.categories;
    const uint64_t subtotals = (uint64_t)rules.bonusThreshold + 1;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
        header.endianCheck != 0x01020304u || header.categories != (uint32_t)rules.categories ||
        header.subtotals != subtotals || header.values != states * subtotals || header.rules != RulesFingerprint(rules))
        return false;
    AdvisorTable loaded;
    loaded.categories = rules.categories;
    loaded.subtotals = (int)subtotals;
    loaded.values.resize(header.values);
    loaded.highestSubtotal.resize(states);
    if (!file.read(reinterpret_cast<char*>(loaded.values.data()), (std::streamsize)(header.values * sizeof(double))) ||
        !file.read(reinterpret_cast<char*>(loaded.highestSubtotal.data()), (std::streamsize)(states * sizeof(short))))
        return false;
    if (file.peek() != std::char_traits<char>::eof()) return false;  // a longer file is no table of ours
    if (Checksum(loaded) != header.checksum) return false;
    for (short highest : loaded.highestSubtotal)
        if (highest < 0 || highest >= loaded.subtotals) return false;
    *table = std::move(loaded);
    return true;
}

bool SaveAdvisorTable(const std::string& path, const AdvisorRules& rules, const AdvisorTable& table) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || !MakeDirectories(path.substr(0, slash))) return false;
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    Header header = HeaderFor(rules, table);
    FILE* file = fdopen(fd, "wb");
    bool written = file && fwrite(&header, sizeof header, 1, file) == 1 &&
                   fwrite(table.values.data(), sizeof(double), table.values.size(), file) == table.values.size() &&
                   fwrite(table.highestSubtotal.data(), sizeof(short), table.highestSubtotal.size(), file) ==
                       table.highestSubtotal.size();
    written = file && fflush(file) == 0 && fsync(fd) == 0 && written;
    if (file) fclose(file); else close(fd);
    // Another process may write the same table at the same time: whichever
    // rename comes last wins, and both files are whole.
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
