// A benchmark's own per-user directories, so that it never touches the
// user's: a fresh directory for the store (XDG_CONFIG_HOME) with the runtime
// directory inside it (XDG_RUNTIME_DIR), both set in the environment, and
// removed with everything in them at the end.
#pragma once

#include <optional>
#include <string>

namespace benchkit {

class PrivateHome {
public:
    // Makes `parent`/quintroce-bench-XXXXXX (and `parent` if missing);
    // made() is false when that fails.
    explicit PrivateHome(const std::string& parent);
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    bool made() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    const std::string& runtime() const { return runtime_; }

private:
    std::string path_;
    std::string runtime_;
};

// The command line of a benchmark that takes only --quick: whether it was
// given, or nothing (after a usage line on standard error) for anything else.
std::optional<bool> quick_option(int argc, char** argv);

}  // namespace benchkit
