// What /proc tells about a process: its CPU time, context switches, memory
// and mapped libraries, and a few statistics over repeated measurements.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace benchkit {

// Time on a CPU of its live threads, to the nanosecond (/proc/.../schedstat),
// where the process's stat counts in clock ticks.
double run_ms(pid_t pid);
// Voluntary and involuntary context switches, summed over its live threads.
uint64_t context_switches(pid_t pid);
// A line of /proc/PID/status ("VmHWM", "VmRSS") in KiB.
long status_kib(pid_t pid, const std::string& field);
// Shared libraries (distinct files ending in .so or .so.N) it has mapped.
int libraries_mapped(pid_t pid);

double median(std::vector<double> values);

// The machine a figure was taken on: the processor's model name, family
// and model, the processors online and the load average of the last minute,
// as in "AMD EPYC (family 26, model 2), 15 processors, load 3.2".
std::string machine_and_load();

// CLOCK_MONOTONIC in milliseconds.
double monotonic_ms();

// One row of the benchmarks' table: `metric | value | target`.
void row(const std::string& metric, const std::string& value, const std::string& target);
std::string format(const char* pattern, double value);

}  // namespace benchkit
