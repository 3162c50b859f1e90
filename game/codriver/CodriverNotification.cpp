/*
 * Leaves the empty value to each block's own Reset, so a new field needs its default there and not
 * here.
 */
#include "game/codriver/CodriverNotification.h"

void CodriverNotification::EmptyDamageRequest(VoiceDamageRequest& block) const { block.Reset(); }

void CodriverNotification::EmptyPacenoteRequest(VoicePacenoteRequest& block) const { block.Reset(); }

void CodriverNotification::EmptySplitTimeRequest(VoiceEventRequest& block) const { block.Reset(); }

void CodriverNotification::EmptyRaceRequest(VoiceEventRequest& block) const { block.Reset(); }
