// pending_files.cpp: the new files not yet in place, removed when SIGINT, SIGTERM, SIGHUP or
// SIGPIPE ends the process
#include "common/pending_files.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

namespace {
// The signals that end a run from the terminal or the session, or a reader of its output that
// went away (a pipe into head); each removes the new files.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// A slot's state. The handler reads a name only in kPending, which it turns to kRemoving so
// that the slot is never reused under it; kCreating lasts from mkstemp to the name's copy.
enum SlotState : int { kFree, kCreating, kPending, kRemoving };
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free atomics");

// One new file: its state and its name. Fixed storage, since the handler may not allocate.
struct PendingSlot {
    std::atomic<int> state;
    char name[PATH_MAX];
};

// The registry grows by blocks of slots as outputs are opened, each block published once and
// never freed, so that the handler walks them without a lock. A run of a few outputs takes one.
constexpr int kSlotsPerBlock = 256;
// Over a million pending files: far beyond any limit of open descriptors.
constexpr int kMaxBlocks = 4096;
struct SlotBlock {
    PendingSlot slots[kSlotsPerBlock];
};
std::atomic<SlotBlock *> blocks[kMaxBlocks];
static_assert(std::atomic<SlotBlock *>::is_always_lock_free, "the handler needs lock-free atomics");

PendingSlot &slot_at(int slot) {
    return blocks[slot / kSlotsPerBlock].load()->slots[slot % kSlotsPerBlock];
}

// Set by the handler before it removes the files, so that no thread creates one it would miss.
std::atomic<bool> ending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs lock-free atomics");

// Outside a commit kNoCommit; within one kCommitting, or the number of the ending signal that
// came meanwhile and is held back to its end.
constexpr int kNoCommit = 0;
constexpr int kCommitting = -1;
std::atomic<int> commit_state{kNoCommit};

// Only async-signal-safe calls and lock-free atomics: remove every pending file, then end as
// the signal would have.
void remove_pending_and_end(int signal_number) {
    pending_files_remove_all();
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void on_ending_signal(int signal_number) {
    // Within a commit the first signal is held back and any later one adds nothing.
    int state = commit_state.load();
    while (state == kCommitting) {
        if (commit_state.compare_exchange_weak(state, signal_number)) return;
    }
    if (state != kNoCommit) return;
    remove_pending_and_end(signal_number);
}

void catch_ending_signals() {
    for (int signal_number : kEndingSignals) {
        struct sigaction action {};
        sigaction(signal_number, nullptr, &action);
        if (action.sa_handler == SIG_IGN) continue;
        action.sa_handler = on_ending_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signal_number, &action, nullptr);
    }
}

// Blocks the ending signals on this thread; `old` gets the mask to restore.
void block_ending_signals(sigset_t *old) {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kEndingSignals) sigaddset(&set, signal_number);
    pthread_sigmask(SIG_BLOCK, &set, old);
}

// Takes a free slot, publishing a new block when every published one is full; -1 with errno
// set when none can be had.
int take_slot() {
    for (int b = 0; b < kMaxBlocks; ++b) {
        SlotBlock *block = blocks[b].load();
        if (block == nullptr) {
            SlotBlock *fresh = new (std::nothrow) SlotBlock();
            if (fresh == nullptr) {
                errno = ENOMEM;
                return -1;
            }
            // Another thread may have published this block first: then its block is taken.
            if (blocks[b].compare_exchange_strong(block, fresh)) {
                block = fresh;
            } else {
                delete fresh;
            }
        }
        for (int n = 0; n < kSlotsPerBlock; ++n) {
            int state = kFree;
            if (block->slots[n].state.compare_exchange_strong(state, kCreating)) {
                return b * kSlotsPerBlock + n;
            }
        }
    }
    errno = EMFILE;
    return -1;
}
}  // namespace

int pending_file_create(char *name, int *slot) {
    if (std::strlen(name) >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    sigset_t old;
    block_ending_signals(&old);
    catch_ending_signals();
    const int found = take_slot();
    int error = errno;
    // The handler runs on another thread (this one has the signals blocked) and may have looked
    // at this slot while it was free: the process is ending, so wait for the signal to end it.
    // Either the handler's flag is seen here, or the handler sees this slot taken.
    if (found >= 0 && ending.load()) {
        slot_at(found).state.store(kFree);
        for (;;) pause();
    }
    int descriptor = -1;
    if (found >= 0) {
        PendingSlot &taken = slot_at(found);
        descriptor = mkstemp(name);
        error = errno;
        if (descriptor >= 0) std::strcpy(taken.name, name);
        taken.state.store(descriptor >= 0 ? kPending : kFree);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    *slot = found;
    errno = error;
    return descriptor;
}

void pending_file_release(int slot) {
    if (slot < 0) return;
    // A slot the handler is removing stays taken: the process is ending.
    int state = kPending;
    slot_at(slot).state.compare_exchange_strong(state, kFree);
}

void pending_files_commit_begin() {
    commit_state.store(kCommitting);
}

void pending_files_commit_end() {
    const int held = commit_state.exchange(kNoCommit);
    if (held > 0) remove_pending_and_end(held);
}

void ignore_file_size_signal() {
    signal(SIGXFSZ, SIG_IGN);
}

void pending_files_remove_all() {
    ending.store(true);
    for (std::atomic<SlotBlock *> &published : blocks) {
        SlotBlock *block = published.load();
        if (block == nullptr) continue;
        for (PendingSlot &slot : block->slots) {
            int state = slot.state.load();
            // Another thread is between mkstemp and the copy of the name; it has the signals
            // blocked, so it is not this one, and the wait is that of a copy.
            while (state == kCreating) state = slot.state.load();
            if (state == kPending && slot.state.compare_exchange_strong(state, kRemoving)) {
                unlink(slot.name);
            }
        }
    }
}
