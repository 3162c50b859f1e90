/*
 * Answers each question from the race's slots at the moment of the call and keeps no list of its
 * own, so a vehicle hidden or shown since the last call counts at once. FindTarget starts at the
 * slot of the given target's vehicle and steps on until a slot holds a car that can be shown and
 * has a target. Without a race, lookups by slot give null and the search ends in the default
 * target, which is then null too.
 */
#include "game3d/graphic_component/cameras/QelTargetList.h"

#include "game3d/graphic_component/cameras/QelCameraTarget.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"

CXR_QelTargetList::CXR_QelTargetList() { AddStateVar("Rewind", &CXR_QelTargetList::GetRewind); }

bool CXR_QelTargetList::IsShowable(const CXR_BaseVehicle* vehicle)
{
    return vehicle && vehicle->Visible && !vehicle->SpecialHuman;
}

int CXR_QelTargetList::GetTargetCount() const { return m_pRace ? m_pRace->GetNumVehicles() : 0; }

cameralib::CXR_BaseTarget* CXR_QelTargetList::GetTarget(int index)
{
    if (!m_pRace || index < 0 || index >= GetTargetCount()) return nullptr;
    const VData* v = m_pRace->GetVData(index);
    if (!v || !IsShowable(v->vehicle)) return nullptr;
    return v->vehicle->GetCameraTarget();
}

cameralib::CXR_BaseTarget* CXR_QelTargetList::GetDefaultTarget()
{
    const VData* human = m_pRace ? m_pRace->GetHumanVData(0) : nullptr;
    return human && human->vehicle ? human->vehicle->GetCameraTarget() : nullptr;
}

cameralib::CXR_BaseTarget* CXR_QelTargetList::FindTarget(cameralib::CXR_BaseTarget* target, bool forward)
{
    const int n = GetTargetCount();
    if (n <= 0) return GetDefaultTarget();
    const CXR_BaseVehicle* start = CXR_QelCameraTarget::VehicleOf(target);
    int current = -1;
    for (int i = 0; i < n && start; ++i) {
        const VData* v = m_pRace->GetVData(i);
        if (v && v->vehicle == start) current = i;
    }
    const bool running = m_pRace->GetRaceClock() > 0.0f;
    for (int tries = 0; tries < n; ++tries) {
        const VData* here = current >= 0 ? m_pRace->GetVData(current) : nullptr;
        const CXR_PlayComponent* play = here && here->vehicle ? here->vehicle->GetPlayComponent() : nullptr;
        int next;
        // A slot without a play component falls back to slot order even while the clock runs. A
        // vehicle found in no slot leaves current at -1, so forward starts at slot 0 and backward
        // goes from -2 to the last slot.
        if (running && play)
            next = forward ? play->GetNeighbourAhead() : play->GetNeighbourBehind();
        else
            next = forward ? current + 1 : current - 1;
        if (next >= n) next = 0;
        if (next < 0) next = n - 1;
        current = next;
        const VData* v = m_pRace->GetVData(current);
        if (v && IsShowable(v->vehicle) && v->vehicle->GetCameraTarget()) return v->vehicle->GetCameraTarget();
    }
    return GetDefaultTarget();
}

float CXR_QelTargetList::GetRewind() const { return m_pRace && m_pManager && m_pManager->IsRewindActive() ? 1.0f : 0.0f; }
