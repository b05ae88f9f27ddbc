// Graphics: device contexts, drawing objects, text and rectangles.
#pragma once

#include "windef.h"

// Declares the drawing side of the interface: structs that describe fonts, pens, brushes and
// bitmaps, the constants that go into them, and the calls that draw. A drawing object is created
// from such a description and selected into a device context, whose colours, modes and clipping
// then govern the drawing calls made on it. The different kinds of object pass through shared
// calls as HGDIOBJ, and GetObjectType tells them apart. The icon and bitmap structs instead mirror
// bytes stored in resources, so their field order, widths and packing must not change.
#define LF_FACESIZE 32

typedef struct tagLOGFONTW {
    // By the Win32 convention a negative height asks for that character height, a positive one for
    // a cell height that includes internal leading, and zero for a default.
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The size includes the terminating null, so a face name has at most 31 UTF-16 units.
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *LPLOGFONTW;

typedef struct tagLOGPEN {
    UINT lopnStyle;
    // A POINT for historical reasons of the Win32 interface: the width is in x, and y is ignored
    // there.
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
} LOGBRUSH;

typedef struct tagTEXTMETRICW {
    // Height is ascent plus descent and already contains the internal leading; external leading is
    // extra. With ascent 13, descent 3 and external leading 1, the height is 16 and lines are set
    // 17 apart.
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, *LPTEXTMETRICW;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // The distance in bytes from one row to the next, padding included. Step through rows with
    // this and not with the width: 5 pixels of 24 bits are 15 bytes, which Win32 pads to 16.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP;

// Device-independent bitmaps, as stored in icon and bitmap resources.
#pragma pack(push, 2)
typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // Positive means the rows are stored bottom-up. In an icon image the height covers the colour
    // rows and the mask rows together, so a 32 by 32 icon has 64 here.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero stands for the full table of the bit depth, for example 16 entries at 4 bits, so it
    // must be resolved before the pixel data is located.
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;
#pragma pack(pop)

typedef struct tagRGBQUAD {
    // Blue comes first, while a COLORREF has red in its lowest byte; converting between the two
    // means swapping, not copying.
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

#define BI_RGB 0

// Icon group directory of an RT_GROUP_ICON resource.
#pragma pack(push, 2)
typedef struct {
    // One byte cannot hold 256, so the icon format stores that size as 0, here and in the height.
    BYTE bWidth;
    BYTE bHeight;
    BYTE bColorCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    // Identifies the separate resource that holds the image. The packing keeps an entry at 14
    // bytes; natural alignment would pad it to 16 and every entry after the first would be read
    // from the wrong place.
    WORD nId;
} GRPICONDIRENTRY;
typedef struct {
    WORD idReserved;
    WORD idType;
    WORD idCount;
} GRPICONDIR;
#pragma pack(pop)

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Polygon fill modes.
#define ALTERNATE 1
#define WINDING 2

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Text alignment.
#define TA_LEFT 0
#define TA_TOP 0
#define TA_RIGHT 2
// Contains the bit of TA_RIGHT, as TA_BASELINE contains that of TA_BOTTOM. Mask out the whole
// horizontal or vertical part and compare it, since testing single bits takes centred text for
// right-aligned.
#define TA_CENTER 6
#define TA_BOTTOM 8
#define TA_BASELINE 24

// Font attributes.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// The family occupies the high four bits and the pitch the low two of lfPitchAndFamily:
// FIXED_PITCH with FF_MODERN gives 0x31.
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

// Raster operations for BitBlt.
#define SRCCOPY 0x00CC0020
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define PATCOPY 0x00F00021
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Lies outside the 24 bits of an RGB colour, so it cannot be confused with white, 0x00FFFFFF.
#define CLR_INVALID 0xFFFFFFFF

// Object types for GetObjectType.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

// Region results.
#define ERROR 0
// An empty region is a valid result and distinct from failure, so a nonzero return does not mean
// that there is something to draw.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

HGDIOBJ GetStockObject(int index);
// By the Win32 contract this returns the object it replaces. Keep it and select it back before
// deleting your own, because an object must not be deleted while a context still uses it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HPEN CreatePen(int style, int width, COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* font);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);

int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT rect);

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// The ellipse within left..right-1 and top..bottom-1, rimmed with the pen
// (drawn solid whatever its style) and filled with the brush.
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
BOOL LineTo(HDC hdc, int x, int y);
// Lines through `count` points with the pen, each as LineTo draws it; the
// last point itself is not drawn. Polyline neither uses nor moves the
// current position; PolylineTo starts at it and leaves it on the last point.
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);
// The closed outline through `count` points with the pen, its inside filled
// with the brush as the fill mode decides (ALTERNATE or WINDING).
BOOL Polygon(HDC hdc, const POINT* points, int count);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx);
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics);
