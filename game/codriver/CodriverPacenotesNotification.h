// The co-driver's call of one pace-note point: up to eight note words, said one after the
// other.
#pragma once
#include <cstdint>

#include "game/codriver/CodriverNotification.h"
#include "libs/genericlib/ObjectId.h"

class CodriverPacenotesNotification : public CodriverNotification {
public:
    static constexpr uint32_t kMaxNotes = 8;
    struct Note {
        ZUN::CObjectId Id; // the empty-name id by default
        int32_t Value = 0;
    };

    CodriverPacenotesNotification() : CodriverNotification(kPacenotes) {}
    // The count and the first count notes into the voice's pace-note block.
    virtual void FillRequest(VoicePacenoteRequest& block) const;

    uint32_t NoteCount = 0;
    Note Notes[kMaxNotes];
};
