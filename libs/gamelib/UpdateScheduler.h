// The schedule of the race's fixed step, read from "Data/RaceSchedulerConfiguration.xml":
// which updaters run in which step of a cycle. Its frequencies set the program's race
// step lengths.
#pragma once
#include <cstdint>
#include <string>

#include "libs/gamelib/BaseUpdater.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

inline constexpr const char* kRaceSchedulerConfigurationFile = "Data/RaceSchedulerConfiguration.xml";

// The program's race step values, from the loaded schedule (0.04 s, 0.01 s and 0.04 s
// before any file is read).
float GetRaceStepLength();
float GetPhysicsSubStep();
float GetRaceCycleLength();
float GetRaceCyclesPerSecond();
// Back to the values before any file: for a tool or test that runs races under several
// schedules in one process and must not hand its own to the next.
void ResetRaceStepValues();

class UpdateScheduler {
public:
    UpdateScheduler() = default;
    UpdateScheduler(const UpdateScheduler&) = delete;
    UpdateScheduler& operator=(const UpdateScheduler&) = delete;
    // Owns its updaters.
    ~UpdateScheduler();

    // The highest frequency a schedule may give the race step or an updater, Hz: each
    // updater run is a pass over the race's vehicles, and a step's slot table holds one
    // entry per run (a 200 MHz updater took over a gigabyte and a minute to lay out).
    static constexpr int32_t kMaxFrequency = 1000;

    // Replaces the program's schedule with the file's and sets the step values. A file that
    // cannot be read, or has a frequency that is not positive or above kMaxFrequency, or no
    // updater, is refused: the schedule and the step values in force stay. False when
    // refused, with the file and the reason in why.
    static bool LoadConfiguration(const char* fileName = kRaceSchedulerConfigurationFile, std::string* why = nullptr);
    // The program's schedule; null before one was loaded.
    static UpdateScheduler* GetInstance();
    // Installs a schedule built by code (owned from here on) as the program's; false and
    // nothing changed when it cannot be built.
    static bool Install(UpdateScheduler* scheduler);
    // Drops the program's schedule (the step values stay).
    static void Shutdown();

    // Fills the slot table from the frequencies; false when they make no schedule, with the
    // reason in GetRefusal.
    bool BuildSchedule();
    const char* GetRefusal() const { return m_refusal; }
    // Runs the updaters of the race's current slot in order, then counts the step.
    void RunStep(CAbsRace& race);
    int GetSlotIndex(const CAbsRace& race) const;
    int GetSlotCount() const { return int(m_slots.Count()); }
    const ZUN::CGrowableArray<BaseUpdater*>& GetSlot(int index) const { return m_slots[size_t(index)]; }

    float m_fStepLength = 0.0f;
    float m_fCycleLength = 0.0f;
    int32_t Frequency = 60;
    int32_t m_iPhysicsFrequency = 1;
    ZUN::CGrowableArray<BaseUpdater*> Updater;

    ZUN_METADATA_DECLARE(UpdateScheduler);

private:
    void PublishStepValues() const;
    const char* m_refusal = "";
    ZUN::CGrowableArray<ZUN::CGrowableArray<BaseUpdater*>> m_slots;
};
