// paired_runs.cpp: wall time of two commands run alternately, pair by pair, and their ratio
//
// paired_runs RUNS COMMAND_A ... -- COMMAND_B ...: runs A then B, RUNS times, each with its
// standard output thrown away, and prints the median times and the median of the ratios A / B.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char **environ;

namespace {
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Runs the command; returns its wall time in milliseconds, or a negative value when it failed.
double timed_run(char **command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int status = 0;
    const bool ran = posix_spawn(&pid, command[0], &actions, nullptr, command, environ) == 0 &&
                     waitpid(pid, &status, 0) == pid;
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double, std::milli>(end - start).count();
}
}  // namespace

int main(int argc, char **argv) {
    int separator = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) separator = i;
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (runs < 1 || separator < 3 || separator + 1 >= argc) {
        std::fprintf(stderr, "usage: paired_runs RUNS COMMAND_A ... -- COMMAND_B ...\n");
        return 2;
    }
    argv[separator] = nullptr;
    char **command_a = argv + 2;
    char **command_b = argv + separator + 1;
    std::vector<double> times_a, times_b, ratios;
    for (int run = 0; run < runs; ++run) {
        const double a = timed_run(command_a);
        const double b = timed_run(command_b);
        if (a < 0.0 || b < 0.0) {
            std::fprintf(stderr, "paired_runs: a command failed in run %d\n", run + 1);
            return 1;
        }
        times_a.push_back(a);
        times_b.push_back(b);
        ratios.push_back(a / b);
    }
    std::printf("%d pairs: median %.3f ms (%s) against %.3f ms (%s), median ratio %.2f\n", runs,
                median(times_a), command_a[0], median(times_b), command_b[0], median(ratios));
    return 0;
}
