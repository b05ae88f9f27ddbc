// The channel's descriptors are the kernel's one owner of a descriptor,
// under the channel's name for it.
#pragma once

#include "kernel/unique_fd.h"

namespace win::ipc {

using win::UniqueFd;

}  // namespace win::ipc
