// One event of the career calendar: a championship, a rally or a tournament, run as the
// single child of this container, with the player's place in it kept as the career's
// result. The career code names the event's record before the first race.
#pragma once
#include <cstdint>

#include "game/gamedata/containers/EventContainer.h"
#include "libs/genericlib/ObjectId.h"

namespace DB {
struct CareerEvent;
}

namespace GameData {

class DynamicPilot;

class CareerEventContainer : public EventContainer {
public:
    CareerEventContainer();

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kCareerEventContainerType; }
    // The child's standings are the career event's: nothing to compute here.
    StandingsCalculator GetStandingsFunctor() const override;
    bool ResetRaceSetup() override { return true; }
    bool Reset() override;
    // Names the record's championship, rally or tournament to the player choice.
    void OnEventStarted() override;
    void OnEventEnded() override { Ended = true; }
    // The player's place in the child event's standings.
    void OnEnd() override;
    // Once the child has ended; also when no record named a child, so that the event ends.
    bool IsLastEvent() override;

    // Plans the child of the record's kind with the record's roster; a record the career
    // look-ups do not know plans nothing.
    void SetCareerEvent(const DB::CareerEvent& record);

    // The career driver; the container never owns it.
    DynamicPilot* Pilot = nullptr;
    bool Ended = false;
    // The career event record's id; empty after Reset.
    ZUN::CObjectId Event;

    ZUN_METADATA_DECLARE(CareerEventContainer);

private:
    const DB::CareerEvent* FindRecord() const;
};

} // namespace GameData
