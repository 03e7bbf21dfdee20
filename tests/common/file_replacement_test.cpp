// file_replacement_test.cpp: the one way every program replaces an output: targets, links,
// devices, refusals, signals, leftovers and two writers at once
#include "common/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/output_file.h"
#include "tests/support/files.h"

namespace {
class FileReplacementTest : public testing::Test {
  protected:
    std::string path(const std::string &name) const { return folder_.file(name); }
    // The names in the test's folder (not below it).
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto &entry : std::filesystem::directory_iterator(folder_.path())) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }
    // Writes `text` to the output `name` through OutputFile; the status of the first failure.
    Status replace(const std::string &name, const std::string &text) const {
        OutputFile output;
        const Status opened = output.open(path(name));
        if (!opened.ok()) return opened;
        std::fputs(text.c_str(), output.stream());
        return output.commit();
    }
    TempFolder folder_{"file_replacement_test_"};
};

mode_t mode_of(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Each kind of output name: what ends up holding the text, and what stays a link.
TEST_F(FileReplacementTest, ReplacesTheFileOrTheLinksTargetAndLeavesNothingBeside) {
    std::filesystem::create_directory(path("store"));
    write_text_file(path("store/kept.csv"), "old\n");
    chmod(path("store/kept.csv").c_str(), 0640);
    std::filesystem::create_symlink("store/kept.csv", path("link.csv"));
    std::filesystem::create_symlink("link.csv", path("link-to-link.csv"));
    std::filesystem::create_symlink("store/new.csv", path("dangling.csv"));
    const struct {
        const char *name, *target;
    } cases[] = {
        {"fresh.csv", "fresh.csv"},        {"store/kept.csv", "store/kept.csv"},
        {"link.csv", "store/kept.csv"},    {"link-to-link.csv", "store/kept.csv"},
        {"dangling.csv", "store/new.csv"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("for ") + c.name + "\n";
        ASSERT_TRUE(replace(c.name, text).ok());
        EXPECT_EQ(file_text(path(c.target)), text);
    }
    EXPECT_EQ(std::filesystem::read_symlink(path("link.csv")), "store/kept.csv");
    EXPECT_EQ(std::filesystem::read_symlink(path("link-to-link.csv")), "link.csv");
    EXPECT_EQ(std::filesystem::read_symlink(path("dangling.csv")), "store/new.csv");
    EXPECT_EQ(mode_of(path("store/kept.csv")), 0640u);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(mode_of(path("fresh.csv")), 0666u & ~mask);
    EXPECT_EQ(names(), (std::set<std::string>{"store", "fresh.csv", "link.csv", "link-to-link.csv",
                                              "dangling.csv"}));
    std::set<std::string> stored;
    for (const auto &entry : std::filesystem::directory_iterator(path("store"))) {
        stored.insert(entry.path().filename().string());
    }
    EXPECT_EQ(stored, (std::set<std::string>{"kept.csv", "new.csv"}));
}

// Names that cannot be replaced are refused with the reason, and nothing is created.
TEST_F(FileReplacementTest, RefusesWhatCannotBeReplaced) {
    std::filesystem::create_directory(path("folder.csv"));
    std::filesystem::create_symlink("loop.csv", path("loop.csv"));
    const struct {
        const char *name, *message;
    } cases[] = {
        {"folder.csv", "folder.csv: cannot write: Is a directory"},
        {"absent/out.csv", "absent/out.csv: cannot write: No such file or directory"},
        {"loop.csv", "loop.csv: cannot write: Too many levels of symbolic links"},
    };
    for (const auto &c : cases) {
        const Status status = replace(c.name, "text\n");
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_EQ(status.message(), path(c.message)) << c.name;
    }
    EXPECT_EQ(names(), (std::set<std::string>{"folder.csv", "loop.csv"}));
}

// A device or a pipe is written as it is: a rename would put a plain file in its place.
TEST_F(FileReplacementTest, DevicesAndPipesAreWrittenDirectly) {
    OutputFile null_device;
    ASSERT_TRUE(null_device.open("/dev/null").ok());
    EXPECT_TRUE(null_device.writes_directly());
    std::fputs("nothing\n", null_device.stream());
    ASSERT_TRUE(null_device.commit().ok());
    struct stat info;
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    const std::string pipe = path("pipe.csv");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string copy = path("copy.txt");
    std::thread reader([&] { write_text_file(copy, file_text(pipe)); });
    EXPECT_TRUE(replace("pipe.csv", "through the pipe\n").ok());
    reader.join();
    EXPECT_EQ(file_text(copy), "through the pipe\n");
    ASSERT_EQ(lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(names(), (std::set<std::string>{"pipe.csv", "copy.txt"}));
}

// A name of one of the process's own descriptors is written through it as it was opened,
// whatever its spelling or a link to it: a file opened to append keeps what it held. A
// descriptor that is not open, or open for reading only, is refused.
TEST_F(FileReplacementTest, OwnDescriptorIsWrittenAsItWasOpened) {
    const std::string log = path("log.txt");
    for (const std::string folder : {"/dev/fd/", "/proc/self/fd/", "link to /dev/fd/"}) {
        SCOPED_TRACE(folder);
        write_text_file(log, "keep\n");
        const int descriptor = open(log.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(descriptor, 0);
        std::string name = (folder[0] == '/' ? folder : "/dev/fd/") + std::to_string(descriptor);
        if (folder[0] != '/') {
            std::filesystem::create_symlink(name, path("link.csv"));
            name = path("link.csv");
        }
        OutputFile output;
        ASSERT_TRUE(output.open(name).ok());
        EXPECT_TRUE(output.writes_directly());
        std::fputs("new\n", output.stream());
        EXPECT_TRUE(output.commit().ok());
        close(descriptor);
        EXPECT_EQ(file_text(log), "keep\nnew\n");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.csv")));
    EXPECT_EQ(names(), (std::set<std::string>{"log.txt", "link.csv"}));

    const int reading = open(log.c_str(), O_RDONLY);
    const int closed = dup(reading);
    close(closed);
    const struct {
        int descriptor;
        const char *reason;
    } refused[] = {{reading, "the descriptor is open for reading only"},
                   {closed, "not an open descriptor of this process"}};
    for (const auto &c : refused) {
        const std::string name = "/proc/self/fd/" + std::to_string(c.descriptor);
        OutputFile output;
        EXPECT_EQ(output.open(name).message(), name + ": cannot write: " + c.reason);
    }
    close(reading);
    EXPECT_EQ(file_text(log), "keep\nnew\n");
}

// A device that takes no more bytes (a full disk) fails the write with its own reason, however
// much was written before the stream's buffer filled.
TEST_F(FileReplacementTest, FailedWriteToADeviceSaysWhy) {
    std::filesystem::create_symlink("/dev/full", path("full.csv"));
    for (const size_t size : {size_t{10}, size_t{100000}}) {
        const Status status = replace("full.csv", std::string(size, 'x'));
        EXPECT_EQ(status.message(), path("full.csv") + ": cannot write: No space left on device")
            << size << " bytes";
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path("full.csv")));
}

// Any number of outputs may be pending at once, more than one block of the registry's slots:
// all are put in place together and nothing is left beside them.
TEST_F(FileReplacementTest, ManyOutputsPendingAtOnce) {
    constexpr int kOutputs = 300;
    std::vector<OutputFile> files(kOutputs);
    std::set<std::string> expected;
    for (int k = 0; k < kOutputs; ++k) {
        const std::string name = "out" + std::to_string(k) + ".csv";
        const Status opened = files[k].open(path(name));
        ASSERT_TRUE(opened.ok()) << opened.message();
        std::fputs(name.c_str(), files[k].stream());
        expected.insert(name);
    }
    ASSERT_TRUE(commit_together(files).ok());
    for (const std::string &name : expected) EXPECT_EQ(file_text(path(name)), name);
    EXPECT_EQ(names(), expected);
}

// An existing output the user may not write is refused and stays as it was, though its folder
// is writable. The superuser may write any file, so the check runs as an unprivileged user.
TEST_F(FileReplacementTest, ReadOnlyOutputIsRefused) {
    write_text_file(path("kept.csv"), "old\n");
    chmod(path("kept.csv").c_str(), 0444);
    chmod(folder_.path().c_str(), 0777);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::abort();
            const Status status = replace("kept.csv", "new\n");
            std::fprintf(stderr, "%s\n", status.message().c_str());
            std::exit(status.ok() ? 0 : 3);
        },
        testing::ExitedWithCode(3), "kept.csv: cannot write: Permission denied");
    EXPECT_EQ(file_text(path("kept.csv")), "old\n");
    EXPECT_EQ(names(), (std::set<std::string>{"kept.csv"}));
}

// While it is written the new file is NAME.new- and six characters, in the target's folder;
// an output not committed (an error) is removed and the old one stays.
TEST_F(FileReplacementTest, PendingFileIsNamedAfterTheTargetAndGoesWhenAbandoned) {
    std::filesystem::create_directory(path("store"));
    write_text_file(path("store/kept.csv"), "old\n");
    std::filesystem::create_symlink("store/kept.csv", path("link.csv"));
    {
        OutputFile output;
        ASSERT_TRUE(output.open(path("link.csv")).ok());
        std::fputs("half", output.stream());
        std::fflush(output.stream());
        const std::regex pending(std::regex_replace(path("store/kept.csv"),
                                                    std::regex(R"([.^$|()\[\]{}*+?\\])"),
                                                    R"(\$&)") +
                                 R"(\.new-[A-Za-z0-9]{6})");
        EXPECT_TRUE(std::regex_match(output.writing_name(), pending)) << output.writing_name();
        EXPECT_EQ(file_text(output.writing_name()), "half");
    }
    EXPECT_EQ(file_text(path("store/kept.csv")), "old\n");
    EXPECT_EQ(std::filesystem::directory_iterator(path("store"))->path().filename(), "kept.csv");
    EXPECT_EQ(names(), (std::set<std::string>{"store", "link.csv"}));
}

// A write that fails part way (a full disk; here a file size limit, which fails the writes with
// EFBIG) is an error at the commit, and the old output stays as it was.
TEST_F(FileReplacementTest, FailedWriteLeavesTheOldOutput) {
    write_text_file(path("kept.csv"), "old\n");
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit;
            limit.rlim_cur = limit.rlim_max = 4096;
            setrlimit(RLIMIT_FSIZE, &limit);
            const Status status = replace("kept.csv", std::string(100000, 'x'));
            std::fprintf(stderr, "%s\n", status.message().c_str());
            std::exit(status.ok() ? 0 : 3);
        },
        testing::ExitedWithCode(3), "kept.csv: cannot write: File too large");
    EXPECT_EQ(file_text(path("kept.csv")), "old\n");
    EXPECT_EQ(names(), (std::set<std::string>{"kept.csv"}));
}

