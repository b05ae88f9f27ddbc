// The instance channel's named mutexes in a page (ipc.h; the desktop's are
// mutex.cpp). Mutexes within the page. A name is taken while a handle to it is
// open in this page; no other page can see it, since one page is one program.
// Ownership is counted for ReleaseMutex as on the desktop (the page has one
// thread).
#include <map>
#include <memory>
#include <string>

#include <windows.h>

#include "kernel/files.h"
#include "kernel/handles.h"
#include "kernel/text.h"

namespace win::web {
namespace {

struct Ownership {
    unsigned count = 0;
};

struct MutexObject {
    std::shared_ptr<Ownership> ownership;  // shared by the handles to one name
};

struct Mutexes {
    HandleTable<MutexObject> table{HandleKind::Mutex};
    std::map<std::u16string, std::weak_ptr<Ownership>> named;
};

Mutexes& mutexes() {
    static Mutexes instance;
    return instance;
}

}  // namespace
}  // namespace win::web

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    namespace web = win::web;
    web::Mutexes& all = web::mutexes();
    auto object = std::make_unique<web::MutexObject>();
    bool existed = false;
    std::u16string_view name_text = win::text::view(name);
    if (name_text.empty()) {
        object->ownership = std::make_shared<web::Ownership>();
    } else {
        std::weak_ptr<web::Ownership>& slot = all.named[std::u16string(name_text)];
        object->ownership = slot.lock();
        existed = object->ownership != nullptr;
        if (!existed) {
            object->ownership = std::make_shared<web::Ownership>();
            slot = object->ownership;
        }
    }
    // As on Win32, only the creator of a new mutex can own it from the start.
    if (initialOwner && !existed) object->ownership->count = 1;
    HANDLE handle = win::make_handle<HANDLE>(all.table.add(std::move(object)));
    win::set_last_error(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) {
    win::web::Mutexes& all = win::web::mutexes();
    win::web::MutexObject* object = all.table.get(mutex);
    if (!object) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->ownership->count == 0) {
        win::set_last_error(ERROR_NOT_OWNER);
        return FALSE;
    }
    --object->ownership->count;
    return TRUE;
}

// CloseHandle closes the layer's mutexes and files.
BOOL CloseHandle(HANDLE handle) {
    if (win::files::is_file_handle(handle)) return win::files::close_file(handle);
    win::web::Mutexes& all = win::web::mutexes();
    if (!all.table.remove(win::handle_value(handle))) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::erase_if(all.named, [](const auto& entry) { return entry.second.expired(); });
    return TRUE;
}
