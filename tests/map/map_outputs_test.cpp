// map_outputs_test.cpp: how rokamap replaces its outputs: never its own inputs, figures checked
// whole, all outputs or none, links kept, read-only outputs refused
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "tests/map/map_support.h"

extern char **environ;

namespace {
namespace fs = std::filesystem;

// Names of the files in `folder` but run_rokamap's captures.
std::set<std::string> files_in(const std::string &folder) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    names.erase("out.txt");
    names.erase("err.txt");
    return names;
}

// What a run's folder holds when nothing is left beside the outputs: the model and `outputs`.
template <size_t N>
std::set<std::string> model_and(const std::string (&outputs)[N]) {
    std::set<std::string> names(std::begin(outputs), std::end(outputs));
    names.insert("circle.dat");
    return names;
}

// Runs rokamap with the file size limited to `bytes` (as on a full disk, its writes then fail
// with EFBIG) and SIGXFSZ ignored, so that it sees the failures.
std::string file_size_limit(long bytes) {
    return "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(bytes) + " ";
}

// A project whose one opening is drawn in the DXF file `drawing`.
std::string drawn_project(const std::string &drawing) {
    return "title = \"drawn\"\n"
           "[rock]\nyoung_modulus = 10000.0\npoisson_ratio = 0.25\n"
           "[field]\ntype = \"uniform\"\nsigma_xx = 5.0\nsigma_yy = 10.0\n"
           "[mesh]\nelement_length = 0.3\n"
           "[[opening]]\nname = \"a\"\ndxf = \"" +
           drawing + "\"\nlayer = \"ROCK\"\n";
}
}  // namespace

// An output name that is the model file, links to it or is a drawing the model reads is refused
// before anything is written, naming both.
TEST_F(MapTest, OutputsNeverReplaceTheModelOrItsDrawings) {
    write_model("q.map.csv", kKirschModel);
    write_model("circle.dat", kKirschModel);
    fs::create_symlink("circle.dat", path("link.map.csv"));
    fs::create_symlink("circle.dat", path("link.toml"));
    const std::string script =
        "import ezdxf, sys; doc = ezdxf.new('R2000'); "
        "doc.modelspace().add_circle((0, 0), 1, dxfattribs={'layer': 'ROCK'}); "
        "doc.saveas(sys.argv[1])";
    ASSERT_EQ(
        std::system((std::string(SYSTEM_PYTHON) + " -c \"" + script + "\" " + path("plan.map.svg"))
                        .c_str()),
        0);
    write_model("drawn.toml", drawn_project("plan.map.svg"));
    ASSERT_EQ(run_rokamap("drawn.toml --grid 10 --formats csv -o drawn").exit_status, 0);
    const std::set<std::string> before = files_in(folder_->path());
    const std::string drawing = file_text(path("plan.map.svg"));
    const struct {
        const char *arguments, *message;
    } cases[] = {
        {"q.map.csv -o q --formats csv",
         "rokamap: q.map.csv is the model file q.map.csv; choose another output name\n"},
        {"circle.dat -o link --formats png,csv",
         "rokamap: link.map.csv is the model file circle.dat; choose another output name\n"},
        {"drawn.toml -o plan --formats csv,svg",
         "rokamap: plan.map.svg is the model's drawing plan.map.svg; choose another output name\n"},
        {"circle.dat --convert -o link",
         "rokamap: link.toml is the model file circle.dat; choose another output name\n"},
    };
    for (const auto &c : cases) {
        const MapRun run = run_rokamap(c.arguments);
        EXPECT_EQ(run.exit_status, 1) << c.arguments;
        EXPECT_EQ(lines_of(run.err).back() + "\n", c.message) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_EQ(files_in(folder_->path()), before) << c.arguments;
    }
    EXPECT_EQ(file_text(path("q.map.csv")), kKirschModel);
    EXPECT_EQ(file_text(path("circle.dat")), kKirschModel);
    EXPECT_EQ(file_text(path("plan.map.svg")), drawing);
    EXPECT_TRUE(fs::is_symlink(path("link.map.csv")));
}

