// What the online modules ask of the online mode's controller that made them: whether its
// menus are ready, the menus' busy and ready steps, the preload of the local car, the
// records of the matches left unfinished, and the race's ends and results. The controller
// sits above the modules, so they reach it only through this.
#pragma once

namespace ONLINE {
class UnfinishedRaceRecords;
}

class IOnlineModeHost {
public:
    virtual ~IOnlineModeHost() = default;

    virtual bool AreMenusReady() const = 0;
    virtual void OnMenusReady() = 0;
    virtual void OnMenusBusy() = 0;
    virtual void PreloadLocalCar() = 0;
    virtual ONLINE::UnfinishedRaceRecords& GetUnfinishedRaceRecords() = 0;
    virtual void OnRaceEnded() = 0;
    virtual void FinaliseRaceResults() = 0;
    virtual void FillRaceParticipantTable() = 0;
    virtual void OnRaceFinishedEvent() = 0;
};
