// The race's per-participant results record and its reflection (the member names are the
// keys of saved and online results).
#include "game/gamedata/results/AbsVehicleResults.h"

#include <atomic>
#include <cstring>

namespace {
// One sender shared by all the results records. While it is null, SetWreck records the wreck and
// tells nobody.
std::atomic<CAbsVehicleResults::RaceEventSender> s_raceEventSender{nullptr};
} // namespace

// The unnamed parameter only selects this overload by enum type; its value is never read. The
// tables are function statics, so the returned pointer stays valid after the call.
const ZUN::Metadata::XmlEnum* GetXmlEnum(EXR_WreckReason)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"EXR_WR_INVALID", -1}, {"EXR_WR_RIDER_INJURED", 0}, {"EXR_WR_BIKE_DAMAGED", 1}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

void CAbsVehicleResults::SetRaceEventSender(RaceEventSender sender) { s_raceEventSender.store(sender); }

// The constructor relies on this to initialise the fields. Writing raw zero bytes over the object
// holds only while it has no virtual methods and no members that own memory, such as a string or
// vector.
void CAbsVehicleResults::Clear()
{
    // A plain record of numbers, flags and an enumeration: zero is every member's clear value.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

// With notify, reason 1 sends 238 and reason 0 sends 239; any other non-zero value, -1 included,
// also goes out as 238.
int32_t CAbsVehicleResults::SetWreck(bool notify, int32_t reason)
{
    // The record is filled in before the event goes out, so a sender that reads it back already
    // sees the wreck.
    bWreck = true;
    eWreckReason = static_cast<EXR_WreckReason>(reason);
    if (notify) {
        // Loaded once into a local, so the null test and the call use the same pointer even if
        // another thread replaces the sender in between.
        if (RaceEventSender send = s_raceEventSender.load())
            send(reason != 0 ? kEventWrecked : kEventRiderInjured);
    }
    return reason;
}

void CAbsVehicleResults::ClearWreck()
{
    bWreck = false;
    // Zero already stands for an injured rider, so having no reason needs -1.
    eWreckReason = EXR_WR_INVALID;
}

float CAbsVehicleResults::GetValidRaceTime() const
{
    // Both bounds are exclusive: 95.5 comes back unchanged, while 0 and 3600 give -1. A NaN fails
    // the comparisons and gives -1 too.
    return fRaceTime > 0.0f && fRaceTime < kNoRaceTime ? fRaceTime : -1.0f;
}

ZUN_METADATA_DEFINE(CAbsVehicleResults, "CAbsVehicleResults")
{
    using R = CAbsVehicleResults;
    // The key is the string, not the C++ name: a field can be renamed without touching its key,
    // but editing the string changes it.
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
