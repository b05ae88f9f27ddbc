// A solved table as a file: a header with a format version, the fingerprint
// of the rules the table was solved for and a checksum, then the values,
// then the highest subtotals. A file that is damaged, of another version or
// of other rules, or holds values no game can score, is never trusted. The
// reading and writing of the bytes are the caller's, one part after another.
#pragma once

#include <cstddef>
#include <cstdint>

#include "advisor/core/solver.h"

struct TableFileHeader {
    char magic[16];
    uint32_t version;
    uint32_t categories;
    uint32_t subtotals;
    uint32_t endianCheck;  // 0x01020304 as written by this machine
    uint64_t rules;        // fingerprint of the rules the table was solved for
    uint64_t values;
    uint64_t checksum;     // of everything after the header
};

// The parts of the file, the header, the values and the highest subtotals:
// to be filled by a read, or to be written.
struct TableFileSpan {
    void* data;
    size_t size;
};
struct TableFilePiece {
    const void* data;
    size_t size;
};
enum { TableFileParts = 3 };

// Sizes `table` for `rules` and names the parts, in the file's order, that
// a read of the file fills.
void PrepareTableFileRead(const AdvisorRules& rules, TableFileHeader* header, AdvisorTable* table,
                          TableFileSpan parts[TableFileParts]);
// Whether what was read is a whole table made for `rules`.
bool TableFileAccepted(const AdvisorRules& rules, const TableFileHeader& header, const AdvisorTable& table);

// The header for `table` and the parts, in the file's order, to write.
void PrepareTableFileWrite(const AdvisorRules& rules, const AdvisorTable& table, TableFileHeader* header,
                           TableFilePiece parts[TableFileParts]);
