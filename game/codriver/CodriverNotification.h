// What a co-driver controller hands the co-driver to say: a notice of one kind, which fills
// the voice's request block of its kind and leaves the others empty.
#pragma once
#include <cstdint>

#include "game/audio/VoiceRequests.h"

class CodriverNotification {
public:
    enum Kind : int32_t { kDamages = 1, kPacenotes = 2, kSplitTime = 3, kRace = 4 };

    explicit CodriverNotification(int32_t kind) : NotificationKind(kind) {}
    virtual ~CodriverNotification() = default;

    // The empty value of each block, for the kinds this notice is not.
    virtual void EmptyDamageRequest(VoiceDamageRequest& block) const;
    virtual void EmptyPacenoteRequest(VoicePacenoteRequest& block) const;
    virtual void EmptySplitTimeRequest(VoiceEventRequest& block) const;
    virtual void EmptyRaceRequest(VoiceEventRequest& block) const;

    int32_t GetKind() const { return NotificationKind; }

    int32_t NotificationKind;
};
