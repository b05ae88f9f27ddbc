// docs/automation.md lists the script commands and key names the program
// reads: the same as the layer's command and key tables plus the commands
// the program registers, each command in the form its usage message gives.
#include <gtest/gtest.h>

#include <windows.h>
#include <winlayer.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automation/commands.h"
#include "automation/extensions.h"
#include "user/key_names.h"

namespace {

// The rows of the table in the section "## Scripts", as their cells.
std::vector<std::vector<std::string>> script_table_rows() {
    std::filesystem::path docs = std::filesystem::path(__FILE__).parent_path() / "../../docs/automation.md";
    std::ifstream file(docs);
    EXPECT_TRUE(file) << docs;
    std::vector<std::vector<std::string>> rows;
    bool in_section = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("## ", 0) == 0) in_section = line == "## Scripts";
        if (!in_section || line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        std::stringstream cells_text(line.substr(1));
        for (std::string cell; std::getline(cells_text, cell, '|');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// The texts in backquotes of one cell.
std::vector<std::string> quoted(const std::string& cell) {
    std::vector<std::string> out;
    for (size_t start = cell.find('`'); start != std::string::npos; start = cell.find('`', start)) {
        size_t end = cell.find('`', start + 1);
        if (end == std::string::npos) break;
        out.push_back(cell.substr(start + 1, end - start - 1));
        start = end + 1;
    }
    return out;
}

TEST(CommandTable, TheDocumentedCommandsAreTheTablesAndTheProgramsOwn) {
    RegisterScriptExtensions();
    std::set<std::string> documented;
    for (const auto& row : script_table_rows())
        for (const std::string& usage : quoted(row.at(0))) documented.insert(usage);
    ASSERT_FALSE(documented.empty());

    for (const win::automation::CommandSpec& spec : win::automation::commands())
        EXPECT_TRUE(documented.count(spec.usage)) << "not documented as `" << spec.usage << "`";
    for (const std::string& usage : documented) {
        std::string name = usage.substr(0, usage.find(' '));
        const win::automation::CommandSpec* spec = win::automation::find_command(name);
        if (spec) {
            EXPECT_EQ(usage, spec->usage) << "the table's usage of " << name;
        } else {
            EXPECT_NE(win::automation::find_extension(name), nullptr) << "`" << usage << "` is no command";
        }
    }
}

TEST(CommandTable, TheDocumentedKeyNamesAreTheTables) {
    std::vector<std::string> documented;
    for (const auto& row : script_table_rows())
        if (quoted(row.at(0)) == std::vector<std::string>{"key NAME"}) documented = quoted(row.at(1));
    std::vector<std::string> table;
    for (const win::keys::KeyName& key : win::keys::names()) table.push_back(key.name);
    EXPECT_EQ(documented, table);
}

}  // namespace
