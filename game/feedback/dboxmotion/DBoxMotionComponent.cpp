#include "game/feedback/dboxmotion/DBoxMotionComponent.h"

#include "game/components/MotionKitSession.h"
#include "game/feedback/dboxmotion/DataProvider.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace DBoxMotion {

QEL_COMPONENT_CLASS_ID(DBoxMotionComponent, "DBoxMotionComponent")

ZUN_METADATA_DEFINE(DBoxMotionComponent, "DBoxMotionComponent")
{
    c.Parent<MotionFeedbackComponent>().StructId(ZUN::Hash64("DBoxMotionComponent"));
    c.Member("dummyProperty", &DBoxMotionComponent::dummyProperty);
}

DBoxMotionComponent::~DBoxMotionComponent() = default;

void DBoxMotionComponent::InitForRace(CAbsRace* race)
{
    if (!MotionKitSession::IsOpen()) return;
    // One seat: only the local player's car sends.
    if (!Owner || !Owner->LocalHuman || !Owner->GetPhysicsComponent()) return;
    // The old provider stops the seat before the new one starts it.
    m_pDataProvider.Reset();
    m_pDataProvider.Reset(MemNew<DataProvider>());
    if (m_pDataProvider) m_pDataProvider->Attach(Owner->GetPhysicsComponent(), race);
}

} // namespace DBoxMotion