// An ending signal removes every pending new file, those of a second thread too, and ends the
// process as the signal would; the old outputs stay as they were.
TEST_F(FileReplacementTest, EndingSignalRemovesEveryPendingFile) {
    const std::vector<std::string> outputs = {"a.csv", "b.csv", "c.png", "d.svg"};
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(signal_number);
        for (const std::string &name : outputs) write_text_file(path(name), "old " + name);
        EXPECT_EXIT(
            {
                // As for a run from a terminal, whatever the test runner ignores.
                std::signal(signal_number, SIG_DFL);
                std::vector<OutputFile> files(outputs.size());
                const auto fill = [&](size_t from, size_t to) {
                    for (size_t k = from; k < to; ++k) {
                        if (!files[k].open(path(outputs[k])).ok()) std::abort();
                        std::fputs("new", files[k].stream());
                        std::fflush(files[k].stream());
                    }
                };
                std::thread second(fill, 2, outputs.size());
                fill(0, 2);
                second.join();
                if (names().size() != 2 * outputs.size()) std::abort();
                raise(signal_number);
                std::exit(0);
            },
            testing::KilledBySignal(signal_number), "");
        for (const std::string &name : outputs) EXPECT_EQ(file_text(path(name)), "old " + name);
        EXPECT_EQ(names(), std::set<std::string>(outputs.begin(), outputs.end()));
    }
}

