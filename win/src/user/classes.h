// The registered window classes.
#pragma once

#include "user/window.h"

namespace win::user {

// A class by name or atom, looking first at the module's own classes and
// then at the system classes (a null module finds only system classes).
const WindowClass* find_class(LPCWSTR name, HINSTANCE instance);
const WindowClass* class_of_proc(WNDPROC proc);
void note_superclass(const Window* w, WNDPROC base_proc);

}  // namespace win::user
