// The co-driver's comment at a split point: the message group its split-time tree chose.
#pragma once
#include <cstdint>

#include "game/codriver/CodriverNotification.h"
#include "libs/genericlib/ObjectId.h"

class CodriverSplitTimeNotification : public CodriverNotification {
public:
    CodriverSplitTimeNotification() : CodriverNotification(kSplitTime) {}
    // Id, value, and active = valid into the voice's event block.
    virtual void FillRequest(VoiceEventRequest& block) const;

    ZUN::CObjectId MessageGroupId; // the empty-name id by default
    int32_t Value = 0;
    uint8_t Valid = 0; // 1 when made from a tree's result

protected:
    explicit CodriverSplitTimeNotification(int32_t kind) : CodriverNotification(kind) {}
};
