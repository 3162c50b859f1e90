// The camera set shown during the start count-down: each group of count-down steps shows
// one child camera and drives it along its time line, faster or slower through the group
// as the three speeds say.
#pragma once
#include "libs/cameralib/core/CameraSet.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

class AbsSemaphoreRaceState;

class SemaphoreCamera : public cameralib::CXR_CameraSet {
public:
    struct SXR_Params : cameralib::CXR_CameraSet::SXR_Params {
        const uint64_t* GetClassId() const override;
        int m_iPhaseGrouping = 2;
        // The followed car changes with each group (not in camera files).
        bool m_bSwitchTarget = true;
        float m_fStartSpeed = 1.0f;
        float m_fMiddleSpeed = 0.0f;
        float m_fEndSpeed = 1.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // Where the count-down stands in the groups.
    struct GroupPlace {
        int group = 0;
        int groupCount = 0;
        float timeInGroup = 0.0f;
        float groupLength = 0.0f;
    };
    // Step `step` of `durations`, `elapsed` into it, with `grouping` steps to a group (a
    // grouping below 1 counts as 1).
    static GroupPlace Place(int step, float elapsed, int grouping, const ZUN::CGrowableArray<float>& durations);
    // Progress through a group shaped by two cubic pieces through (0, 0), (0.5, 0.5) and
    // (1, 1) with the given slopes at the start, middle and end.
    static float Shape(float progress, float startSpeed, float middleSpeed, float endSpeed);

    static const uint64_t& ClassId(); // "SemaphoreCamera"

    // The set's activation, then the count-down's step lengths are taken again.
    void Activate(cameralib::CameraContext& context) override;
    void Update(cameralib::CameraContext& context) override;
    int GetLastGroup() const { return m_iLastGroup; }

    // The count-down the camera follows: the race's, or one given (tests, tools).
    void SetSemaphore(const AbsSemaphoreRaceState* semaphore) { m_pSemaphore = semaphore; }

private:
    const AbsSemaphoreRaceState* Semaphore(cameralib::CameraContext& context) const;

    ZUN::CGrowableArray<float> m_durations;
    int m_iLastGroup = 0;
    const AbsSemaphoreRaceState* m_pSemaphore = nullptr;
};
