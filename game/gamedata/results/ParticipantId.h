// Who a result belongs to: a local player, a computer driver or a ghost by the id of its
// configuration, driver or ghost name, or an online player by the custom id the online
// service gave it. Keys every participant result and the containers' participant maps.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

class ParticipantId {
public:
    // The empty id with no custom id.
    ParticipantId() = default;
    // A player configuration, a driver or a ghost name.
    explicit ParticipantId(const ZUN::CObjectId& id) : m_oId(id) {}
    // An online player, known only by its custom id (0 would mean none).
    static ParticipantId ConstructFromGuid(uint64_t customGuid)
    {
        ParticipantId p;
        p.m_uiCustomGuid = customGuid;
        return p;
    }
    ParticipantId(const ParticipantId&) = default;
    ParticipantId& operator=(const ParticipantId&) = default;
    // Derived participant records are released through this type.
    virtual ~ParticipantId() = default;

    const ZUN::CObjectId& GetId() const { return m_oId; }
    uint64_t GetCustomGuid() const { return m_uiCustomGuid; }
    bool HasCustomGuid() const { return m_uiCustomGuid != 0; }

    // Online players are told apart by their custom id alone; the others by the two hash
    // words of their id. One kind never equals the other.
    bool IsEqual(const ParticipantId& o) const
    {
        if (HasCustomGuid() != o.HasCustomGuid()) return false;
        return HasCustomGuid() ? m_uiCustomGuid == o.m_uiCustomGuid : m_oId.IsEqual(o.m_oId);
    }
    bool IsDifferent(const ParticipantId& o) const { return !IsEqual(o); }
    // Strict weak order agreeing with IsEqual: ids without a custom id first, by their
    // unsigned hash (high word first); then online players by their custom id.
    bool IsLess(const ParticipantId& o) const
    {
        if (HasCustomGuid() != o.HasCustomGuid()) return o.HasCustomGuid();
        return HasCustomGuid() ? m_uiCustomGuid < o.m_uiCustomGuid : m_oId.IsLess(o.m_oId);
    }

    bool operator==(const ParticipantId& o) const { return IsEqual(o); }
    bool operator<(const ParticipantId& o) const { return IsLess(o); }

    ZUN_METADATA_DECLARE(ParticipantId);

private:
    ZUN::CObjectId m_oId;
    uint64_t m_uiCustomGuid = 0;
};
