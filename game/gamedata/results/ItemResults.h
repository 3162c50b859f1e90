// The result of one participant inside an event result. Each kind of event keeps its own
// record class; the event result fills, folds, clears, copies and clones them through
// this base without knowing which, and a saved record comes back as its own class.
#pragma once
#include <cstdint>

#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

class CAbsVehicleResults;

namespace GameData {

class EventResult;

class ItemResults {
public:
    ItemResults() = default;
    ItemResults(const ItemResults&) = default;
    ItemResults& operator=(const ItemResults&) = default;

    // Each concrete class answers its own descriptor; its id is the "ClassID".
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kItemResultsType; }
    virtual ~ItemResults() = default;
    // Adds the outcome of one finished race or stage; called only when the event result
    // holds an item of this record's participant, which the record looks up itself.
    virtual void Accumulate(const EventResult& result) = 0;
    // Takes the participant and its driver; the base has no use for the vehicle results.
    virtual void SetFromVehicleResults(const ParticipantId& participant, const ZUN::CObjectId& driver,
                                       const CAbsVehicleResults& vehicleResults);
    virtual void WriteVehicleResults(CAbsVehicleResults& vehicleResults) const = 0;
    // Forgets the record's own values; the ids and Static stay.
    virtual void Clear() = 0;
    // Back to a new record: default participant, empty driver, not static.
    virtual void Reset();
    // A copy from the engine allocator, owned by the caller; null when none could be had.
    virtual ItemResults* Clone() const = 0;
    // False, and nothing changed, when the other record's class does not suit this one;
    // a class answers false here exactly when CanCopyFrom does.
    virtual bool CopyFrom(const ItemResults& other) = 0;
    // Whether CopyFrom would take the other record: by default one of this class or of a
    // class derived from it. Lets an event result refuse a whole copy before touching any item.
    virtual bool CanCopyFrom(const ItemResults& other) const { return other.GetTypeDescriptor()->IsA(*GetTypeDescriptor()); }

    uint64_t GetClassId() const { return StructIdOf(*GetTypeDescriptor()); }

    const ParticipantId& GetParticipant() const { return m_ParticipantHash; }
    const ZUN::CObjectId& GetGameObjHash() const { return m_oGameObjHash; }
    bool IsStatic() const { return m_bStatic; }
    void SetParticipant(const ParticipantId& participant) { m_ParticipantHash = participant; }
    void SetGameObjHash(const ZUN::CObjectId& driver) { m_oGameObjHash = driver; }
    void SetStatic(bool value) { m_bStatic = value; }
    // The fields every record shares, for the derived CopyFrom.
    bool CopyBaseFrom(const ItemResults& other);

    ZUN_METADATA_DECLARE(ItemResults);

protected:
    // Whether the other record is of exactly that class, not of one derived from it.
    static bool IsExactly(const ItemResults& other, const ZUN::TypeDescriptor& type)
    {
        return other.GetTypeDescriptor()->GetId() == type.GetId();
    }

private:
    ParticipantId m_ParticipantHash;
    ZUN::CObjectId m_oGameObjHash;
    bool m_bStatic = false;
};

} // namespace GameData
