// The course benchmark's harness: clocks, child processes, statistics and the report's lines.
#include "bench/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

// Starts benchmark processes, gathers what they print and formats the figures. A child writes its
// results through report(). In the parent, Bench::run() spawns it, reads its pipe with
// LineReader::next(), files each value under its key and reaps it, and numbers(), text() and their
// like read the values back. Both sides share one clock: spawn() puts its nowNs() stamp in the
// child's environment, where spawnedAt() finds it. A started Proc must end in reap(), which
// collects its status and usage and closes the pipe.
extern char** environ;

namespace bench {

// ---- clocks and figures -----------------------------------------------------

std::int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

Spread spreadOf(std::vector<double> v)
{
    Spread s;
    // Empty input gives the all-zero Spread, and the indexing below needs at least one value.
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // An even count averages the middle pair: 1, 2, 4, 10 gives (2 + 4) / 2 = 3.
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.low = v.front();
    s.high = v.back();
    s.count = n;
    return s;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // `p` is a fraction, not a percentage. Adding 0.5 rounds to the nearest rank: with 10 values,
    // 0.95 gives 8.55 + 0.5 = 9.05, so index 9, the largest.
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

CpuSample selfCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Microseconds here, scaled to ns below to match processCpu().
    const auto us = [](const timeval& t) { return std::int64_t(t.tv_sec) * 1'000'000 + t.tv_usec; };
    return {(us(u.ru_utime) + us(u.ru_stime)) * 1000, u.ru_nvcsw + u.ru_nivcsw};
}

// schedstat counts in ns.
CpuSample processCpu(pid_t pid)
{
    CpuSample s;
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    // With `ec`, a process that is already gone yields an empty sample instead of an exception on
    // opening its directory.
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream sched(task.path() / "schedstat");
        std::int64_t run = 0;
        if (sched >> run)
            s.cpuNs += run;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                s.switches += std::atoll(line.substr(line.find(':') + 1).c_str());
        }
    }
    return s;
}

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon ends the name, so a field whose name merely begins with `field` does not match.
    const std::string key = std::string(field) + ':';
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::atol(line.substr(key.size()).c_str());
    }
    return 0;
}

// ---- the child's side ---------------------------------------------------------

void report(const std::string& key, const std::string& value)
{
    std::printf("@ %s %s\n", key.c_str(), value.c_str());
    // Stdout to a pipe is block-buffered; without the flush the parent would get lines late and
    // their arrival times would mean nothing.
    std::fflush(stdout);
}

void report(const std::string& key, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    report(key, std::string(text));
}

void fail(const std::string& why)
{
    report("error", why);
    std::fflush(stdout);
    // Skips destructors and exit handlers. The nonzero status also marks the run as failed in
    // Bench::run(), which keeps the message reported above.
    std::_Exit(2);
}

std::int64_t spawnedAt()
{
    const char* t0 = std::getenv("QUIROVAL_BENCH_T0");
    return t0 ? std::strtoll(t0, nullptr, 10) : 0;
}

// ---- the parent's side: processes ---------------------------------------------

bool spawn(Proc& p, const std::vector<std::string>& args, int errFd, std::int64_t* t0, int outFd, int keepFd)
{
    int pipeFds[2] = {-1, -1};
    // Close-on-exec keeps the pipe's own two descriptors out of the child; the copies made as 1
    // and 2 stay open there.
    if (outFd < 0 && pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const int out = outFd >= 0 ? outFd : pipeFds[1];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd >= 0 ? errFd : out, 2);
    // dup2 onto another number clears close-on-exec; a keepFd that is 3
    // already would keep it, so it goes through a spare number first.
    int spare = -1;
    if (keepFd == 3) {
        spare = fcntl(keepFd, F_DUPFD_CLOEXEC, 10);
        keepFd = spare;
    }
    // Comes after the copies to 1 and 2, since `out` or `errFd` may itself be number 3, which this
    // overwrites in the child.
    if (keepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    // Drops an inherited stamp, so the child sees just the new one.
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "QUIROVAL_BENCH_T0=", 18) != 0)
            env.emplace_back(*e);
    }
    // The slot is made before the clock is read, so copying the environment is not counted in the
    // start time.
    env.emplace_back();
    const std::int64_t start = nowNs();
    env.back() = "QUIROVAL_BENCH_T0=" + std::to_string(start);
    // Pointers are taken once `env` is final; a later change could move the strings.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    if (t0)
        *t0 = start;
    const int rc = posix_spawnp(&p.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spare >= 0)
        close(spare);
    // The parent must let go of the write end, or its reads would not reach end of file when the
    // child exits.
    if (pipeFds[1] >= 0)
        close(pipeFds[1]);
    if (rc != 0) {
        if (pipeFds[0] >= 0)
            close(pipeFds[0]);
        p.pid = -1;
        return false;
    }
    p.out.fd = pipeFds[0];
    // Without a pipe the reader starts at its end, so next() returns at once.
    p.out.eof = p.out.fd < 0;
    return true;
}

