// The main window's key table as the program carries it, and the resource
// compiler's ACCELERATORS statement.
#include <gtest/gtest.h>

#include <vector>

#include "app/control_map.h"
#include "resource_reader.h"

namespace {

// The first three words of an accelerator record, in the order they are stored.
struct Entry {
    WORD flags, key, command;
    bool operator==(const Entry&) const = default;
};

// A record takes eight bytes: flags, key and command as little-endian words at offsets 0, 2 and 4,
// then two bytes of padding that are skipped. 144 bytes give 18 entries; a tail shorter than eight
// bytes is dropped.
std::vector<Entry> entries(std::span<const BYTE> data) {
    std::vector<Entry> out;
    auto word = [&](size_t at) { return static_cast<WORD>(data[at] | (data[at + 1] << 8)); };
    for (size_t at = 0; at + 8 <= data.size(); at += 8) out.push_back({word(at), word(at + 2), word(at + 4)});
    return out;
}

TEST(MainAcceleratorTable, HoldsEveryKeyOfThePlayer) {
    std::vector<Entry> table = entries(resource_reader::find(9, MainAccelerators));
    // With FVIRTKEY the key is a virtual-key code, so 'N' stands for the N key and not for a
    // character. The last entry adds 0x80, the format's end mark.
    const WORD v = FVIRTKEY | FNOINVERT;
    const std::vector<Entry> expected{
        {v, '1', KeyPickDie1},      {v, '2', KeyPickDie1 + 1}, {v, '3', KeyPickDie1 + 2},
        {v, '4', KeyPickDie1 + 3},  {v, '5', KeyPickDie1 + 4}, {v, VK_SPACE, KeyPlay},
        {v, VK_RETURN, KeyPlay},    {v, VK_DOWN, KeyNextRow},  {v, VK_RIGHT, KeyNextRow},
        {v, VK_UP, KeyPreviousRow}, {v, VK_LEFT, KeyPreviousRow}, {v, 'N', KeyNewGame},
        {v, VK_F1, KeyAbout},       {v, 'H', KeyAdvisor},      {v, 'M', KeySound},
        {v, 'S', KeyStats},         {v, 'D', KeyDaily},        {v | 0x80, 'C', KeyShare},
    };
    // Stops here on a mismatch, since the loop indexes both lists by the table's size.
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].flags, expected[i].flags) << i;
        EXPECT_EQ(table[i].key, expected[i].key) << i;
        EXPECT_EQ(table[i].command, expected[i].command) << i;
    }
}

// The keys' commands lie clear of every control of the three windows.
TEST(MainAcceleratorTable, CommandsAreNoControlIdentifier) {
    for (int command = KeyPickDie1; command <= KeyShare; ++command) {
        EXPECT_GT(command, StatsNext);
        EXPECT_LT(command, 0xFFFF);
    }
}

}  // namespace
