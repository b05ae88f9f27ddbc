// rescomp: compiles a resource script into a C++ source holding the
// program's resource table.
//
//   rescomp <input.rc> <output.cpp> [-I <dir>]...
//
// Files named in the script are looked up in the -I directories in order.
// Errors are printed as "file:line: error: message" and exit with status 1;
// the output is then left untouched.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler.h"
#include "cpp_emitter.h"
#include "diagnostics.h"
#include "rc_parser.h"

namespace {

struct Options {
    std::string input;
    std::string output;
    std::vector<std::filesystem::path> include_dirs;
};

bool parse_options(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-I" && i + 1 < argc) {
            options.include_dirs.emplace_back(argv[++i]);
        } else if (arg.starts_with("-I") && arg.size() > 2) {
            options.include_dirs.emplace_back(arg.substr(2));
        } else if (arg.starts_with("-")) {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return false;
    options.input = positional[0];
    options.output = positional[1];
    return true;
}

int compile(const Options& options) {
    std::ifstream in(options.input, std::ios::binary);
    if (!in) {
        std::cerr << options.input << ": error: cannot open the resource script\n";
        return 1;
    }
    std::ostringstream script;
    script << in.rdbuf();

    std::ostringstream generated;
    try {
        auto statements = rescomp::parse_script(script.str(), options.input);
        auto resources = rescomp::ResourceCompiler(options.include_dirs).compile(statements);
        rescomp::emit_resource_table(generated, resources, std::filesystem::path(options.input).filename().string());
    } catch (const rescomp::CompileError& error) {
        std::cerr << error.where().file << ":" << error.where().line << ": error: " << error.what() << "\n";
        return 1;
    }

    // Written only once complete, so a failed run never leaves a half file.
    std::filesystem::path output(options.output);
    std::filesystem::path partial = output;
    partial += ".tmp";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << generated.str();
        if (!out.flush()) {
            std::cerr << options.output << ": error: cannot write the output\n";
            return 1;
        }
    }
    std::error_code failed;
    std::filesystem::rename(partial, output, failed);
    if (failed) {
        std::cerr << options.output << ": error: " << failed.message() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::cerr << "usage: rescomp <input.rc> <output.cpp> [-I <dir>]...\n";
        return 1;
    }
    return compile(options);
}
