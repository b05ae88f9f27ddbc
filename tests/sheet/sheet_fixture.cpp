/*
 * Supplies the labels and number texts that the tests expect, and records the text and show
 * messages that reach chosen controls. A WriteLog swaps RecordingProc in as the window procedure
 * of its controls; that notes a message, then hands it to the control's own procedure, which the
 * destructor puts back. The list of writes is shared by all logs and emptied whenever one is made
 * or destroyed, so logs must not overlap.
 */
#include "sheet/sheet_fixture.h"

#include <map>

namespace sheet {
namespace {

struct Recorded {
    WNDPROC base;
    int id;
};

std::map<HWND, Recorded> g_recorded;
std::vector<Write> g_writes;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const Recorded& r = g_recorded.at(hwnd);
    if (message == WM_SETTEXT) g_writes.push_back({r.id, reinterpret_cast<LPCWSTR>(lParam)});
    // wParam is zero when a window is being hidden, so hides leave no entry.
    if (message == WM_SHOWWINDOW && wParam) g_writes.push_back({r.id, u"<shown>"});
    return CallWindowProcW(r.base, hwnd, message, wParam, lParam);
}

}  // namespace

std::u16string Label(int id) {
    switch (id) {
        case 1006: return u"Ones";
        case 1007: return u"Twos";
        case 1008: return u"Threes";
        case 1009: return u"Fours";
        case 1010: return u"Fives";
        case 1011: return u"Sixes";
        case 1012: return u"Bonus";
        case 1013: return u"One Pair";
        case 1014: return u"Two Pair";
        case 1015: return u"Three Of A Kind";
        case 1016: return u"Four Of A Kind";
        case 1017: return u"Small Straight";
        case 1018: return u"Large Straight";
        case 1019: return u"Full House";
        case 1020: return u"Chance";
        case 1021: return u"Quintro";
        case 1022: return u"SubTotal";
        case 1023: return u"Score";
    }
    ADD_FAILURE() << "no row " << id;
    return u"";
}

void PrintTo(const Write& write, std::ostream* out) {
    *out << write.id << " ";
    ::testing::internal::UniversalPrint(write.text, out);
}

std::u16string SheetTest::Number(int value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Each identifier may be given only once: a second pass would save RecordingProc as its own base,
// and it would call itself without end.
WriteLog::WriteLog(HWND dialog, std::vector<int> ids) : dialog_(dialog), ids_(std::move(ids)) {
    g_writes.clear();
    for (int id : ids_) {
        HWND control = GetDlgItem(dialog_, id);
        WNDPROC base = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
        // Stored before the swap, because RecordingProc looks its window up with at(), which
        // throws when there is no entry.
        g_recorded[control] = {base, id};
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc));
    }
}

WriteLog::~WriteLog() {
    for (int id : ids_) {
        HWND control = GetDlgItem(dialog_, id);
        auto found = g_recorded.find(control);
        if (found == g_recorded.end()) continue;
        // A control that has been destroyed has no procedure to restore, but its entry is still
        // erased below.
        if (IsWindow(control)) SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.base));
        g_recorded.erase(found);
    }
    g_writes.clear();
}

const std::vector<Write>& WriteLog::writes() const { return g_writes; }

void WriteLog::clear() { g_writes.clear(); }

}  // namespace sheet
