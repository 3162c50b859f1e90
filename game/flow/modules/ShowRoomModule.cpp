/*
 * Runs the showroom input on one owned ShowRoomConfig, which also holds the camera pointer. Update
 * processes the items with a context aimed at that configuration, and an item's value returns to
 * it through OnValue. Activate and Deactivate bracket the time the player steers, and both do
 * nothing until SetCamera has given a camera.
 */
#include "game/flow/modules/ShowRoomModule.h"

#include "game/flow/modules/ShowRoomConfig.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/InputManager.h"

ZUN_METADATA_DEFINE(ShowRoomModule::AnalogInput, "ShowRoomModule::AnalogInput")
{
    c.Parent<Input::AnalogicInputItem>().StructId(ZUN::Hash64("ShowRoomModule::AnalogInput"));
}

ZUN_METADATA_DEFINE(ShowRoomModule::InputBinding, "InputBinding")
{
    c.Member("CommandName", &InputBinding::CommandName);
    c.Member("ShowRoomAction", &InputBinding::ShowRoomAction);
}

void ShowRoomModule::AnalogInput::OnValue(InputItemEvent* event)
{
    // The owner is null until ShowRoomConfig::BindItems sets it; a value that comes earlier goes
    // nowhere.
    if (m_pOwner) m_pOwner->OnAnalogEvent(CommandName, event->m_fValue);
}

ShowRoomModule::ShowRoomModule(const char* configFile)
{
    m_pConfig = ShowRoomConfig::Load(configFile, m_loadError);
    if (m_pConfig) m_pConfig->BindItems();
}

ShowRoomModule::ShowRoomModule(ShowRoomConfig* config) : m_pConfig(config)
{
    if (m_pConfig) m_pConfig->BindItems();
}

ShowRoomModule::~ShowRoomModule() { MemDeleteObject(m_pConfig); }

void ShowRoomModule::SetCamera(Camera* camera)
{
    if (m_pConfig) m_pConfig->m_pCamera = camera;
}

void ShowRoomModule::Update(float frameTime)
{
    if (!m_pConfig) return;
    InputProcessContext context;
    context.m_pInputManager = m_pInput ? m_pInput : ZUN::CInputManager::GetCurrent();
    context.m_fFrameTime = frameTime;
    context.m_pTarget = m_pConfig;
    context.m_pTargetClass = ShowRoomConfig::GetMetaClass();
    for (AnalogInput* item : m_pConfig->InputItems) item->Process(&context);
}

void ShowRoomModule::Activate()
{
    Camera* camera = m_pConfig ? m_pConfig->m_pCamera : nullptr;
    if (!camera) return;
    camera->Begin();
    camera->SetControlled(true);
    // The rotation the player left stays unless the camera was moved since.
    const bool changed = camera->HasChanged();
    // HasChanged is asked once, before the loop, because it answers for the time since its last
    // call. Tilt, zoom and unbound items reset on every activation.
    for (AnalogInput* item : m_pConfig->InputItems)
        if (changed || !m_pConfig->FindAction(item->CommandName).IsEqual(m_pConfig->m_oRotate)) item->Reset();
}

void ShowRoomModule::Deactivate()
{
    Camera* camera = m_pConfig ? m_pConfig->m_pCamera : nullptr;
    if (!camera) return;
    // The camera pointer stays set, so a later Activate starts the same camera again.
    camera->SetControlled(false);
    camera->End();
}
