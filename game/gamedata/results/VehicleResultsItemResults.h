// Challenge and time-attack results: a whole copy of the participant's vehicle results at
// the end of the run, which the challenge rules and the ghost tables read afterwards.
#pragma once

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/ItemResults.h"
#include "libs/genericlib/Memory.h"

namespace GameData {

// The two records differ only in their class.
template <typename Self, const ZUN::TypeDescriptor& Type>
class VehicleResultsItemResults : public ItemResults {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &Type; }
    // A run is not added to another.
    void Accumulate(const EventResult&) override {}
    void SetFromVehicleResults(const ParticipantId& participant, const ZUN::CObjectId& driver,
                               const CAbsVehicleResults& vehicleResults) override
    {
        ItemResults::SetFromVehicleResults(participant, driver, vehicleResults);
        VehicleResults = vehicleResults;
    }
    void WriteVehicleResults(CAbsVehicleResults&) const override {}
    void Clear() override { VehicleResults.Clear(); }
    void Reset() override
    {
        ItemResults::Reset();
        Clear();
    }
    ItemResults* Clone() const override { return MemNew<Self>(static_cast<const Self&>(*this)); }
    bool CopyFrom(const ItemResults& other) override
    {
        if (!CanCopyFrom(other)) return false;
        VehicleResults = static_cast<const VehicleResultsItemResults&>(other).VehicleResults;
        return CopyBaseFrom(other);
    }
    bool CanCopyFrom(const ItemResults& other) const override { return IsExactly(other, Type); }

    const CAbsVehicleResults& GetVehicleResults() const { return VehicleResults; }

private:
    CAbsVehicleResults VehicleResults;
};

class ChallengeItemResults final
    : public VehicleResultsItemResults<ChallengeItemResults, kChallengeItemResultsType> {};

class TimeAttackItemResults final
    : public VehicleResultsItemResults<TimeAttackItemResults, kTimeAttackItemResultsType> {};

} // namespace GameData
