/*
 * Maps a damage report to the voice's zero-based numbers: kBrakes with kHigh gives part 2, level
 * 1, generic 0.
 */
#include "game/codriver/CodriverDamagesNotification.h"

void CodriverDamagesNotification::FillRequest(VoiceDamageRequest& block) const
{
    block.Valid = Flag;
    block.Part = Type >= kEngine && Type <= kGearbox ? Type - kEngine : -1;
    block.Level = Severity == kLow ? 0 : (Severity == kHigh ? 1 : -1);
    block.Generic = Type == kGeneral ? 1 : 0;
}
