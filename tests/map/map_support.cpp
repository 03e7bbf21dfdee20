// map_support.cpp: temporary model files, loaded maps and whole runs of rokamap for the tests
#include "tests/map/map_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/console.h"

const char *const kKirschModel =
    "'KIRSCH CIRCLE' 1 2 0 0 100 0 0.5 1000. 0.25 100. 10. 1.\n"
    "5. 10.\n"
    "20 0. 0.   0. 180. 1. 1. 0.\n"
    "20 0. 0. 180. 360. 1. 1. 0.\n"
    "0 0 0. 0.\n";

namespace {
std::string quoted(const std::string &text) {
    return "'" + text + "'";
}
}  // namespace

void MapTest::SetUp() {
    // The reader's lines would crowd the test log.
    static std::FILE *const quiet = std::fopen("/dev/null", "w");
    console_set_output(quiet);
    char pattern[] = "/tmp/rokamap_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
}

void MapTest::TearDown() {
    console_set_output(nullptr);
    std::filesystem::remove_all(dir_);
}

std::string MapTest::write_model(const std::string &name, const std::string &text) const {
    std::ofstream(path(name)) << text;
    return path(name);
}

MapRun MapTest::run_rokamap(const std::string &arguments) const {
    const std::string command = "cd " + quoted(dir_) + " && " + quoted(ROKAMAP_PATH) + " " +
                                arguments + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    return MapRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(path("out.txt")),
                  read_text(path("err.txt"))};
}

std::string read_text(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string example_path(const std::string &name) {
    return std::string(EXAMPLES_DIR) + "/" + name;
}
