// A stage raced by the player's car and computer drivers to the last finish, every car
// driven by its computer driver (the player's too, as a special car): racedemo's fields and
// the race benchmarks run it one way. It hears the race's finishes and hashes the race's
// final state, so that work on the race's speed can show it computes the same race.
#pragma once
#include <cstdint>
#include <functional>

#include "libs/gamelib/AbsRaceSettings.h"
#include "platform/engine/Object.h"

class CRace;
class CXR_PhysicsComponent;
class InstalledRace;

class FieldRace : public IObject {
public:
    static constexpr int kMaxDrivers = kMaxRaceVehicles - 1;

    // The participants of a field: the player's car of `car` (a special car, driven by its
    // computer driver, when `drivers` is above 0) and `drivers` computer drivers in the same
    // car, sharing the installation's three drivers; one lap of a single stage with the
    // trajectory help. The track is the caller's.
    static void FillSettings(CAbsRaceSettings& settings, int drivers, const char* car);

    // The race's state as a 64-bit digest (FNV-1a over the bits): each car's place, speed,
    // spin, orientation and engine speed, and its finish time. Equal races give equal
    // digests on one build of the program.
    static uint64_t StateHash(const CRace& race);

    // Listens to `race`'s finishes of its first `cars` cars, printing each when `print`; the
    // race hears those cars' physics meanwhile.
    FieldRace(CRace& race, int cars, bool print);
    ~FieldRace() override;
    FieldRace(const FieldRace&) = delete;
    FieldRace& operator=(const FieldRace&) = delete;

    // Steps the race until every car has finished or `giveUpAfter` seconds of race time have
    // passed, calling `afterStep` (when given) after each step. The steps run.
    int RunToLastFinish(InstalledRace& installed, float giveUpAfter, const std::function<void()>& afterStep = {});

    bool AllFinished() const;
    // A car's finish time on the race clock, or -1 while it has not finished.
    float FinishTime(int index) const { return index >= 0 && index < m_iCars ? m_afTimes[index] : -1.0f; }

    void OnNotify(IObject* from, int32_t event, uintptr_t data) override;

private:
    CXR_PhysicsComponent* Car(int index) const;

    CRace& m_race;
    int m_iCars;
    bool m_bPrint;
    float m_afTimes[kMaxRaceVehicles];
};
