// What a scripted run of the program does on each of the director's frames (the player's
// inputs played from a script, the main loop ended on reaching a phase): the director calls
// the one hook installed for the process at its frame's start, and keeps no state of it.
// Installed by a library above the director (the run report's), so that the director names
// none of it.
#pragma once

namespace ZUN {
class CEngine;
}

class CGDController;

class IDirectorFrameHook {
public:
    virtual ~IDirectorFrameHook() = default;
    // The frame's start, before the platform's invitations are told to the game.
    virtual void BeforeInvites(CGDController& director) = 0;
    // After them, before the race's frame; `engine` is the one the director's host runs on
    // (null: none), whose main loop the hook may stop.
    virtual void AfterInvites(CGDController& director, ZUN::CEngine* engine) = 0;
};
