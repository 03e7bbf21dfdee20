// run_model.cpp: one run of roka on a model file, in a folder of its own
#include "tests/verification/run_model.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {
// Copies a model into a working folder, runs the program on it as a child process with files for
// its output streams, and judges the run from what it leaves behind. The exit status is tested
// first, then the file that took standard error, where a single byte is enough to fail the run.
// This helper reads those files back for the failure text and yields an empty string for a file
// that cannot be opened.
std::string text_of(const fs::path &path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs `argv` in `dir` (the command line has no shell between, so no name is interpreted).
int spawn_in(const fs::path &dir, char *const argv[], const fs::path &console,
             const fs::path &warnings) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, warnings.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The child inherits the current directory at the moment of the spawn, so it is switched just
    // around that call. The setting belongs to the whole process: no other thread may use relative
    // paths meanwhile.
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    pid_t pid = 0;
    int status = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) return -1;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit code and gives -1, as a failed spawn does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

bool run_model(const std::string &roka, const std::string &model_path, const std::string &work_dir,
               std::string *result_path, std::string *failure) {
    const fs::path dir = fs::absolute(work_dir);
    const std::string stem = fs::path(model_path).stem().string();
    std::error_code error;
    fs::create_directories(dir, error);
    fs::copy_file(model_path, dir / (stem + ".dat"), fs::copy_options::overwrite_existing, error);
    if (error) {
        *failure = "cannot copy " + model_path + " into " + dir.string() + ": " + error.message();
        return false;
    }
    // Absolute, because the child looks the path up after the change to `dir`.
    std::string program = fs::absolute(roka).string();
    std::string model = stem + ".dat";
    std::string result = stem + ".res";
    char *argv[] = {program.data(), model.data(), result.data(), nullptr};
    const fs::path console = dir / (stem + ".log");
    const fs::path warnings = dir / (stem + ".err");
    const int status = spawn_in(dir, argv, console, warnings);
    *result_path = (dir / result).string();
    if (status != 0) {
        *failure = "roka ended with status " + std::to_string(status) + " on " + model_path +
                   "; its console:\n" + text_of(console) + text_of(warnings);
        return false;
    }
    const std::string warned = text_of(warnings);
    if (!warned.empty()) {
        *failure = "roka warned on " + model_path + ": " + warned;
        return false;
    }
    return true;
}
