// The session's record of one player: his lobby status and car choice, sent by each machine
// about itself (messages 66 and 67, and the entries of the host's welcome block), and the
// list of them the session keeps by player id.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "libs/network/messages/MsgExecutor.h"

namespace ONLINE {

class BasePlayerData : public NET::SerializableInterface {
public:
    // Status, 4 bytes; id, 8 bytes; then the extra fields.
    void Write(NET::BitStream& stream) const override;
    // False when the stream ran short.
    bool Read(NET::BitStream& stream) override;
    virtual void WriteExtra(NET::BitStream& stream) const = 0;
    virtual void ReadExtra(NET::BitStream& stream) = 0;

    uint64_t m_uiPlayerId = 0;
    int32_t m_iStatus = 0;
    // Never sent: each machine copies it from its own net player.
    std::u16string m_sName;
};

class PlayerData : public BasePlayerData {
public:
    static constexpr uint32_t kChoiceCount = 4;
    // Bytes of a record on the wire.
    static constexpr uint32_t kWireSize = 4 + 8 + 8 * kChoiceCount;

    void WriteExtra(NET::BitStream& stream) const override;
    void ReadExtra(NET::BitStream& stream) override;

    // A vehicle-derived id, the vehicle id, the livery id, and one carried but never set.
    uint64_t m_aChoiceIds[kChoiceCount] = {};
};

// The player list: one record per 64-bit id, in id order.
class TPlayerDataContainer {
public:
    PlayerData* Find(uint64_t id);
    const PlayerData* Find(uint64_t id) const;
    uint32_t Remove(uint64_t id) { return uint32_t(m_aRecords.erase(id)); }
    void Clear() { m_aRecords.clear(); }
    // Reads a record, stores it under its id (replacing an older one, whose name is lost)
    // and answers its id; wasKnown tells whether the id had a record. A record that runs
    // short is not stored and answers 0 with the stream's read failure set.
    uint64_t ReadFromStream(NET::BitStream& stream, bool* wasKnown);
    void Set(const PlayerData& record, uint64_t id);
    void GetIds(std::vector<uint64_t>& out) const;
    size_t Count() const { return m_aRecords.size(); }

private:
    std::map<uint64_t, PlayerData> m_aRecords;
};

} // namespace ONLINE
