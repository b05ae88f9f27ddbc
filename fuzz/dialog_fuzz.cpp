// Dialog templates: read within their bytes, both given with their size and
// found as a resource of the program (the way the game hands its templates
// to CreateDialogIndirectParamW), with the same result either way.
#include <windows.h>

#include "fuzz_resources.h"
#include "user/dialog_template.h"

using win::user::DialogTemplate;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DialogTemplate sized;
    bool read = win::user::parse_dialog_template(data, size, sized);

    fuzz::set_resources({{RT_DIALOG, MAKEINTRESOURCEW(130), data, static_cast<DWORD>(size)}});
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(130), RT_DIALOG);
    auto tmpl = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(instance, resource)));
    DialogTemplate found;
    bool read_as_resource = tmpl && win::user::parse_dialog_template(tmpl, found);
    fuzz::set_resources({});

    if (size > 0 && read_as_resource != read) __builtin_trap();
    if (read && (sized.items.size() != found.items.size() || sized.title != found.title)) __builtin_trap();
    return 0;
}
