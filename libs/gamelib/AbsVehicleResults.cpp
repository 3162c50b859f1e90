// Reflection and wreck bookkeeping of a participant's results.
#include "libs/gamelib/AbsVehicleResults.h"

#include <cstring>
#include <type_traits>

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/MetadataRegistration.h"

// Keeps one participant's results as a plain block of values that can be zeroed in one go and
// reached by key through the metadata. The constructor runs Clear, so a new record starts at zero.
// SetWreck records a wreck and its reason first and then, on request, notifies the current race.
// The enum table supplies the text names of the wreck reasons.
const ZUN::Metadata::XmlEnum* GetXmlEnum(EXR_WreckReason)
{
    // Names are paired with explicit values because position and value differ: the first entry
    // stands for -1, not 0.
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"EXR_WR_INVALID", -1}, {"EXR_WR_RIDER_INJURED", 0}, {"EXR_WR_BIKE_DAMAGED", 1}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

// fRaceTimeHistory and fChallengeDamage are not registered, so they have no key here although they
// are part of the record.
ZUN_METADATA_DEFINE(CAbsVehicleResults, "CAbsVehicleResults")
{
    using R = CAbsVehicleResults;
    c.Member("iLap", &R::iLap);
    c.Member("fRaceTime", &R::fRaceTime);
    c.Member("fPrevRaceTime", &R::fPrevRaceTime);
    c.Member("fLapTime", &R::fLapTime);
    c.Member("fPrevLapTime", &R::fPrevLapTime);
    c.Member("fBestLap", &R::fBestLap);
    c.Member("fBestLapBackup", &R::fBestLapBackup);
    c.Member("fPartialRaceTime", &R::fPartialRaceTime);
    c.Member("fPartialLapTime", &R::fPartialLapTime);
    c.Member("fBestPartialTime", &R::fBestPartialTime);
    c.Member("fLapTimeHistory", &R::fLapTimeHistory);
    c.Member("fPenaltyTime", &R::fPenaltyTime);
    c.Member("iPos", &R::iPos);
    c.Member("bFinish", &R::bFinish);
    c.Member("bOut", &R::bOut);
    c.Member("bDisconnected", &R::bDisconnected);
    c.Member("fDistanceRun", &R::fDistanceRun);
    c.Member("bBlackFlag", &R::bBlackFlag);
    c.Member("bFastForwardUsed", &R::bFastForwardUsed);
    c.Member("eChallengeReason", &R::eChallengeReason);
    c.Member("iNOfOvertakes", &R::iNOfOvertakes);
    c.Member("iNOfSufferedOvertakes", &R::iNOfSufferedOvertakes);
    c.Member("iFallCount", &R::iFallCount);
    c.Member("iNOfCuts", &R::iNOfCuts);
    c.Member("iNOfSectors", &R::iNOfSectors);
    c.Member("iNOfZeroBurnOuts", &R::iNOfZeroBurnOuts);
    c.Member("iMaxWrongWayLapsDone", &R::iMaxWrongWayLapsDone);
    c.Member("fSecondsWheelie", &R::fSecondsWheelie);
    c.Member("fSecondsStoppie", &R::fSecondsStoppie);
    c.Member("fSecondsPowerSlide", &R::fSecondsPowerSlide);
    c.Member("fDriverDamage", &R::fDriverDamage);
    c.Member("fEngineDamage", &R::fEngineDamage);
    c.Member("fBrakeDamage", &R::fBrakeDamage);
    c.Member("fDamperDamage", &R::fDamperDamage);
    c.Member("fSteerDamage", &R::fSteerDamage);
    c.Member("fDistanceFromEnd", &R::fDistanceFromEnd);
    c.Member("fRealDistanceFromEnd", &R::fRealDistanceFromEnd);
    c.Member("fMaxSpeed", &R::fMaxSpeed);
    c.Member("fChallengeSpeed", &R::fChallengeSpeed);
    c.Member("bWreck", &R::bWreck);
    c.Member("eWreckReason", &R::eWreckReason);
}

void CAbsVehicleResults::Clear()
{
    // Zeroing raw bytes is only valid while the members stay plain data; adding a string or a
    // container, for example, stops the build here.
    static_assert(std::is_trivially_copyable_v<CAbsVehicleResults>);
    // Zero is also the value of EXR_WR_RIDER_INJURED, so eWreckReason means something only while
    // bWreck is set. Best laps become 0 too, not kNoRaceTime, and GetValidRaceTime then gives -1.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

int32_t CAbsVehicleResults::SetWreck(bool notify, int32_t reason)
{
    bWreck = true;
    // The number is stored without a range check, so callers choose a value the enum knows.
    eWreckReason = EXR_WreckReason(reason);
    // The record is already updated when listeners hear of it. Reason 1 sends the event with a
    // reason and 0 the plain one; -1 is non-zero and so counts as a reason. Without a current race
    // the wreck is still recorded, just not announced.
    if (notify && CurrentRace) CurrentRace->Notify(reason != 0 ? RaceEvent_VehicleWreckedWithReason : RaceEvent_VehicleWrecked, 0);
    return reason;
}
