#include "libs/gamelib/PlayManager.h"

#include "libs/gamelib/BaseVehicle.h"

namespace {
// A stage's spline runs on past the finish by this much.
constexpr float kStageRunOut = 200.0f;
} // namespace

float CXR_PlayManager::GetLapLength() const
{
    const SplineRecord& line = m_aSplines[0];
    const float length = line.closed ? line.length : line.length - kStageRunOut;
    return length > 0.0f ? length : 0.0f;
}

void CXR_PlayManager::RecordFinish(int position, CXR_BaseVehicle* vehicle)
{
    if (!vehicle) return;
    CXR_PhysicsComponent* physics = vehicle->GetPhysicsComponent();
    if (physics && physics->IsRaceFinished()) return;
    if (physics) physics->SetStateBits(CXR_PhysicsComponent::kStateFinished);
    const CXR_PlayComponent* play = vehicle->GetPlayComponent();
    const int index = play ? play->m_iVehicleIndex : -1;
    if (index < 0 || index >= kMaxVehicles || position < 0 || position >= kMaxVehicles) return;
    m_aiFinish[index] = position;
}

int CXR_PlayManager::GetRecordedFinish(int vehicle) const
{
    return vehicle >= 0 && vehicle < kMaxVehicles ? m_aiFinish[vehicle] : -1;
}

void CXR_PlayManager::ClearFinishes()
{
    for (int32_t& f : m_aiFinish) f = -1;
}
