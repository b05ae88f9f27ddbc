/*
 * Sends a one-line message to standard error, converting it from UTF-16 on the way. ReportProblem
 * builds the whole line in a fixed buffer and hands it over in one write, cutting a long text
 * short; a failed write goes unnoticed. The converter adds no terminating zero, so its caller goes
 * by the count returned.
 */
#include "store/problem_report.h"

int Utf16ToUtf8(LPCWSTR text, int length, char* out, int size) {
    int written = 0;
    for (int i = 0; i < length; ++i) {
        DWORD c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        char bytes[4];
        int count;
        if (c < 0x80) {
            bytes[0] = (char)c;
            count = 1;
        } else if (c < 0x800) {
            bytes[0] = (char)(0xC0 | (c >> 6));
            bytes[1] = (char)(0x80 | (c & 0x3F));
            count = 2;
        } else if (c < 0x10000) {
            bytes[0] = (char)(0xE0 | (c >> 12));
            bytes[1] = (char)(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = (char)(0x80 | (c & 0x3F));
            count = 3;
        } else {
            bytes[0] = (char)(0xF0 | (c >> 18));
            bytes[1] = (char)(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = (char)(0x80 | ((c >> 6) & 0x3F));
            bytes[3] = (char)(0x80 | (c & 0x3F));
            count = 4;
        }
        // Tested for the whole character, so a cut never splits one.
        if (written + count > size) break;
        for (int b = 0; b < count; ++b) out[written++] = bytes[b];
    }
    return written;
}

void ReportProblem(LPCWSTR text) {
    enum { LineSize = 1200 };
    char line[LineSize];
    static const char Prefix[] = "quintroce: ";
    int length = 0;
    for (const char* p = Prefix; *p; ++p) line[length++] = *p;
    // The 1 is the line break's byte: after the 11 of the prefix, 1188 remain.
    length += Utf16ToUtf8(text, lstrlenW(text), line + length, LineSize - length - 1);
    line[length++] = '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, (DWORD)length, &written, NULL);
}
