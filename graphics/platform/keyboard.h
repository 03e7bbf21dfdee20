// keyboard.h: the queue of key codes between the backends and inkey
#pragma once

#include <cstdint>

// Codes the queue holds; a backend leaves further keys where its source holds them until
// inkey has taken some.
constexpr int32_t kKeyQueueSize = 64;

struct KeyQueue {
    // Codes in arrival order, a ring of kKeyQueueSize.
    int16_t codes[kKeyQueueSize];
    // Index of the oldest code.
    int32_t head;
    // Codes waiting.
    int32_t count;
};

extern KeyQueue keys;

// Codes that platform_queue_key can hold ahead of the queue.
constexpr int32_t kKeyScriptSize = 4096;

// Keys given by platform_queue_key (tests, fuzzing), fed into the queue as it has room,
// before any key of the backend.
struct KeyScript {
    // Codes in the order given.
    int16_t codes[kKeyScriptSize];
    // Index of the next code to feed.
    int32_t next;
    // Codes given.
    int32_t count;
};

extern KeyScript key_script;

// Empties the queue and the script.
void keyboard_clear();
// Codes that still fit in the queue.
int32_t keyboard_room();
// Appends one code; false when the queue is full.
bool keyboard_push(int16_t code);
// An extended key: 0 and then its PC scan code, both or neither.
void keyboard_push_extended(int16_t scan_code);
// Takes the oldest code; false when none is waiting.
bool keyboard_pop(int16_t &code);
// The no-wait read of inkey: the next code, or 0 after a rest of about 5 ms when none is
// waiting (ESC on the memory screen, whose keys come only from the queue).
int16_t keyboard_read_no_wait();
