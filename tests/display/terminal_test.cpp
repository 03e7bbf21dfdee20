// terminal_test.cpp: zorplot headless on a terminal puts the terminal's settings back however
// it ends or stops, and takes its key mode again when it continues
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/display/display_fixture.h"

extern char **environ;

namespace {
// zorplot started as a shell with job control starts a command: in a process group of its
// own, in the foreground of a pseudo-terminal whose session a small "shell" process leads. A
// process whose group has no parent in the session would not stop on Ctrl-Z at all.
class TerminalSession {
  public:
    // Starts zorplot on `result` with the terminal as standard input and `output` (a file
    // descriptor) as standard output and error; false when it cannot.
    bool start(const std::string &result, int output) {
        int report[2];
        if (openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0 ||
            tcgetattr(terminal_, &before_) != 0 || pipe(report) != 0)
            return false;
        std::vector<std::string> env_text = {"SDL_VIDEODRIVER=dummy"};
        for (char **e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0) env_text.push_back(*e);
        std::vector<char *> env;
        for (std::string &text : env_text) env.push_back(text.data());
        env.push_back(nullptr);
        std::string program = ZORPLOT_PATH;
        char *argv[] = {program.data(), const_cast<char *>(result.c_str()), nullptr};
        shell_ = fork();
        if (shell_ == 0) run_shell(report[1], output, argv, env.data());
        close(report[1]);
        report_ = report[0];
        pid_t job = -1;
        if (shell_ < 0 || !read_exact(&job, sizeof job) || job <= 0) return false;
        zorplot_ = job;
        return true;
    }

    ~TerminalSession() {
        if (zorplot_ > 0) kill(zorplot_, SIGKILL);
        if (shell_ > 0) waitpid(shell_, nullptr, 0);
        for (int fd : {master_, terminal_, report_})
            if (fd >= 0) close(fd);
    }

    // True when the terminal reaches (or leaves) key mode within `seconds`.
    bool wait_for_key_mode(bool wanted, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            if (in_key_mode() == wanted) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
        return in_key_mode() == wanted;
    }

    // Line editing, echo and the read settings are those found before zorplot started.
    void expect_settings_put_back(const char *when) {
        termios now = {};
        ASSERT_EQ(tcgetattr(terminal_, &now), 0);
        EXPECT_EQ(now.c_lflag, before_.c_lflag) << when;
        EXPECT_EQ(now.c_cc[VMIN], before_.c_cc[VMIN]) << when;
        EXPECT_EQ(now.c_cc[VTIME], before_.c_cc[VTIME]) << when;
        EXPECT_TRUE((now.c_lflag & ICANON) && (now.c_lflag & ECHO)) << when;
    }

    // What a shell does when its job stops: its own settings (those of the start) again.
    void put_settings_back() { ASSERT_EQ(tcsetattr(terminal_, TCSANOW, &before_), 0); }

    // Bytes typed on the terminal's keyboard.
    void type(const std::string &bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // The next change of zorplot's state that the shell saw (waitpid status), skipping
    // continues; false when none comes within `seconds`.
    bool next_status(int &status, double seconds) {
        for (;;) {
            pollfd ready = {report_, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
            if (!read_exact(&status, sizeof status)) return false;
            if (WIFEXITED(status) || WIFSIGNALED(status)) zorplot_ = -1;
            if (!WIFCONTINUED(status)) return true;
        }
    }

    pid_t zorplot() const { return zorplot_; }

  private:
    bool in_key_mode() {
        termios now = {};
        return tcgetattr(terminal_, &now) == 0 && (now.c_lflag & ICANON) == 0;
    }

    bool read_exact(void *to, size_t size) {
        return read(report_, to, size) == static_cast<ssize_t>(size);
    }

    // The shell: leads the terminal's session, starts zorplot as its foreground job and
    // reports zorplot's pid and every change of its state on `report`.
    [[noreturn]] void run_shell(int report, int output, char **argv, char **env) {
        // Nothing else of the test stays open here (the read end of an output pipe).
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != terminal_ && fd != report && fd != output) close(fd);
        setsid();
        ioctl(terminal_, TIOCSCTTY, 0);
        pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(terminal_, getpid());
            signal(SIGTTOU, SIG_DFL);
            dup2(terminal_, STDIN_FILENO);
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            close(report);
            execve(argv[0], argv, env);
            _exit(127);
        }
        setpgid(job, job);
        if (write(report, &job, sizeof job) != sizeof job) _exit(1);
        int status = 0;
        while (waitpid(job, &status, WUNTRACED | WCONTINUED) == job) {
            if (write(report, &status, sizeof status) != sizeof status) break;
            if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        }
        _exit(0);
    }

