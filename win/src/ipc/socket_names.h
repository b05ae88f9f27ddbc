// Each process with top-level windows listens at windows-PID.sock in the
// runtime directory.
#pragma once

#include <sys/types.h>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace win::ipc {

inline std::string socket_name(pid_t pid) { return "windows-" + std::to_string(pid) + ".sock"; }

// The process of a socket's file name; nothing for any other name.
inline std::optional<pid_t> socket_pid(std::string_view name) {
    constexpr std::string_view prefix = "windows-", suffix = ".sock";
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return std::nullopt;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    pid_t pid = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    if (socket_name(pid) != name) return std::nullopt;  // no signs or leading zeros
    return pid;
}

}  // namespace win::ipc
