// The entry point of desktop Windows, and CE's Random() over the window
// layer's generator (win/src/kernel/random.cpp, compiled in as it is) with
// the layer's calls on its state.
#include "windows/platform.h"

#include <shellapi.h>

#include <array>
#include <cerrno>
#include <cwchar>
#include <optional>

#include <winlayer.h>

#include "kernel/random.h"

DWORD Random(void) { return win::random::next(); }

BOOL WinLayerGetRandomState(RANDOMSTATE* state) {
    if (!state) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::array<uint32_t, 4> words = win::random::state();
    for (int i = 0; i < RANDOM_STATE_WORDS; ++i) state->words[i] = words[i];
    return TRUE;
}

BOOL WinLayerSetRandomState(const RANDOMSTATE* state) {
    std::array<uint32_t, 4> words{};
    if (state)
        for (int i = 0; i < RANDOM_STATE_WORDS; ++i) words[i] = state->words[i];
    if (!state || !win::random::restore(words)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL WinLayerIsAutomatedRun(void) { return FALSE; }

// The options that desktop Windows takes: --seed N, a whole number, as the
// layer's own hosts read it, and the game's --daily or --daily=DATE, which
// the game reads from its command line. Anything else is refused.
static bool ReadOptions(std::optional<uint64_t>* seed) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return false;
    bool ok = true;
    for (int i = 1; ok && i < count; ++i) {
        if (std::wcscmp(arguments[i], L"--daily") == 0 || std::wcsncmp(arguments[i], L"--daily=", 8) == 0) continue;
        if (std::wcscmp(arguments[i], L"--seed") != 0 || i + 1 >= count) {
            ok = false;
            break;
        }
        const wchar_t* digits = arguments[++i];
        wchar_t* end = NULL;
        errno = 0;
        unsigned long long value = std::wcstoull(digits, &end, 10);
        ok = digits[0] >= L'0' && digits[0] <= L'9' && end && *end == 0 && errno == 0;
        if (ok) *seed = value;
    }
    LocalFree(arguments);
    return ok;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
    std::optional<uint64_t> seed;
    if (!ReadOptions(&seed)) {
        MessageBoxW(NULL, L"usage: quintroce.exe [--seed N] [--daily[=YYYY-MM-DD]]", L"QuintroCE!", MB_OK | MB_ICONERROR);
        return 2;
    }
    win::random::seed(seed);
    return GameWinMain(instance, previous, commandLine, showCommand);
}
