// What a program tells assistive technology (a screen reader) about its
// windows, as the layer's mirror of the window tree shows them: in a
// browser page, one element for each shown window over the canvas. Win32's
// shape: WM_GETOBJECT with an object identifier of the layer's own,
// answered by the window procedure, and NotifyWinEvent (winuser.h) for what
// changed unseen and for what to announce.
#pragma once

#include <windows.h>

// WM_GETOBJECT with lParam OBJID_WINLAYER_DESCRIPTION and wParam a
// WINDESCRIPTIONW*: the window fills in what it is (a name, a role or
// both; the result is not read, so a dialog procedure need not set
// DWLP_MSGRESULT). A child that fills in nothing is described by its
// parent, which gets the same message for it (`hwnd` names the child), as
// the parent of an owner-drawn control draws it. Left undescribed, a window
// is named by its text and takes its role from its class and style.
#define OBJID_WINLAYER_DESCRIPTION ((LONG)0xFFFFFE00)
// The same with OBJID_WINLAYER_ANNOUNCEMENT, asked of a window at once when
// it calls NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, hwnd,
// OBJID_CLIENT, CHILDID_SELF): `name` is what to say now, politely (after
// what is being said). Only `name` counts.
#define OBJID_WINLAYER_ANNOUNCEMENT ((LONG)0xFFFFFE01)

// Roles: what the window is to a person.
#define WDR_DEFAULT 0   // from the class and style: push buttons, check boxes, texts, dialogs
#define WDR_BUTTON 1    // does something when pressed
#define WDR_CHECKBOX 2  // on or off (WDS_CHECKED), toggled when pressed
#define WDR_TEXT 3      // only to read
#define WDR_NONE 4      // nothing to tell: a picture, a decoration; its children still count
// States.
#define WDS_CHECKED 0x0001

#define WINDESCRIPTION_NAME 256
typedef struct tagWINDESCRIPTIONW {
    HWND hwnd;                        // the window described
    UINT role;                        // WDR_*
    UINT state;                       // WDS_*
    WCHAR name[WINDESCRIPTION_NAME];  // empty: the window's text, without '&' marks
} WINDESCRIPTIONW;

// The description the mirror shows for `hwnd`: its own answer, else its
// parent's, else the defaults, with the role made concrete (never
// WDR_DEFAULT). FALSE for a window that does not exist.
BOOL WinLayerDescribeWindow(HWND hwnd, WINDESCRIPTIONW* description);
// A number that changes whenever something the mirror shows may have:
// a window made, destroyed, moved, shown or hidden, its text or enabled
// state, or a NotifyWinEvent. For a mirror that works only when it did.
DWORD WinLayerAccessibleChanges(void);
