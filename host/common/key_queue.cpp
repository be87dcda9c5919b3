// The desktop hosts' queue of keys not yet handed to the game.
#include "host/common/key_queue.h"

void queue_key(KeyQueue& queue, const PcKey& pressed)
{
    if (pressed.key.length == 0 || queue.count == key_queue_size) return;
    queue.keys[(queue.first + queue.count) % key_queue_size] = pressed;
    ++queue.count;
}

PcKey take_key(KeyQueue& queue)
{
    if (queue.count == 0) return PcKey{Key{0, {0, 0}}, 0};
    const PcKey next = queue.keys[queue.first];
    queue.first = (queue.first + 1) % key_queue_size;
    --queue.count;
    return next;
}
