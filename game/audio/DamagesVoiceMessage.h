// The co-driver's damage report: a recording per part group and level, or the report on
// the car as a whole.
#pragma once
#include <cstdint>

#include "game/audio/VoiceMessage.h"
#include "game/audio/VoiceRequests.h"

class DamagesVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 14;
    // Rows 0..5 low, 6..11 high, 12 the whole car.
    static constexpr int kTableSize = 13;
    static constexpr int kGeneric = 12;
    DamagesVoiceMessage();

    void SetRequest(const VoiceDamageRequest& request) { m_request = request; }
    const VoiceDamageRequest& GetRequest() const { return m_request; }
    void Start() override;
    void Reset() override;
    bool LoadMessageConfig(const CXR_XmlElement* element) override;
    int32_t GetTableEntry(int i) const { return i >= 0 && i < kTableSize ? m_table[i] : -1; }

private:
    VoiceDamageRequest m_request;
    int32_t m_table[kTableSize];
};
