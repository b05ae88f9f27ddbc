// quintroce-driver: plays the Windows build from outside, as a user would,
// and reports what the windows show. It reads commands, one a line, from
// the file named on its command line:
//
//   start ARGS...        starts the game (the program beside the driver) and
//                        waits until its main window "QuintroCE!" shows
//   second ARGS...       starts the game again while it runs; prints
//                        {"second": EXIT STATUS, "raised": BOOL}, whether the
//                        running game's window came to the front
//   tap ID               clicks the centre of control ID of the topmost
//                        window of the game; the click goes to whatever
//                        window lies at that point
//   key NAME             presses a key (F1, Escape, Return, space, Left,
//                        Right, Up, Down, or one letter or digit) in the
//                        game's window with the keyboard focus
//   appear TITLE         waits until a window of the game titled TITLE shows
//   vanish TITLE         waits until the game has no window titled TITLE
//   update TITLE         has the window titled TITLE paint what waits to be
//                        painted, and waits until it has
//   read                 prints the main window's controls as JSON lines
//   text TITLE ID        prints control ID of the window titled TITLE
//   registry NAME        prints a value under HKCU\SOFTWARE\QuintroCE
//   setregistry NAME N   sets a DWORD value there
//   screenshot FILE      writes the game's topmost window as a 24-bit BMP
//   exit                 waits for the game to end; prints {"exit": STATUS}
//
// A click is sent to the window under the point and returns once the game
// has handled it, so what a read shows is the state after the click. A key
// is posted, as the keyboard's are, and is followed by an `appear`,
// `vanish` or `exit` that says when it has acted. Every wait gives up after
// 20 seconds. A failure prints "driver: line N: ..." and exits 1. With
// DRIVER_TRACE set, the window that each key goes to is told on standard
// error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 20000;
constexpr DWORD kPollMs = 10;
const wchar_t kMainTitle[] = L"QuintroCE!";
const wchar_t kStoreKey[] = L"SOFTWARE\\QuintroCE";

PROCESS_INFORMATION g_game{};
int g_line = 0;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "driver: line %d: %s\n", g_line, message.c_str());
    std::fflush(stdout);
    std::exit(1);
}

std::wstring wide(const std::string& text) {
    int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), (int)text.size(), NULL, 0);
    std::wstring out(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), (int)text.size(), out.data(), length);
    return out;
}

std::string utf8(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string out(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), out.data(), length, NULL, NULL);
    return out;
}

std::string json_string(const std::wstring& text) {
    std::string out = "\"";
    for (char c : utf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if ((unsigned char)c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", (unsigned char)c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Of another process's window, GetWindowTextW reads the text that the
// window keeps, without a message, so a busy game never holds it up.
std::wstring window_text(HWND window) {
    wchar_t text[512] = L"";
    int length = GetWindowTextW(window, text, 512);
    return std::wstring(text, length > 0 ? length : 0);
}

// The game's top-level windows, topmost first: the visible ones, or all.
std::vector<HWND> game_windows(bool visible_only = true) {
    struct Found {
        std::vector<HWND> windows;
        bool visible_only;
    } found{{}, visible_only};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            Found* found = reinterpret_cast<Found*>(data);
            if (process == g_game.dwProcessId && (!found->visible_only || IsWindowVisible(window)))
                found->windows.push_back(window);
            return TRUE;
        },
        (LPARAM)&found);
    return found.windows;
}

HWND titled(const std::wstring& title, bool visible_only = true) {
    for (HWND window : game_windows(visible_only))
        if (window_text(window) == title) return window;
    return NULL;
}

bool game_running() { return g_game.hProcess && WaitForSingleObject(g_game.hProcess, 0) == WAIT_TIMEOUT; }

template <typename Done>
void wait_until(Done done, const std::string& what) {
    for (DWORD waited = 0; !done(); waited += kPollMs) {
        if (waited >= kWaitMs) fail("timed out waiting for " + what);
        Sleep(kPollMs);
    }
}

HWND main_window() {
    HWND window = titled(kMainTitle);
    if (!window) fail("the game's main window is not there");
    return window;
}

// The game, or a second start of it: the program beside the driver.
PROCESS_INFORMATION launch(const std::string& arguments) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    std::wstring program(self);
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"quintroce.exe";
    std::wstring command = L"\"" + program + L"\" " + wide(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        fail("cannot start " + utf8(program));
    return process;
}

void start(const std::string& arguments) {
    g_game = launch(arguments);
    wait_until([] { return titled(kMainTitle) != NULL || !game_running(); }, "the main window");
    if (!game_running()) fail("the game ended at start");
}

// A window of the driver's own takes the front, so that the second start
// has something to bring the game forward from.
HWND front_window() {
    static HWND window = NULL;
    if (!window) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"QuintroCEDriver";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, wc.lpszClassName, L"driver", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, NULL,
                                 NULL, wc.hInstance, NULL);
    }
    return window;
}

