// The results of the registry functions, as Win32 callers expect them.
#include <cstring>

#include "registry_fixture.h"

namespace {

class Win32Results : public RegistryTest {
protected:
    void SetUp() override {
        // The base goes first: only after it does the write below land in the test's own directory
        // instead of the user's configuration.
        RegistryTest::SetUp();
        ASSERT_EQ(write_dword(u"HighScore", 300), ERROR_SUCCESS);
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, 0, &key_), ERROR_SUCCESS);
    }
    void TearDown() override {
        // The handle is closed while the test's directory and environment are still in place.
        RegCloseKey(key_);
        RegistryTest::TearDown();
    }
    HKEY key_ = nullptr;
};

TEST_F(Win32Results, MissingKeyAndMissingValueAreNotFound) {
    // A non-null start value makes the null below proof that a failed open clears the handle.
    HKEY other = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Nobody", 0, 0, &other), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(other, nullptr);
    // The 7 is a marker: a query that finds nothing must leave the caller's buffer alone.
    DWORD value = 7, size = 4;
    EXPECT_EQ(RegQueryValueExW(key_, u"GamesPlayed", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(RegDeleteValueW(key_, u"GamesPlayed"), ERROR_FILE_NOT_FOUND);
}

TEST_F(Win32Results, QueryReportsTypeSizeAndData) {
    DWORD type = 0, value = 0, size = 4;
    ASSERT_EQ(RegQueryValueExW(key_, u"HighScore", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(value, 300u);

    // No data pointer: only the size (and type) are reported.
    size = 0;
    // Both results are cleared again, so what is checked below can only come from this second
    // query.
    type = 0;
    ASSERT_EQ(RegQueryValueExW(key_, u"HighScore", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(Win32Results, SmallBufferGetsMoreDataAndTheNeededSize) {
    // This is "hi" with its terminator in UTF-16, six bytes, two more than the first buffer holds.
    const BYTE text[] = {'h', 0, 'i', 0, 0, 0};
    ASSERT_EQ(RegSetValueExW(key_, u"Name", 0, REG_SZ, text, sizeof text), ERROR_SUCCESS);
    // The filler byte does not occur in the text, so even a partial copy would show.
    BYTE buffer[4] = {0xaa, 0xaa, 0xaa, 0xaa};
    DWORD size = sizeof buffer, type = 0;
    EXPECT_EQ(RegQueryValueExW(key_, u"Name", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof text);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    for (BYTE b : buffer) EXPECT_EQ(b, 0xaa) << "nothing is written";

    BYTE big[16] = {};
    // The failed query left the needed size, 6, in this variable; it must be set to the new
    // buffer's capacity before the next call.
    size = sizeof big;
    ASSERT_EQ(RegQueryValueExW(key_, u"Name", nullptr, &type, big, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof text);
    EXPECT_EQ(std::memcmp(big, text, sizeof text), 0);
}

TEST_F(Win32Results, NamesAndPathsIgnoreCaseAndKeepTheirCase) {
    EXPECT_EQ(dword_of(u"HIGHSCORE", u"software\\quintroce"), 300u);
    // Writing under another spelling must change the existing value in place: 301 is 0x12d, found
    // below under the names as first written.
    EXPECT_EQ(write_dword(u"highscore", 301, u"SOFTWARE\\QUINTROCE"), ERROR_SUCCESS);
    EXPECT_EQ(dword_of(u"HighScore"), 301u);
    std::string file = read_bytes(store_file());
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n\"HighScore\"=dword:0000012d\n"), std::string::npos)
        << file;
    // The search respects case, so a hit would mean that the second spelling had replaced the
    // first or been added beside it.
    EXPECT_EQ(file.find("QUINTROCE"), std::string::npos);
    EXPECT_EQ(file.find("highscore"), std::string::npos);
}

TEST_F(Win32Results, CreateReportsNewOrExistingKey) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\QuintroCE\\Sub", 0, nullptr, 0, 0, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(key);
    // The existing keys are Sub in another case, the fixture's key, SOFTWARE, which was only ever
    // made as a parent on the way to it, and the root itself, named by an empty path.
    for (LPCWSTR existing : {u"software\\quintroce\\sub", u"SOFTWARE\\QuintroCE", u"SOFTWARE", u""}) {
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, existing, 0, nullptr, 0, 0, nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY)) << text_of(existing);
        RegCloseKey(key);
    }
    // A subkey relative to an open key.
    ASSERT_EQ(RegOpenKeyExW(key_, u"Sub", 0, 0, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(Win32Results, StaleAndUnknownHandlesAreInvalid) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, 0, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    HKEY unknown = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x12345678));
    DWORD value = 1, size = 4;
    // The three are a handle already closed, one never handed out and null. No call in the loop
    // opens a key, so the closed handle's value is not given out again meanwhile.
    for (HKEY bad : {key, unknown, static_cast<HKEY>(nullptr)}) {
        EXPECT_EQ(RegQueryValueExW(bad, u"HighScore", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegSetValueExW(bad, u"HighScore", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteValueW(bad, u"HighScore"), ERROR_INVALID_HANDLE);
        HKEY sub = nullptr;
        EXPECT_EQ(RegOpenKeyExW(bad, u"", 0, 0, &sub), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
    }
    // The refused writes carried a 1, so 300 shows that none of them reached the store.
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
}

TEST_F(Win32Results, NullRequiredPointersAreInvalidParameters) {
    BYTE data[4] = {};
    DWORD reserved = 0, size = 4;
    // Each call has one thing wrong and is otherwise valid, so the result can be put down to that
    // argument alone.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, 0, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, nullptr, 0, 0, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExW(key_, u"HighScore", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExW(key_, u"HighScore", &reserved, nullptr, data, &size), ERROR_INVALID_PARAMETER);
    // Null data is refused only together with a size above 0; with size 0 it stores an empty
    // value, as DefaultValueAndEmptyData shows.
    EXPECT_EQ(RegSetValueExW(key_, u"HighScore", 0, REG_DWORD, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
}

TEST_F(Win32Results, OnlyTheCurrentUserRootExists) {
    HKEY key = nullptr;
    // Under another root an open answers as for a missing key, while creating or setting is
    // denied, so a caller can tell absent from not writable.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kGameKey, 0, 0, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kGameKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    DWORD value = 1;
    EXPECT_EQ(RegSetValueExW(HKEY_CLASSES_ROOT, u"X", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
              ERROR_ACCESS_DENIED);
    // SetUp has already written the file, so this searches real content and not the empty string
    // that read_bytes gives for a missing file.
    EXPECT_EQ(read_bytes(store_file()).find("LOCAL_MACHINE"), std::string::npos);
}

TEST_F(Win32Results, DeletedValueIsGoneAndOthersStay) {
    ASSERT_EQ(write_dword(u"SoundOff", 1), ERROR_SUCCESS);
    // The name differs in case from the stored one, so deleting must match names the way reading
    // does.
    ASSERT_EQ(RegDeleteValueW(key_, u"highSCORE"), ERROR_SUCCESS);
    EXPECT_EQ(dword_of(u"HighScore"), std::nullopt);
    EXPECT_EQ(dword_of(u"SoundOff"), 1u);
}

TEST_F(Win32Results, DefaultValueAndEmptyData) {
    DWORD value = 5;
    // A null name and an empty name mean the same default value: it is set through one here and
    // read through the other below.
    ASSERT_EQ(RegSetValueExW(key_, nullptr, 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key_, u"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(dword_of(u""), 5u);
    // 99 cannot be mistaken for a result, so the 0 below must have been written by the query.
    DWORD size = 99, type = 0;
    EXPECT_EQ(RegQueryValueExW(key_, u"Empty", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
}

}  // namespace
