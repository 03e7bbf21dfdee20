// keyboard.cpp: the queue of key codes between the backends and inkey
#include "graphics/platform/keyboard.h"

#include "graphics/platform/backend.h"
#include "graphics/platform/key_codes.h"
#include "graphics/platform/platform.h"

KeyQueue keys;
KeyScript key_script;

namespace {
// Moves script codes into the queue while it has room.
void feed_script() {
    while (key_script.next < key_script.count && keyboard_push(key_script.codes[key_script.next]))
        ++key_script.next;
    // All fed: the whole script is free again.
    if (key_script.next == key_script.count) key_script.next = key_script.count = 0;
}
}  // namespace

void keyboard_clear() {
    keys.head = 0;
    keys.count = 0;
    key_script.next = 0;
    key_script.count = 0;
}

int32_t keyboard_room() {
    return kKeyQueueSize - keys.count;
}

bool keyboard_push(int16_t code) {
    if (keys.count >= kKeyQueueSize) return false;
    keys.codes[(keys.head + keys.count) % kKeyQueueSize] = code;
    ++keys.count;
    return true;
}

void keyboard_push_extended(int16_t scan_code) {
    // Both codes or neither, so that a scan code is never read as a character.
    if (keys.count + 2 > kKeyQueueSize) return;
    keyboard_push(kExtendedKey);
    keyboard_push(scan_code);
}

bool keyboard_pop(int16_t &code) {
    if (keys.count == 0) return false;
    code = keys.codes[keys.head];
    keys.head = (keys.head + 1) % kKeyQueueSize;
    --keys.count;
    return true;
}

int16_t keyboard_read_no_wait() {
    int16_t code = 0;
    feed_script();
    if (keyboard_pop(code)) return code;
    if (backend.kind == Backend::kMemory) return kCharEscape;
    backend_poll_keys();
    if (keyboard_pop(code)) return code;
    // A prompt polls in a loop; the rest keeps that loop from using the processor.
    backend_idle();
    return 0;
}

bool platform_queue_key(int16_t code) {
    if (key_script.count >= kKeyScriptSize) return false;
    key_script.codes[key_script.count++] = code;
    return true;
}