void pump_own_messages() {
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

void second(const std::string& arguments) {
    HWND own = front_window();
    SetForegroundWindow(own);
    pump_own_messages();
    if (GetForegroundWindow() != own) fail("the driver's window did not come to the front");
    PROCESS_INFORMATION process = launch(arguments);
    if (WaitForSingleObject(process.hProcess, kWaitMs) != WAIT_OBJECT_0) fail("the second start did not end");
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    HWND game = main_window();
    bool raised = false;
    for (DWORD waited = 0; waited < kWaitMs && !raised; waited += kPollMs) {
        pump_own_messages();
        raised = GetForegroundWindow() == game;
        if (!raised) Sleep(kPollMs);
    }
    std::printf("{\"second\": %lu, \"raised\": %s}\n", status, raised ? "true" : "false");
}

HWND topmost_game_window() {
    std::vector<HWND> windows = game_windows();
    if (windows.empty()) fail("the game shows no window");
    return windows.front();
}

void tap(int id) {
    HWND control = GetDlgItem(topmost_game_window(), id);
    if (!control) fail("no control " + std::to_string(id) + " in the game's topmost window");
    RECT rect;
    GetWindowRect(control, &rect);
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    HWND target = WindowFromPoint(point);
    DWORD process = 0;
    GetWindowThreadProcessId(target, &process);
    if (!target || process != g_game.dwProcessId) fail("the point of control " + std::to_string(id) + " is covered");
    ScreenToClient(target, &point);
    LPARAM where = MAKELPARAM(point.x, point.y);
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(target, WM_LBUTTONDOWN, MK_LBUTTON, where, SMTO_NORMAL, kWaitMs, &ignored) ||
        !SendMessageTimeoutW(target, WM_LBUTTONUP, 0, where, SMTO_NORMAL, kWaitMs, &ignored))
        fail("the game did not take the click on " + std::to_string(id));
}

UINT virtual_key(const std::string& name) {
    struct Named {
        const char* name;
        UINT key;
    };
    static const Named keys[] = {{"F1", VK_F1},     {"Escape", VK_ESCAPE}, {"Return", VK_RETURN}, {"space", VK_SPACE},
                                 {"Left", VK_LEFT}, {"Right", VK_RIGHT},   {"Up", VK_UP},         {"Down", VK_DOWN}};
    for (const Named& key : keys)
        if (name == key.name) return key.key;
    if (name.size() == 1 && ((name[0] >= '0' && name[0] <= '9') || (name[0] >= 'A' && name[0] <= 'Z'))) return name[0];
    fail("unknown key " + name);
}

void key(const std::string& name) {
    UINT vk = virtual_key(name);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(g_game.dwThreadId, &info)) fail("cannot read the game's focus");
    HWND target = info.hwndFocus ? info.hwndFocus : info.hwndActive ? info.hwndActive : topmost_game_window();
    LPARAM scan = (LPARAM)MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) << 16;
    if (std::getenv("DRIVER_TRACE")) {
        wchar_t cls[64] = L"";
        GetClassNameW(target, cls, 64);
        std::fprintf(stderr, "key %s to %s \"%s\" focus %p active %p\n", name.c_str(), utf8(cls).c_str(),
                     utf8(window_text(target)).c_str(), (void*)info.hwndFocus, (void*)info.hwndActive);
    }
    PostMessageW(target, WM_KEYDOWN, vk, scan | 1);
    PostMessageW(target, WM_KEYUP, vk, scan | 1 | (1u << 30) | (1u << 31));
}

void read_main() {
    HWND window = main_window();
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        if (id < 1000 || id > 1023) continue;
        DWORD_PTR check = 0;
        SendMessageTimeoutW(child, BM_GETCHECK, 0, 0, SMTO_NORMAL, kWaitMs, &check);
        std::printf("{\"id\": %d, \"check\": %d, \"visible\": %s, \"text\": %s}\n", id, (int)check,
                    IsWindowVisible(child) ? "true" : "false", json_string(window_text(child)).c_str());
    }
}

