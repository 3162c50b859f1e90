// Which thread is the game's main thread: recorded once by the application's start-up, asked
// by code that may run on a loading thread and must then defer its engine work.
#pragma once

// Makes the calling thread the main thread.
void RecordMainThread();
// Forgets the recorded thread (tests).
void ForgetMainThread();
// True when no main thread is recorded yet or the caller is the recorded one.
bool IsMainThread();
