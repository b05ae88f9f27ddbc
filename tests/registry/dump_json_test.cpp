// The registry as the automation interface reports it.
#include "registry/registry_dump.h"
#include "registry_fixture.h"

namespace {

using DumpJson = RegistryTest;

TEST_F(DumpJson, NothingStoredIsAnEmptyObject) {
    EXPECT_EQ(win::registry::dump_json(), "{}");
    write_store_file("garbage\n");
    EXPECT_EQ(win::registry::dump_json(), "{}");
}

TEST_F(DumpJson, EveryKeyWithItsValuesAsTheFileHoldsThemNow) {
    ASSERT_EQ(write_dword(u"HighScore", 300), ERROR_SUCCESS);
    ASSERT_EQ(write_dword(u"SoundOff", 0), ERROR_SUCCESS);
    EXPECT_EQ(win::registry::dump_json(), R"({"HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE": {"HighScore": 300, "SoundOff": 0}})");

    // A hand edit is seen at once; non-dword data and odd names are escaped.
    write_store_file(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n\"HighScore\"=dword:ffffffff\n\"Blob\"=hex:0a,1b\n"
        "\"Say \\\"hi\\\"\"=\"A\"\n\"Short\"=hex(4):01\n\n"
        "[HKEY_CURRENT_USER\\Empty]\n\n");
    EXPECT_EQ(win::registry::dump_json(),
              R"({"HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE": {"HighScore": 4294967295, "Blob": "0a1b", )"
              R"("Say \"hi\"": "41000000", "Short": "01"}, "HKEY_CURRENT_USER\\Empty": {}})");
}

}  // namespace
