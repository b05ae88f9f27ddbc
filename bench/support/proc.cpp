/*
 * Reads a process's figures from the text files under /proc and formats the benchmarks' output.
 * CPU time and context switches are kept per thread, so those two functions walk the process's
 * task directory and add up what each thread's file says; memory and libraries come from one file
 * for the whole process. Nothing is held between calls, and a thread that has ended no longer
 * counts, so a later sum can be smaller than an earlier one. A process that can't be read gives 0,
 * or -1 from status_kib.
 */
#include "support/proc.h"

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

namespace benchkit {
namespace {

std::string proc_path(pid_t pid, const std::string& rest) { return "/proc/" + std::to_string(pid) + "/" + rest; }

uint64_t switches_in(const std::string& status_path) {
    std::ifstream in(status_path);
    std::string line;
    uint64_t total = 0;
    while (std::getline(in, line)) {
        // Both names must match from the start of the line; a plain search for the first would
        // also hit inside the second.
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            total += std::stoull(line.substr(line.find(':') + 1));
    }
    return total;
}

}  // namespace

double run_ms(pid_t pid) {
    double total = 0;
    std::string tasks = proc_path(pid, "task");
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
            double ns = 0;
            // The first number in schedstat is the time on a CPU in nanoseconds. A thread that
            // ended after readdir listed it fails to read here and adds nothing.
            if (in >> ns) total += ns / 1e6;
        }
        closedir(dir);
    }
    return total;
}

uint64_t context_switches(pid_t pid) {
    uint64_t total = 0;
    std::string tasks = proc_path(pid, "task");
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') total += switches_in(tasks + "/" + entry->d_name + "/status");
        closedir(dir);
    }
    return total;
}

long status_kib(pid_t pid, const std::string& field) {
    std::ifstream in(proc_path(pid, "status"));
    std::string line;
    // The colon keeps a field from matching a longer name that begins with it. stol skips the
    // blanks before the number and stops at the unit.
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

int libraries_mapped(pid_t pid) {
    std::ifstream in(proc_path(pid, "maps"));
    std::string line;
    std::set<std::string> files;
    while (std::getline(in, line)) {
        size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string path = line.substr(slash);
        // A library is usually mapped in several segments, one line each, so the set counts its
        // path once.
        if (path.find(".so") != std::string::npos) files.insert(path);
    }
    return static_cast<int>(files.size());
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    // An even count takes the mean of the middle two: 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string machine_and_load() {
    // The first processor's model name, with its family and model numbers,
    // which tell apart generations that share a name ("AMD EPYC").
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line, name = "unknown processor", family, model;
    auto value = [&line] {
        std::string v = line.substr(line.find(':') + 1);
        v.erase(0, v.find_first_not_of(" \t"));
        return v;
    };
    // A blank line ends the first processor's block.
    while (std::getline(cpuinfo, line) && !line.empty()) {
        if (line.find(':') == std::string::npos) continue;
        // Tested before "model", which is a prefix of this key and would take its line.
        if (line.rfind("model name", 0) == 0) name = value();
        else if (line.rfind("cpu family", 0) == 0) family = value();
        else if (line.rfind("model", 0) == 0) model = value();
    }
    if (!family.empty() && !model.empty()) name += " (family " + family + ", model " + model + ")";
    double load = -1;
    std::ifstream("/proc/loadavg") >> load;
    char text[64];
    std::snprintf(text, sizeof text, ", %ld processors, load %.1f", sysconf(_SC_NPROCESSORS_ONLN), load);
    return name + text;
}

double monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void row(const std::string& metric, const std::string& value, const std::string& target) {
    std::printf("%s | %s | %s\n", metric.c_str(), value.c_str(), target.c_str());
    std::fflush(stdout);
}

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace benchkit