bool LineReader::next(std::string& line, std::int64_t& arrived, int timeoutMs)
{
    const std::int64_t deadline = nowNs() + std::int64_t(timeoutMs) * 1'000'000;
    for (;;) {
        // A line already buffered leaves `arrived` alone: if one read brings two lines, both carry
        // that read's time, provided the caller passes the same variable again.
        const auto nl = pending.find('\n');
        if (nl != std::string::npos) {
            line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            return true;
        }
        if (eof)
            return false;
        const std::int64_t left = (deadline - nowNs()) / 1'000'000;
        if (left <= 0)
            return false;
        pollfd pfd{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the deadline decides.
        if (poll(&pfd, 1, int(left)) <= 0)
            continue;
        char buffer[8192];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        arrived = nowNs();
        if (n <= 0) {
            eof = true;
            continue;
        }
        pending.append(buffer, std::size_t(n));
    }
}

void reap(Proc& p, int signal)
{
    // A second call does nothing, so reaping again in a destructor is harmless; status and usage
    // stay readable.
    if (p.pid <= 0)
        return;
    if (signal)
        kill(p.pid, signal);
    // Blocks until the child exits, however long that takes when no signal was sent.
    wait4(p.pid, &p.status, 0, &p.usage);
    p.pid = -1;
    if (p.out.fd >= 0)
        close(p.out.fd);
    p.out.fd = -1;
}

std::vector<std::string> list(const Results& r, const std::string& key)
{
    const auto it = r.find(key);
    return it == r.end() ? std::vector<std::string>() : it->second;
}

std::vector<double> numbers(const Results& r, const std::string& key)
{
    std::vector<double> v;
    if (const auto it = r.find(key); it != r.end()) {
        for (const std::string& s : it->second)
            v.push_back(std::atof(s.c_str()));
    }
    return v;
}

double number(const Results& r, const std::string& key)
{
    const auto v = numbers(r, key);
    return v.empty() ? 0 : v.front();
}

std::string text(const Results& r, const std::string& key)
{
    const auto it = r.find(key);
    return it == r.end() || it->second.empty() ? std::string() : it->second.front();
}

Results Bench::child(const std::vector<std::string>& args, long* maxRssKb) const
{
    std::vector<std::string> all{self, "--child"};
    all.insert(all.end(), args.begin(), args.end());
    return run(all, maxRssKb);
}

Results Bench::bare(bool idle, long* maxRssKb) const
{
    std::vector<std::string> all{bareWindow};
    if (idle)
        all.push_back("--idle");
    return run(all, maxRssKb);
}

Results Bench::run(const std::vector<std::string>& args, long* maxRssKb, int timeoutMs) const
{
    Proc p;
    Results r;
    if (!spawn(p, args, logFd)) {
        r["error"].push_back("cannot start " + args.front());
        return r;
    }
    std::string line;
    std::int64_t arrived = 0;
    const std::int64_t deadline = nowNs() + std::int64_t(timeoutMs) * 1'000'000;
    while (nowNs() < deadline && p.out.next(line, arrived, int((deadline - nowNs()) / 1'000'000))) {
        if (line.rfind("@ ", 0) != 0)
            continue;
        // "@ error no file" has its space at 7: key "error", value "no file". Without a space the
        // value is empty. Repeated keys keep their order.
        const auto space = line.find(' ', 2);
        r[line.substr(2, space - 2)].push_back(space == std::string::npos ? "" : line.substr(space + 1));
    }
    // No end of file means the time ran out, so the child is killed for the wait to return.
    reap(p, p.out.eof ? 0 : SIGKILL);
    // A killed child lands here too, so a timeout becomes an error. The number shown is the raw
    // wait status: exit code 1 reads as 256.
    if (!WIFEXITED(p.status) || WEXITSTATUS(p.status) != 0) {
        if (r["error"].empty())
            r["error"].push_back(args.front() + " ended with status " + std::to_string(p.status));
    }
    if (maxRssKb)
        *maxRssKb = p.usage.ru_maxrss;
    return r;
}

// ---- the report ---------------------------------------------------------------

std::string fmt(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 255 characters.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

bool failed(const Results& r, const char* what)
{
    const std::string e = text(r, "error");
    if (e.empty())
        return false;
    std::printf("  %s: FAILED: %s\n", what, e.c_str());
    return true;
}

void line(const char* label, const Spread& s, const char* unit, const std::string& note)
{
    std::printf("  %-50s %9.2f %-3s [%.2f to %.2f, n=%zu]%s%s\n", label, s.median, unit, s.low, s.high, s.count,
                note.empty() ? "" : "  ", note.c_str());
}

void value(const char* label, double v, const char* unit, const std::string& note)
{
    std::printf("  %-50s %9.2f %-3s%s%s\n", label, v, unit, note.empty() ? "" : "  ", note.c_str());
}

void goal(const std::string& text)
{
    std::printf("  goal: %s\n", text.c_str());
}

std::string ratio(const char* what, double a, double b)
{
    // A zero baseline, as from a missing figure, prints a dash; 3 against 2 prints 1.50x.
    return b > 0 ? fmt("%s %.2fx", what, a / b) : fmt("%s -", what);
}

std::string cpuModel()
{
    std::ifstream info("/proc/cpuinfo");
    std::string l;
    while (std::getline(info, l)) {
        // The first processor's entry stands for all; the 2 skips the colon and the space after
        // it.
        if (l.rfind("model name", 0) == 0)
            return l.substr(l.find(':') + 2);
    }
    return "unknown CPU";
}

}  // namespace bench