// A figure cut short by a full disk is an error, exit 1, and the older figure stays as it was,
// with nothing left beside it: the PNG, which rokamap encodes itself, says why; the vector
// formats, whose cairo devices ignore write errors, are found cut short.
TEST_F(MapTest, FigureCutShortIsAnError) {
    write_model("circle.dat", kKirschModel);
    const std::string cut_short = ": PLplot did not write it whole\n";
    const std::pair<const char *, std::string> cases[] = {
        {"png", ": cannot write: File too large\n"}, {"svg", cut_short}, {"pdf", cut_short}};
    for (const auto &[format, message] : cases) {
        const std::string name = std::string("circle.map.") + format;
        write_text_file(path(name), "older figure");
        const MapRun run = run_rokamap(std::string("circle.dat --grid 20 --formats ") + format,
                                       file_size_limit(8192));
        EXPECT_EQ(run.exit_status, 1) << format;
        EXPECT_NE(run.err.find("rokamap: " + name + message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(file_text(path(name)), "older figure");
        EXPECT_EQ(files_in(folder_->path()), (std::set<std::string>{"circle.dat", name}));
        fs::remove(path(name));
    }
}

// A run that fails on one output leaves every earlier output as it was: the tables, which fit
// under the limit, are not put in place without the figure that does not.
TEST_F(MapTest, FailedRunLeavesEveryEarlierOutput) {
    write_model("circle.dat", kKirschModel);
    const std::string outputs[] = {"circle.map.csv", "circle.boundary.csv", "circle.map.png",
                                   "circle.query-line1.csv"};
    for (const std::string &name : outputs) write_text_file(path(name), "older " + name);
    // The CSV of 20 x 20 points takes some 90 kB, the PNG some 280 kB.
    const MapRun run = run_rokamap("circle.dat --grid 20 --formats csv,png --line 0,2,0,4",
                                   file_size_limit(120000));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("rokamap: circle.map.png: cannot write: File too large"),
              std::string::npos)
        << run.err;
    for (const std::string &name : outputs) EXPECT_EQ(file_text(path(name)), "older " + name);
    EXPECT_EQ(files_in(folder_->path()), model_and(outputs));
}

// SIGTERM while the outputs are being written, the tables on a second thread and a figure on the
// first, removes every new file and leaves the older outputs as they were.
TEST_F(MapTest, SignalDuringTheWritesRemovesEveryNewFile) {
    write_model("circle.dat", kKirschModel);
    const std::string outputs[] = {"circle.map.png", "circle.map.svg", "circle.map.csv",
                                   "circle.boundary.csv"};
    for (const std::string &name : outputs) write_text_file(path(name), "older " + name);
    const std::string command = "cd '" + folder_->path() + "' && exec " + ROKAMAP_PATH +
                                " circle.dat --grid 400 --formats png,svg,csv 2>/dev/null";
    const char *const argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char **>(argv), environ),
              0);
    // Once a new file is there, the run is writing.
    bool writing = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writing && std::chrono::steady_clock::now() < give_up) {
        for (const std::string &name : files_in(folder_->path())) {
            writing = writing || name.find(".new-") != std::string::npos;
        }
        if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(writing) << "no new file appeared";
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "the run ended first";
    for (const std::string &name : outputs) EXPECT_EQ(file_text(path(name)), "older " + name);
    EXPECT_EQ(files_in(folder_->path()), model_and(outputs));
}

// SIGTERM, SIGINT or SIGHUP while the outputs are being renamed into place is held back until
// the last of them is there: the folder holds every new output, never some old beside some new,
// and the run then ends by the signal. The preloaded fixture raises it after the first rename
// or the third, and again after every later one.
TEST_F(MapTest, SignalWhileRenamingLeavesEveryNewOutput) {
    write_model("circle.dat", kKirschModel);
    const std::string outputs[] = {"circle.map.svg", "circle.map.csv", "circle.boundary.csv",
                                   "circle.query-line1.csv", "circle.query-line1.svg"};
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        for (const int after : {1, 3}) {
            SCOPED_TRACE("signal " + std::to_string(signal_number) + " after rename " +
                         std::to_string(after));
            for (const std::string &name : outputs) write_text_file(path(name), "older " + name);
            const MapRun run = run_rokamap("circle.dat --grid 10 --formats svg,csv --line 0,2,0,4",
                                           "RENAME_SIGNAL=" + std::to_string(signal_number) +
                                               " RENAME_SIGNAL_AFTER=" + std::to_string(after) +
                                               " LD_PRELOAD=" + RENAME_SIGNAL_LIBRARY + " ");
            EXPECT_NE(run.exit_status, 0);
            EXPECT_EQ(run.out, "");
            for (const std::string &name : outputs) {
                EXPECT_NE(file_text(path(name)), "older " + name) << name;
            }
            EXPECT_EQ(files_in(folder_->path()), model_and(outputs));
        }
    }
}