void text(const std::string& title, int id) {
    HWND window = titled(wide(title));
    if (!window) fail("no window titled " + title);
    HWND control = GetDlgItem(window, id);
    if (!control) fail("no control " + std::to_string(id) + " in " + title);
    std::printf("{\"window\": %s, \"id\": %d, \"text\": %s}\n", json_string(wide(title)).c_str(), id,
                json_string(window_text(control)).c_str());
}

void registry(const std::string& name) {
    DWORD value = 0, size = sizeof value, type = 0;
    LONG status = RegGetValueW(HKEY_CURRENT_USER, kStoreKey, wide(name).c_str(), RRF_RT_REG_DWORD, &type, &value, &size);
    if (status == ERROR_SUCCESS)
        std::printf("{\"%s\": %lu}\n", name.c_str(), value);
    else
        std::printf("{\"%s\": null}\n", name.c_str());
}

void set_registry(const std::string& name, DWORD value) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kStoreKey, 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) != ERROR_SUCCESS ||
        RegSetValueExW(key, wide(name).c_str(), 0, REG_DWORD, (const BYTE*)&value, sizeof value) != ERROR_SUCCESS)
        fail("cannot set " + name);
    RegCloseKey(key);
}

void screenshot(const std::string& file) {
    HWND window = topmost_game_window();
    // What waits to be painted is painted first: UpdateWindow of another
    // thread's window sends its WM_PAINT and returns once it is handled.
    UpdateWindow(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int stride = (width * 3 + 3) / 4 * 4;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::vector<char> bits((size_t)stride * height);
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    GetDIBits(memory, bitmap, 0, height, bits.data(), (BITMAPINFO*)&header, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + (DWORD)bits.size();
    std::ofstream out(file, std::ios::binary);
    out.write((const char*)&fileHeader, sizeof fileHeader);
    out.write((const char*)&header, sizeof header);
    out.write(bits.data(), (std::streamsize)bits.size());
    if (!out) fail("cannot write " + file);
}

void wait_exit() {
    if (WaitForSingleObject(g_game.hProcess, kWaitMs) != WAIT_OBJECT_0) fail("the game did not end");
    DWORD status = 0;
    GetExitCodeProcess(g_game.hProcess, &status);
    std::printf("{\"exit\": %lu}\n", status);
}

std::string rest_of(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    size_t first = rest.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : rest.substr(first);
}

void run(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command.empty() || command[0] == '#') return;
    if (command == "start") return start(rest_of(words));
    if (!g_game.hProcess) fail("no game started");
    int id = 0;
    std::string name;
    if (command == "second") return second(rest_of(words));
    if (command == "tap" && words >> id) return tap(id);
    if (command == "key" && words >> name) return key(name);
    if (command == "appear") {
        std::wstring title = wide(rest_of(words));
        return wait_until([&] { return titled(title) != NULL; }, "window " + utf8(title));
    }
    if (command == "vanish") {
        std::wstring title = wide(rest_of(words));
        // Gone means destroyed, not only hidden: a modal dialog is hidden
        // first and destroyed once its loop has ended, and a key posted in
        // between would reach the dialog's loop, not the window below.
        return wait_until([&] { return titled(title, false) == NULL; }, "window " + utf8(title) + " to go");
    }
    if (command == "read") return read_main();
    if (command == "update") {
        std::string title = rest_of(words);
        HWND window = titled(wide(title));
        if (!window) fail("no window titled " + title);
        // Of another thread's window, UpdateWindow sends the WM_PAINT.
        if (!UpdateWindow(window)) fail("cannot update " + title);
        return;
    }
    if (command == "text") {
        std::string rest = rest_of(words);
        size_t space = rest.find_last_of(' ');
        if (space == std::string::npos) fail("usage: text TITLE ID");
        return text(rest.substr(0, space), std::atoi(rest.c_str() + space + 1));
    }
    if (command == "registry" && words >> name) return registry(name);
    DWORD value = 0;
    if (command == "setregistry" && words >> name >> value) return set_registry(name, value);
    if (command == "screenshot") return screenshot(rest_of(words));
    if (command == "exit") return wait_exit();
    fail("cannot read: " + line);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quintroce-driver COMMANDS-FILE\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "driver: cannot read %s\n", argv[1]);
        return 2;
    }
    std::string line;
    while (std::getline(in, line)) {
        ++g_line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A command that needs no running game (setregistry) may come first.
        if (line.rfind("setregistry ", 0) == 0 && !g_game.hProcess) {
            std::istringstream words(line.substr(12));
            std::string name;
            DWORD value = 0;
            if (!(words >> name >> value)) fail("usage: setregistry NAME N");
            set_registry(name, value);
            continue;
        }
        run(line);
        std::fflush(stdout);
    }
    return 0;
}
