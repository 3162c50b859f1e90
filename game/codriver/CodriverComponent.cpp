/*
 * Runs a vehicle's codriver as a list of controllers that are built once, updated in order and
 * drained of notifications, which go out to the registered listeners. A start goes through
 * PrepareForStart, which sets the pacenote file, builds the controllers if needed and then resets
 * them. Until that has happened the list is empty and an update does nothing.
 */
#include "game/codriver/CodriverComponent.h"

#include "game/codriver/CodriverDamagesController.h"
#include "game/codriver/CodriverNotification.h"
#include "game/codriver/CodriverPacenotesController.h"
#include "game/codriver/CodriverRaceController.h"
#include "game/codriver/CodriverSplitTimeController.h"
#include "libs/gamelib/BaseVehicle.h"

QEL_COMPONENT_CLASS_ID(CodriverComponent, "Codriver")

ZUN_METADATA_DEFINE(CodriverComponent, "CodriverComponent")
{
    c.Parent<GameObjectComponent>().StructId(ZUN::Hash64("Codriver"));
    c.Member("m_bInitialized", &CodriverComponent::m_bInitialized);
}

CodriverComponent::CodriverComponent()
    : m_szSplitTimeFile(CodriverSplitTimeController::kDefaultFile), m_szRallyFile(CodriverRaceController::kDefaultFile)
{
}

CodriverComponent::~CodriverComponent()
{
    for (CodriverController* controller : m_controllers) delete controller;
    m_controllers.clear();
    // This pointer is an alias into the list just deleted, so it must not outlive it.
    m_pPacenotes = nullptr;
    m_listeners.Destroy();
}

void CodriverComponent::Prepare()
{
    // A repeated call keeps the existing controllers and only rewinds the count of passed notes.
    if (m_bInitialized) {
        if (m_pPacenotes) m_pPacenotes->SetTimeNotesPassed(0);
        return;
    }
    CXR_BaseVehicle* vehicle = Owner;
    CXR_PlayComponent* play = vehicle ? vehicle->GetPlayComponent() : nullptr;
    GameObjectComponent* ai = vehicle ? vehicle->GetAIComponent() : nullptr;
    if (DamageComponent* damage = vehicle ? vehicle->GetDamageComponent() : nullptr)
        m_controllers.push_back(new CodriverDamagesController(damage));
    auto* splitTime = new CodriverSplitTimeController(ai, play, m_szSplitTimeFile);
    m_controllers.push_back(splitTime);
    auto* race = new CodriverRaceController(ai, play, m_szRallyFile);
    m_controllers.push_back(race);
    // The pacenotes controller is given the race and split time controllers, so both must exist
    // before it.
    m_pPacenotes = new CodriverPacenotesController(play, GetPacenoteFile(), race, splitTime);
    m_controllers.push_back(m_pPacenotes);
    m_bInitialized = true;
}

void CodriverComponent::Update()
{
    for (CodriverController* controller : m_controllers) {
        controller->Update();
        // Drains the whole queue in one update; a null notification is skipped without ending the
        // loop.
        while (controller->HasNotification())
            if (CodriverNotification* n = controller->TakeNotification()) Publish(*n);
    }
}

void CodriverComponent::ResetControllers()
{
    for (CodriverController* controller : m_controllers) controller->Reset();
}

void CodriverComponent::PrepareForStart(const char* pacenoteFile)
{
    // The file name is read only when Prepare builds the controllers, so on later starts the
    // argument is ignored.
    if (!m_bInitialized) SetPacenoteFile(pacenoteFile);
    Prepare();
    ResetControllers();
}

void CodriverComponent::SetPacenoteTiming(float offset)
{
    // Before Prepare there is no controller to take the offset, and it is dropped, not remembered.
    if (m_pPacenotes) m_pPacenotes->SetTimingOffset(offset);
}

void CodriverComponent::Publish(const CodriverNotification& notification)
{
    m_listeners.NotifyAll(&CodriverListener::OnCodriverNotification, notification);
}
