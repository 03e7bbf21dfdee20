// terminal.cpp: the key mode of a terminal on standard input, put back however the program ends
#include "graphics/platform/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {
struct TerminalState {
    // True while the terminal is in key mode.
    volatile sig_atomic_t in_key_mode;
    // True from the start of key mode to the exit: a continue after a stop puts it back.
    volatile sig_atomic_t key_mode_wanted;
    // The settings found at the start, put back at the end.
    termios saved;
    // The settings of key mode.
    termios key_mode;
    // Dispositions found before key mode, one per signal number, taken again on the way out.
    struct sigaction previous[NSIG];
};

TerminalState terminal;

// Signals whose default action ends the process (SIGKILL cannot be caught; the real-time
// signals are added separately).
const int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Faults of the program itself, which happen again when the handler returns.
bool is_fault(int signal_number) {
    return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE ||
           signal_number == SIGILL;
}

// The handlers below use only async-signal-safe calls and keep errno.
void put_back() {
    if (!terminal.in_key_mode) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal.saved);
    terminal.in_key_mode = 0;
}

void take_key_mode() {
    if (!terminal.key_mode_wanted || terminal.in_key_mode) return;
    // Marked before the change: a signal between the change and the mark would find the
    // terminal in key mode but unmarked, and end the program leaving it so. A signal before the
    // change puts back the settings the terminal still has.
    terminal.in_key_mode = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &terminal.key_mode) != 0) terminal.in_key_mode = 0;
}

void put_back_at_exit() {
    terminal.key_mode_wanted = 0;
    put_back();
}

// A signal that ends the process: the terminal is put back, then the signal takes the
// disposition it had before (normally the default) and ends the process as it would have.
void put_back_and_end(int signal_number, siginfo_t *info, void *) {
    const int saved_errno = errno;
    put_back();
    sigaction(signal_number, &terminal.previous[signal_number], nullptr);
    // A fault (not one sent by kill) recurs on return at its real place, for a core dump or
    // a sanitizer's report; any other signal is raised again, and arrives on return.
    if (!(is_fault(signal_number) && info->si_code > 0)) raise(signal_number);
    errno = saved_errno;
}

void catch_stop(int signal_number);

// Ctrl-Z: the terminal is put back and the process stops as it would have; when it
// continues, here, key mode returns.
void put_back_and_stop(int) {
    const int saved_errno = errno;
    put_back();
    struct sigaction stop_now = {};
    stop_now.sa_handler = SIG_DFL;
    sigemptyset(&stop_now.sa_mask);
    sigaction(SIGTSTP, &stop_now, nullptr);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the process stops here until SIGCONT
    catch_stop(SIGTSTP);
    take_key_mode();
    errno = saved_errno;
}

// Continued after any stop (also SIGSTOP, which cannot be caught, and after which the shell
// may have put its own settings in place): key mode returns.
void take_key_mode_again(int) {
    const int saved_errno = errno;
    terminal.in_key_mode = 0;
    take_key_mode();
    errno = saved_errno;
}

void catch_stop(int signal_number) {
    struct sigaction action = {};
    action.sa_handler = signal_number == SIGTSTP ? put_back_and_stop : take_key_mode_again;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

// An ending signal that the process ignores (nohup, a parent's choice) stays ignored.
void catch_ending(int signal_number) {
    if (sigaction(signal_number, nullptr, &terminal.previous[signal_number]) != 0 ||
        terminal.previous[signal_number].sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_sigaction = put_back_and_end;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    sigaction(signal_number, &action, nullptr);
}
}  // namespace

void terminal_enter_key_mode() {
    if (terminal.key_mode_wanted || !isatty(STDIN_FILENO) ||
        tcgetattr(STDIN_FILENO, &terminal.saved) != 0)
        return;
    terminal.key_mode = terminal.saved;
    // No line editing and no echo; Ctrl-C and Ctrl-Z still act (the handlers put back first).
    terminal.key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    terminal.key_mode.c_cc[VMIN] = 0;
    terminal.key_mode.c_cc[VTIME] = 0;
    std::atexit(put_back_at_exit);
    for (int signal_number : kEndingSignals) catch_ending(signal_number);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
        catch_ending(signal_number);
    // A stop that the process ignores stays ignored.
    struct sigaction stop = {};
    if (sigaction(SIGTSTP, nullptr, &stop) == 0 && stop.sa_handler != SIG_IGN) catch_stop(SIGTSTP);
    catch_stop(SIGCONT);
    terminal.key_mode_wanted = 1;
    take_key_mode();
}
