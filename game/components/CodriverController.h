// What the co-driver component polls for notices, and the notices themselves: the least of
// the co-driver that the vehicle components speak to.
#pragma once
#include <cstdint>

// What the co-driver asks its voice for.
struct CodriverVoiceRequest {
    bool General = false;
    uint8_t SeverityCode = 255;
    uint32_t MessageId = 0;
    uint8_t Flag = 0;
};

class CodriverNotification {
public:
    virtual ~CodriverNotification() = default;
    // The message the notice maps to; 0 for none.
    virtual uint32_t GetMessageId() const { return 0; }
    virtual void FillVoiceRequest(CodriverVoiceRequest& request) const { request.MessageId = GetMessageId(); }
};

class CodriverController {
public:
    CodriverController() = default;
    CodriverController(const CodriverController&) = delete;
    CodriverController& operator=(const CodriverController&) = delete;
    virtual ~CodriverController() = default;
    virtual bool HasNotification() const = 0;
    // Null when nothing waits.
    virtual CodriverNotification* PopNotification() = 0;
    virtual void Enqueue(const CodriverNotification& notification) = 0;
    virtual void Idle() {}
    virtual void Clear() = 0;
};