// Two runs on one prefix leave the outputs of one run, not a mixture: a run puts its outputs in
// place only while it holds the folder's lock. Held here, the run's complete outputs wait beside
// the old ones; released, they all take their places.
TEST_F(MapTest, OutputsArePutInPlaceUnderTheFoldersLock) {
    write_model("circle.dat", kKirschModel);
    const std::string outputs[] = {"circle.map.svg", "circle.map.csv", "circle.boundary.csv"};
    for (const std::string &name : outputs) write_text_file(path(name), "older " + name);
    const int folder = open(folder_->path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    std::future<MapRun> run = std::async(
        std::launch::async, [&] { return run_rokamap("circle.dat --grid 20 --formats svg,csv"); });
    // The run takes a tenth of a second; it must not have put anything in place meanwhile.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (const std::string &name : outputs) EXPECT_EQ(file_text(path(name)), "older " + name);
    size_t waiting = 0;
    for (const std::string &name : files_in(folder_->path())) {
        waiting += name.find(".new-") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(waiting, std::size(outputs));
    flock(folder, LOCK_UN);
    close(folder);
    const MapRun done = run.get();
    ASSERT_EQ(done.exit_status, 0) << done.err;
    for (const std::string &name : outputs) EXPECT_NE(file_text(path(name)), "older " + name);
    EXPECT_EQ(files_in(folder_->path()), model_and(outputs));
}

// An output linked to one of the process's own descriptors is written through it as the shell
// opened it: logs appended to keep what they held, the table and the figure follow whole.
TEST_F(MapTest, OutputLinkedToAnOwnDescriptorIsAppendedTo) {
    write_model("circle.dat", kKirschModel);
    fs::create_symlink("/dev/fd/3", path("circle.map.csv"));
    fs::create_symlink("/proc/self/fd/4", path("circle.map.svg"));
    write_text_file(path("table.log"), "keep\n");
    write_text_file(path("figure.log"), "keep\n");
    const MapRun run = run_rokamap("circle.dat --grid 10 --formats csv,svg",
                                   "exec 3>>table.log 4>>figure.log && ");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string table = file_text(path("table.log"));
    EXPECT_EQ(table.rfind("keep\nx,y,sigma1,", 0), 0u) << table.substr(0, 40);
    EXPECT_EQ(table.back(), '\n');
    const std::string figure = file_text(path("figure.log"));
    EXPECT_EQ(figure.rfind("keep\n<?xml", 0), 0u) << figure.substr(0, 40);
    EXPECT_NE(figure.find("</svg>"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(path("circle.map.csv")) && fs::is_symlink(path("circle.map.svg")));
}

// Under a file size limit a write fails with its reason, exit status 1, instead of SIGXFSZ
// ending the run, and nothing is left beside the older outputs.
TEST_F(MapTest, FileSizeLimitIsAWriteError) {
    write_model("circle.dat", kKirschModel);
    const std::string outputs[] = {"circle.map.csv", "circle.boundary.csv", "circle.map.png"};
    for (const std::string &name : outputs) write_text_file(path(name), "older " + name);
    const MapRun run =
        run_rokamap("circle.dat --grid 20 --formats csv,png", file_size_limit_prefix(8192));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find(": cannot write: File too large\n"), std::string::npos) << run.err;
    for (const std::string &name : outputs) EXPECT_EQ(file_text(path(name)), "older " + name);
    EXPECT_EQ(files_in(folder_->path()), model_and(outputs));
}

// Hundreds of outputs at once, past one block of the pending files' registry and past a soft
// limit of open files, are all written; a hard limit too low for them is refused before
// anything is written, saying why.
TEST_F(MapTest, HundredsOfOutputsAreWrittenOrRefusedUpFront) {
    write_model("circle.dat", kKirschModel);
    constexpr int kLines = 260;
    std::string arguments = "circle.dat --grid 10 --formats csv";
    std::set<std::string> written = {"circle.dat", "circle.map.csv", "circle.boundary.csv"};
    for (int n = 1; n <= kLines; ++n) {
        arguments += " --line 0,2,0,4,5";
        written.insert("circle.query-line" + std::to_string(n) + ".csv");
    }
    const MapRun refused = run_rokamap(arguments, "prlimit --nofile=128:128 ");
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.err.substr(refused.err.rfind("rokamap: ")),
              "rokamap: 262 outputs are written at once, an open file each, beyond the 128 open "
              "files this process may have (ulimit -n); write fewer query lines or formats in one "
              "run\n");
    EXPECT_EQ(files_in(folder_->path()), (std::set<std::string>{"circle.dat"}));

    const MapRun run = run_rokamap(arguments, "prlimit --nofile=128:20000 ");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(files_in(folder_->path()), written);
    EXPECT_EQ(file_text(path("circle.query-line260.csv")).rfind("distance,x,y,", 0), 0u);
}

// An output that is a symbolic link stays a link; its target takes the new file.
TEST_F(MapTest, OutputThroughALinkKeepsTheLink) {
    write_model("circle.dat", kKirschModel);
    fs::create_directory(path("store"));
    write_text_file(path("store/map.csv"), "older\n");
    fs::create_symlink("store/map.csv", path("q.map.csv"));
    const MapRun run = run_rokamap("circle.dat --grid 10 --formats csv -o q");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(path("q.map.csv")));
    EXPECT_EQ(fs::read_symlink(path("q.map.csv")), "store/map.csv");
    EXPECT_EQ(file_text(path("store/map.csv")).rfind("x,y,sigma1,", 0), 0u);
    EXPECT_EQ(files_in(path("store")), (std::set<std::string>{"map.csv"}));
}

// An existing output the user may not write is refused, though its folder is writable, and
// nothing else is written either.
TEST_F(MapTest, ReadOnlyOutputIsRefused) {
    write_model("circle.dat", kKirschModel);
    write_text_file(path("circle.map.csv"), "older\n");
    chmod(path("circle.map.csv").c_str(), 0444);
    chmod(folder_->path().c_str(), 0777);
    const MapRun run =
        run_rokamap("circle.dat --grid 10 --formats csv,svg", unprivileged_command_prefix());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("rokamap: circle.map.csv: cannot write: Permission denied\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(file_text(path("circle.map.csv")), "older\n");
    EXPECT_EQ(files_in(folder_->path()), (std::set<std::string>{"circle.dat", "circle.map.csv"}));
}