// A signal the process was started with ignored (nohup) stays ignored: the run goes on and
// puts its output in place.
TEST_F(FileReplacementTest, IgnoredSignalStaysIgnored) {
    write_text_file(path("kept.csv"), "old\n");
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            OutputFile output;
            if (!output.open(path("kept.csv")).ok()) std::abort();
            raise(SIGHUP);
            std::fputs("new\n", output.stream());
            std::exit(output.commit().ok() ? 3 : 4);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(file_text(path("kept.csv")), "new\n");
    EXPECT_EQ(names(), (std::set<std::string>{"kept.csv"}));
}

// Two writers replacing one output over and over: a reader sees the whole file of one or the
// other every time, never a mixture or a part.
TEST_F(FileReplacementTest, TwoWritersLeaveTheWholeFileOfOne) {
    constexpr size_t kSize = 256 * 1024;
    constexpr int kRounds = 30;
    write_text_file(path("shared.csv"), std::string(kSize, 'o'));
    std::vector<pid_t> writers;
    for (const char letter : {'a', 'b'}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int round = 0; round < kRounds; ++round) {
                if (!replace("shared.csv", std::string(kSize, letter)).ok()) _exit(1);
            }
            _exit(0);
        }
        writers.push_back(pid);
    }
    std::set<char> seen;
    bool running = true;
    while (running) {
        running = false;
        for (const pid_t pid : writers) running = running || waitpid(pid, nullptr, WNOHANG) == 0;
        const std::string text = file_text(path("shared.csv"));
        ASSERT_EQ(text.size(), kSize);
        ASSERT_EQ(text.find_first_not_of(text[0]), std::string::npos) << "a mixture";
        seen.insert(text[0]);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    const std::string last = file_text(path("shared.csv"));
    EXPECT_TRUE(last == std::string(kSize, 'a') || last == std::string(kSize, 'b'));
    EXPECT_EQ(names(), (std::set<std::string>{"shared.csv"}));
}

TEST_F(FileReplacementTest, SameFileThroughLinksAndSpellings) {
    write_text_file(path("model.dat"), "model\n");
    std::filesystem::create_symlink("model.dat", path("link.dat"));
    std::filesystem::create_hard_link(path("model.dat"), path("hard.dat"));
    write_text_file(path("other.dat"), "model\n");
    EXPECT_TRUE(same_file(path("model.dat").c_str(), path("./link.dat").c_str()));
    EXPECT_TRUE(same_file(path("model.dat").c_str(), path("hard.dat").c_str()));
    EXPECT_FALSE(same_file(path("model.dat").c_str(), path("other.dat").c_str()));
    EXPECT_FALSE(same_file(path("model.dat").c_str(), path("absent.dat").c_str()));
    const Status refused =
        refuse_input_as_output(path("link.dat"), path("model.dat"), "the model file");
    EXPECT_EQ(refused.message(), path("link.dat") + " is the model file " + path("model.dat") +
                                     "; choose another output name");
}
}  // namespace
