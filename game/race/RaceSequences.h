// The light sequences and variables of the race's 3D world, as the flow's states drive
// the trackside start lights and clock. A headless race has none: the states then leave
// the world alone.
#pragma once
#include <cstdint>

class RaceSequences {
public:
    virtual ~RaceSequences() = default;
    // Whether a sequence of that name hash exists and was started.
    virtual bool StartSequence(uint64_t nameHash) = 0;
    virtual void SetVariable(uint64_t nameHash, int value) = 0;

    // The current world's sequences (not owned), or null.
    static RaceSequences* GetCurrent();
    static void SetCurrent(RaceSequences* sequences);

    // The six start-clock digits, tens and units of hours, minutes and seconds, in this order.
    static void WriteClockDigits(RaceSequences& sequences, int hours, int minutes, int seconds);
};
