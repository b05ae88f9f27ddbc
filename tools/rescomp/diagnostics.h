// Compile errors carry the place in a source file that caused them, so that
// the build prints "file:line: error: ..." and stops.
#pragma once

#include <stdexcept>
#include <string>

namespace rescomp {

struct SourceLocation {
    std::string file;
    int line = 0;
};

class CompileError : public std::runtime_error {
public:
    CompileError(SourceLocation where, const std::string& message)
        : std::runtime_error(message), where_(std::move(where)) {}

    const SourceLocation& where() const { return where_; }

private:
    SourceLocation where_;
};

}  // namespace rescomp
