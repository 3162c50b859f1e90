// The system asking the program to end (SIGTERM from `kill` or a session ending, SIGINT
// from Ctrl+C in a terminal): once installed, neither ends the process where it stands; each
// is only noted, and the game quits at its next frame as a player who confirmed the quit
// does, with its normal shutdown. A second one before the first was answered (Reset) ends
// the process as the system's default does.
#pragma once

namespace ZUN {

class EndSignals {
public:
    // Catches both from now on; a second call changes nothing. False when the system refused.
    static bool Install();
    // Whether one arrived since the install (or the last Reset).
    static bool Received();
    // The number of the last one that arrived; 0 for none.
    static int LastSignal();
    // Forgets what arrived (a test, or a program that answered it and goes on).
    static void Reset();
};

} // namespace ZUN
