// What /proc tells about a process: its CPU time, context switches, memory
// and mapped libraries, and a few statistics over repeated measurements.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace benchkit {

// User and system CPU of the whole process (all its threads, live or ended).
double cpu_ms(pid_t pid);
// The same from a stat file, such as one thread's /proc/PID/task/TID/stat.
double stat_cpu_ms(const std::string& stat_path);
// Time on a CPU of its live threads, to the nanosecond (/proc/.../schedstat):
// finer than cpu_ms(), which counts in clock ticks.
double run_ms(pid_t pid);
// Voluntary and involuntary context switches, summed over its live threads.
uint64_t context_switches(pid_t pid);
// A line of /proc/PID/status ("VmHWM", "VmRSS") in KiB.
long status_kib(pid_t pid, const std::string& field);
// Shared libraries (distinct files ending in .so or .so.N) it has mapped.
int libraries_mapped(pid_t pid);

double median(std::vector<double> values);

// CLOCK_MONOTONIC in milliseconds.
double monotonic_ms();

// One row of the benchmarks' table: `metric | value | target`.
void row(const std::string& metric, const std::string& value, const std::string& target);
std::string format(const char* pattern, double value);

}  // namespace benchkit
