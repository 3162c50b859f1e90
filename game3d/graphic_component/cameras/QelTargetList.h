// The race's camera targets as the camera library sees them: the target of the vehicle in
// each race slot, the next and previous car when the player or a camera cycles through
// the field, and the variable "Rewind".
#pragma once
#include "libs/cameralib/targets/BaseTargetList.h"

class CAbsRace;
class CXR_BaseVehicle;
class CXR_RaceViewManger;

class CXR_QelTargetList : public cameralib::CXR_BaseTargetList {
public:
    CXR_QelTargetList();

    // The race and its camera manager, given when the race's cameras load (null before).
    void SetRace(CAbsRace* race, const CXR_RaceViewManger* manager)
    {
        m_pRace = race;
        m_pManager = manager;
    }
    CAbsRace* GetRace() const { return m_pRace; }

    // The race's slot count (0 without a race).
    int GetTargetCount() const override;
    // The target of the vehicle in the slot; null when it is hidden, the special opponent,
    // or has no target.
    cameralib::CXR_BaseTarget* GetTarget(int index) override;
    cameralib::CXR_BaseTarget* GetNextTarget(cameralib::CXR_BaseTarget* current) override
    {
        return FindTarget(current, true);
    }
    cameralib::CXR_BaseTarget* GetPreviousTarget(cameralib::CXR_BaseTarget* current) override
    {
        return FindTarget(current, false);
    }
    // The first local human's target, or null.
    cameralib::CXR_BaseTarget* GetDefaultTarget() override;

    // From the target's vehicle, the next (forward) or previous car that can be shown: in
    // the running order once the race clock runs, in slot order before; after as many
    // tries as there are slots, the default target.
    cameralib::CXR_BaseTarget* FindTarget(cameralib::CXR_BaseTarget* target, bool forward);

    float GetRewind() const;

    // A vehicle the cameras may follow: shown and not the special opponent.
    static bool IsShowable(const CXR_BaseVehicle* vehicle);

private:
    CAbsRace* m_pRace = nullptr;
    const CXR_RaceViewManger* m_pManager = nullptr;
};