    int master_ = -1;
    int terminal_ = -1;
    int report_ = -1;
    pid_t shell_ = -1;
    pid_t zorplot_ = -1;
    termios before_ = {};
};

class Terminal : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        write_result_file(scratch("r.res"), circle_model(12, 2, 5.0f));
        output_ = open(scratch("console.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(output_, 0);
    }
    void TearDown() override {
        close(output_);
        DisplayTest::TearDown();
    }
    int output_ = -1;
};

// Banner (two seconds) and drawing, with room for a loaded machine.
constexpr double kStartSeconds = 10.0;
constexpr double kEndSeconds = 5.0;
}  // namespace

TEST_F(Terminal, SettingsComeBackWhenASignalEndsTheProgram) {
    struct Case {
        const char *name;
        int signal_number;
        // Typed on the terminal instead of sent by kill, when not empty.
        const char *typed;
    };
    const Case cases[] = {
        {"SIGPIPE", SIGPIPE, ""},
        {"SIGUSR1", SIGUSR1, ""},
        {"SIGALRM", SIGALRM, ""},
        {"SIGTERM", SIGTERM, ""},
        {"SIGHUP", SIGHUP, ""},
        {"SIGUSR2", SIGUSR2, ""},
        {"Ctrl-C", SIGINT, "\x03"},
        {"Ctrl-\\", SIGQUIT, "\x1c"},
        {"a real-time signal", SIGRTMIN, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TerminalSession session;
        ASSERT_TRUE(session.start("r.res", output_));
        ASSERT_TRUE(session.wait_for_key_mode(true, kStartSeconds)) << "never in key mode";
        if (c.typed[0] != '\0') {
            session.type(c.typed);
        } else {
            ASSERT_EQ(kill(session.zorplot(), c.signal_number), 0);
        }
        int status = 0;
        ASSERT_TRUE(session.next_status(status, kEndSeconds)) << "did not end";
        // The signal still ends the process, as it did before key mode.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal_number);
        session.expect_settings_put_back("after the signal");
    }
}

// zorplot r.res | head -n 3: the reader of standard output goes away.
TEST_F(Terminal, SettingsComeBackWhenTheOutputPipeCloses) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    TerminalSession session;
    ASSERT_TRUE(session.start("r.res", out[1]));
    close(out[1]);
    ASSERT_TRUE(session.wait_for_key_mode(true, kStartSeconds));
    close(out[0]);
    session.type("\x1b");  // the closing lines are then written into the closed pipe
    int status = 0;
    ASSERT_TRUE(session.next_status(status, kStartSeconds)) << "did not end";
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    session.expect_settings_put_back("after SIGPIPE");
}

TEST_F(Terminal, CtrlZPutsTheSettingsBackAndContinuingTakesKeyModeAgain) {
    TerminalSession session;
    ASSERT_TRUE(session.start("r.res", output_));
    ASSERT_TRUE(session.wait_for_key_mode(true, kStartSeconds));
    session.type("\x1a");
    int status = 0;
    ASSERT_TRUE(session.next_status(status, kEndSeconds)) << "did not stop";
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    session.expect_settings_put_back("while stopped");
    // fg: the job is still the terminal's foreground group.
    ASSERT_EQ(kill(session.zorplot(), SIGCONT), 0);
    EXPECT_TRUE(session.wait_for_key_mode(true, kEndSeconds)) << "key mode not taken again";
    // The keys are read again without Enter: ESC at the final prompt ends the program.
    session.type("\x1b");
    ASSERT_TRUE(session.next_status(status, kStartSeconds)) << "did not end";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    session.expect_settings_put_back("after ESC");
}

// SIGSTOP cannot be caught; a shell then puts its own settings back, and SIGCONT must bring
// key mode back all the same.
TEST_F(Terminal, ContinuingAfterSigstopTakesKeyModeAgain) {
    TerminalSession session;
    ASSERT_TRUE(session.start("r.res", output_));
    ASSERT_TRUE(session.wait_for_key_mode(true, kStartSeconds));
    ASSERT_EQ(kill(session.zorplot(), SIGSTOP), 0);
    int status = 0;
    ASSERT_TRUE(session.next_status(status, kEndSeconds)) << "did not stop";
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    session.put_settings_back();
    ASSERT_EQ(kill(session.zorplot(), SIGCONT), 0);
    EXPECT_TRUE(session.wait_for_key_mode(true, kEndSeconds)) << "key mode not taken again";
}
