#pragma once
// The course benchmark's harness: clocks, child processes, statistics and the report's lines.
#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench {

// ---- clocks and figures -----------------------------------------------------

// CLOCK_MONOTONIC, shared by the parent and its children.
std::int64_t nowNs();
inline double ms(std::int64_t ns) { return double(ns) / 1e6; }

struct Spread {
    double median = 0, low = 0, high = 0;
    std::size_t count = 0;
};

Spread spreadOf(std::vector<double> v);
double percentile(std::vector<double> v, double p);

struct CpuSample {
    std::int64_t cpuNs = 0;
    std::int64_t switches = 0;  // voluntary and involuntary context switches
};

CpuSample selfCpu();
// Another process's CPU, summed over its threads.
CpuSample processCpu(pid_t pid);
// A field of /proc/self/status in kB (say "VmHWM").
long statusKb(const char* field);

// ---- the child's side ---------------------------------------------------------

// Results go to stdout as "@ key value" lines; Qt and mpv talk on stderr.
void report(const std::string& key, const std::string& value);
void report(const std::string& key, double value);
[[noreturn]] void fail(const std::string& why);
// When the parent spawned this process (QUIROVAL_BENCH_T0), on nowNs()'s clock.
std::int64_t spawnedAt();

// ---- the parent's side: processes ---------------------------------------------

// Lines read from a pipe or socket, each with the time its bytes arrived.
struct LineReader {
    int fd = -1;
    std::string pending;
    bool eof = false;

    // The next line; false at the end or when nothing came within the time.
    bool next(std::string& line, std::int64_t& arrived, int timeoutMs);
};

struct Proc {
    pid_t pid = -1;
    LineReader out;  // the child's stdout, when piped
    rusage usage{};
    int status = 0;
};

// Starts `args` with stderr to `errFd` and stdout to a pipe (errFd -1: both
// to the pipe; `outFd` given: stdout there, no pipe). `keepFd`, if given, is
// the child's fd 3. `t0`, if given, is stamped just before the spawn and
// passed on in QUIROVAL_BENCH_T0.
bool spawn(Proc& p, const std::vector<std::string>& args, int errFd, std::int64_t* t0 = nullptr, int outFd = -1,
           int keepFd = -1);
// Waits for the child's end (after `signal`, if given), with its usage.
void reap(Proc& p, int signal = 0);

// A child's "@" lines, by key.
using Results = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> list(const Results& r, const std::string& key);
std::vector<double> numbers(const Results& r, const std::string& key);
double number(const Results& r, const std::string& key);
std::string text(const Results& r, const std::string& key);

struct Bench {
    std::string self;
    std::string bareWindow;
    std::string course;
    int runs = 7;
    std::string only;  // one part of the figures: start, clicks or walk
    int logFd = -1;
    bool ok = true;

    // Runs a child of this program to its end; its "@" lines.
    Results child(const std::vector<std::string>& args, long* maxRssKb = nullptr) const;
    // The bare Qt window, a program of its own (see bare_window.cpp).
    Results bare(bool idle, long* maxRssKb = nullptr) const;
    Results run(const std::vector<std::string>& args, long* maxRssKb, int timeoutMs = 180000) const;
};

// ---- the report ---------------------------------------------------------------

std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints the child's error, if any.
bool failed(const Results& r, const char* what);
// A figure's line: its median, spread and count.
void line(const char* label, const Spread& s, const char* unit, const std::string& note = {});
void value(const char* label, double v, const char* unit, const std::string& note = {});
// A figure's goal, under its lines.
void goal(const std::string& text);
std::string ratio(const char* what, double a, double b);
std::string cpuModel();

}  // namespace bench
