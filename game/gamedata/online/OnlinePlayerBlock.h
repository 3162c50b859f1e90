// What a car's configuration carries of its online player: who he is in the session (the
// live orders of an online race read it) and the colour that marks him.
#pragma once
#include <cstdint>

struct OnlinePlayerBlock {
    static constexpr size_t kNameLength = 32;

    char16_t m_szName[kNameLength] = {};
    uint64_t m_uiPlayerId = 0;
    // With the player id, the participant's id in an online series.
    uint64_t m_uiParticipantType = 0;
    bool m_bIsLocal = false;
    bool m_bFlag2 = false;
    bool m_bFlag3 = false;
    int32_t m_iListIndex = 0;
    // Alpha, red, green, blue.
    uint8_t m_aColour[4] = {255, 255, 255, 255};
};
