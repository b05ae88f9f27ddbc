// GlobalAlloc and its kin: blocks of memory that the clipboard can own. A
// GMEM_FIXED block's handle is its address, as on Windows; a moveable
// block's handle is a token of its own that only GlobalLock turns into the
// address, so a program that uses the handle as memory fails loudly.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include <windows.h>

#include "kernel/handles.h"

namespace {

struct Block {
    std::unique_ptr<unsigned char[]> data;
    SIZE_T size = 0;
    int locks = 0;
};

std::mutex g_lock;
std::map<HGLOBAL, Block>& blocks() {
    static std::map<HGLOBAL, Block> all;
    return all;
}
// Moveable handles: odd numbers, which no allocation's address is.
uintptr_t g_next_token = 0x10001;

Block* find(HGLOBAL memory) {
    auto found = blocks().find(memory);
    return found == blocks().end() ? nullptr : &found->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (flags & ~(UINT)(GMEM_MOVEABLE | GMEM_ZEROINIT)) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Block block;
    // Zero bytes still make a block with an address of its own.
    block.data.reset(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
    if (!block.data) {
        win::set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT) std::memset(block.data.get(), 0, bytes ? bytes : 1);
    block.size = bytes;
    std::lock_guard guard(g_lock);
    HGLOBAL handle = (flags & GMEM_MOVEABLE) ? reinterpret_cast<HGLOBAL>(g_next_token += 2)
                                             : static_cast<HGLOBAL>(block.data.get());
    blocks().emplace(handle, std::move(block));
    return handle;
}

LPVOID GlobalLock(HGLOBAL memory) {
    std::lock_guard guard(g_lock);
    Block* block = find(memory);
    if (!block) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++block->locks;
    return block->data.get();
}

BOOL GlobalUnlock(HGLOBAL memory) {
    std::lock_guard guard(g_lock);
    Block* block = find(memory);
    if (!block) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block->locks == 0) {
        win::set_last_error(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->locks;
    // As on Windows: FALSE with NO_ERROR once the last lock has gone.
    if (block->locks == 0) {
        win::set_last_error(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
    std::lock_guard guard(g_lock);
    Block* block = find(memory);
    if (!block) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    std::lock_guard guard(g_lock);
    if (!blocks().erase(memory)) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return memory;
    }
    return nullptr;
}
