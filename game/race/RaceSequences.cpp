/*
 * Keeps the one global pointer to the current world's sequences, which may be null, and splits a
 * clock time into six digit variables.
 */
#include "game/race/RaceSequences.h"

#include "libs/genericlib/ObjectId.h"

namespace {
RaceSequences* s_current = nullptr;
const uint64_t kDigitNames[6] = {HashName64("DigitH0"), HashName64("DigitH00"), HashName64("DigitM0"),
                                 HashName64("DigitM00"), HashName64("DigitS0"), HashName64("DigitS00")};
} // namespace

RaceSequences* RaceSequences::GetCurrent() { return s_current; }

void RaceSequences::SetCurrent(RaceSequences* sequences) { s_current = sequences; }

void RaceSequences::WriteClockDigits(RaceSequences& sequences, int hours, int minutes, int seconds)
{
    // Tens come before units, in the order of kDigitNames: 12:01:05 gives 1, 2, 0, 1, 0, 5.
    const int values[6] = {hours / 10, hours % 10, minutes / 10, minutes % 10, seconds / 10, seconds % 10};
    for (int i = 0; i < 6; ++i) sequences.SetVariable(kDigitNames[i], values[i]);
}
