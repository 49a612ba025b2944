#pragma once
// What the HUD last told the player about saving, and when it reminds them again.

struct SaveWatch {
    // 0 saving, 1 not saving, 2 failing: the store's state the player last heard of.
    int told = 0;
    bool noticeDue = false;    // a word waits for the message or notice slot to be free
    int remindAtFrame = 0;     // while not saving, the notice comes back from this frame on
    // Frames between reminders while progress is not being saved (half a minute).
    static constexpr int remindEvery = 1800;
};
