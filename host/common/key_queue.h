#pragma once
// The keys a desktop host has taken from its system and not yet handed to the game, in the
// order they came, each with the shift-state byte of its own event. A full queue drops the
// key, as a PC's keyboard buffer does.
#include <cstdint>

#include "host/common/keymap.h"
#include "input/platform.h"

inline constexpr int key_queue_size = 64;

struct KeyQueue {
    PcKey keys[key_queue_size];
    int first;
    int count;
};

// Queues a key the table gave (a key of no length is no key and is not queued).
void queue_key(KeyQueue& queue, const PcKey& pressed);
// The first key queued, taken off the queue; a key of no length when there is none.
PcKey take_key(KeyQueue& queue);
