/*
 * Clamps the count to kMaxNotes before copying: a NoteCount of 11 is sent as 8 notes.
 */
#include "game/codriver/CodriverPacenotesNotification.h"

void CodriverPacenotesNotification::FillRequest(VoicePacenoteRequest& block) const
{
    const uint32_t count = NoteCount < kMaxNotes ? NoteCount : kMaxNotes;
    block.NoteCount = int32_t(count);
    for (uint32_t i = 0; i < count; ++i) {
        block.Notes[i].Id = Notes[i].Id;
        block.Notes[i].Value = Notes[i].Value;
    }
}
