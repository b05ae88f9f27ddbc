// The automation script's parser: any text either parses into lines on a
// timeline that only moves forward, ending with the end line, or names the
// one line that does not parse.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "automation/script.h"

using namespace win::automation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::variant<Script, ParseError> result = parse_script(text);
    if (const auto* error = std::get_if<ParseError>(&result)) {
        if (error->line < 1 || error->message.empty()) __builtin_trap();
        return 0;
    }
    const Script& script = std::get<Script>(result);
    if (script.empty() || script.back().command != Command::End) __builtin_trap();
    for (size_t i = 1; i < script.size(); ++i)
        if (script[i].number <= script[i - 1].number || script[i].time_ms < script[i - 1].time_ms) __builtin_trap();
    return 0;
}
