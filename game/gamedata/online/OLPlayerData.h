// One player of an online session: who he is in the session and the race, his driver and
// car records, colour, cups and rank, and whether he dropped out of the race.
#pragma once
#include <cstdint>
#include <string_view>

#include "libs/genericlib/ObjectId.h"

struct OnlinePlayerBlock;

namespace DB {
class IPilot;
class Vehicle;
}

namespace GameData {

class OLBasePlayerData {
public:
    static constexpr size_t kNameLength = 32;

    OLBasePlayerData() = default;
    OLBasePlayerData(const OLBasePlayerData&) = default;
    OLBasePlayerData& operator=(const OLBasePlayerData&) = default;
    virtual ~OLBasePlayerData() = default;

    // Cut to the name's 31 units; none gives the empty name.
    void SetName(const char16_t* name);
    std::u16string_view GetName() const { return m_szName; }
    // The colour a car shows of its player: written to, read from the online block of the
    // car's configuration.
    virtual void WriteColour(OnlinePlayerBlock&) const {}
    virtual void ReadColour(const OnlinePlayerBlock&) {}

    char16_t m_szName[kNameLength] = {};
    uint64_t m_uiPlayerId = 0;
    // With the player id, the participant's id in an online series; kept as a whole field.
    uint64_t m_uiParticipantType = 0;
    bool m_bIsLocal = false;
    bool m_bFlag2 = false;
    // The local player's head-to-head partner on a super special stage.
    bool m_bFlag3 = false;
    // Position among the session's present players; its parity is the side on a super
    // special stage.
    int32_t m_iListIndex = 0;
};

class OLPlayerData : public OLBasePlayerData {
public:
    // The id of the driver record, the participant's game object in results; the empty
    // id when the player has no driver.
    ZUN::CObjectId GetDriverId() const;
    void WriteColour(OnlinePlayerBlock& block) const override;
    void ReadColour(const OnlinePlayerBlock& block) override;

    const DB::IPilot* m_pDriver = nullptr;
    const DB::Vehicle* m_pCar = nullptr;
    uint8_t m_aColour[4] = {255, 255, 255, 255};
    int32_t m_iCups = 0;
    int32_t m_iRankLevel = 0;
    int32_t m_iRank = 0;
    // Dropped out of the race: his race row scores nothing.
    bool m_bDisconnected = false;
};

} // namespace GameData
