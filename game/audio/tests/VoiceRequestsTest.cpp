/*
 * Fills each voice request block with values, calls Reset and checks the empty state: flags and
 * values 0, ids equal to kInvalidVoiceRequestId, part and level -1.
 */
#include "game/audio/VoiceRequests.h"

#include <gtest/gtest.h>

TEST(VoiceRequests, EmptyBlocksHoldNoFlagsTheInvalidIdAndNoPartOrLevel)
{
    EXPECT_TRUE(kInvalidVoiceRequestId.IsEqual(ZUN::CObjectId("Invalid")));
    EXPECT_FALSE(kInvalidVoiceRequestId.IsEqual(ZUN::CObjectId()));

    VoiceEventRequest event;
    event.Active = 1;
    event.Id = ZUN::CObjectId("SPLIT_1");
    event.Value = 3;
    event.Reset();
    EXPECT_EQ(event.Active, 0);
    EXPECT_TRUE(event.Id.IsEqual(kInvalidVoiceRequestId));
    EXPECT_EQ(event.Value, 0);

    VoiceDamageRequest damage;
    damage.Valid = 1;
    damage.Part = 2;
    damage.Level = 1;
    damage.Generic = 1;
    damage.Reset();
    EXPECT_EQ(damage.Valid, 0);
    EXPECT_EQ(damage.Part, -1);
    EXPECT_EQ(damage.Level, -1);
    EXPECT_EQ(damage.Generic, 0);

    VoicePacenoteRequest notes;
    notes.NoteCount = 2;
    // Slot 7 lies past the NoteCount of 2, so Reset must clear the whole array and not just the
    // counted notes.
    notes.Notes[7].Id = ZUN::CObjectId("LEFT_3");
    notes.Notes[7].Value = 1;
    notes.Reset();
    EXPECT_EQ(notes.NoteCount, 0);
    for (const VoicePacenoteRequest::Note& n : notes.Notes) {
        EXPECT_TRUE(n.Id.IsEqual(kInvalidVoiceRequestId));
        EXPECT_EQ(n.Value, 0);
    }
}
