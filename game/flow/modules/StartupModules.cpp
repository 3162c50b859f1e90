#include "game/flow/modules/StartupModules.h"

#include "libs/genericlib/Memory.h"
#include "libs/savesystem/SaveSystemLayer.h"

void ProfileChangeModule::Attach(CMacroController* controller)
{
    if (!controller || !controller->GetType().IsA(CMacroController::kType)) return;
    m_pAttached = controller;
    Process();
}

CMacroController* ProfileChangeModule::Detach(CMacroController* controller)
{
    CMacroController* old = m_pAttached;
    if (controller && controller == m_pAttached) m_pAttached = nullptr;
    return old;
}

void ProfileChangeModule::UnblockAndProcess()
{
    m_bBlocked = false;
    Process();
}

void ProfileChangeModule::OnOwnProfileChanged()
{
    m_bOwnChanged = true;
    Process();
}

void ProfileChangeModule::Process()
{
    if (m_bBlocked || !m_pAttached) return;
    if (m_bOwnChanged) {
        m_bOwnChanged = false;
        m_pAttached->OnProfileChange();
    }
}

void InviteModule::Attach(CMacroController* controller)
{
    if (!controller || !controller->GetType().IsA(CMacroController::kType)) return;
    m_pAttached = controller;
    Process();
}

CMacroController* InviteModule::Detach(CMacroController* controller)
{
    CMacroController* old = m_pAttached;
    if (controller && controller == m_pAttached) m_pAttached = nullptr;
    return old;
}

void InviteModule::UnblockAndProcess()
{
    m_bBlocked = false;
    Process();
}

void InviteModule::OnInvitation()
{
    m_bPending = true;
    Process();
}

void InviteModule::Process()
{
    if (m_bBlocked || !m_pAttached || !m_bPending) return;
    m_bPending = false;
    m_pAttached->OnInviteRequest();
}

SaveSystemModule::~SaveSystemModule()
{
    SaveSystem::SaveSystemLayer* layer =
        SaveSystem::SaveSystemLayer::HasInstance() ? SaveSystem::SaveSystemLayer::GetInstance() : nullptr;
    for (Binding& b : m_bindings) {
        if (b.inLayer && layer) layer->UnbindTarget(b.binder);
        else if (!b.inLayer) MemDeleteObject(b.binder);
    }
}

SaveSystem::MetadataTargetBinder* SaveSystemModule::BindFile(const ZUN::CObjectId& package, const ZUN::CObjectId& file)
{
    if (SaveSystem::MetadataTargetBinder* binder = FindBinding(package, file)) return binder;
    auto* binder = MemNew<SaveSystem::MetadataTargetBinder>();
    if (!binder) return nullptr;
    SaveSystem::SaveSystemLayer* layer = SaveSystem::SaveSystemLayer::GetInstance();
    const bool inLayer = layer && layer->BindTarget(package, file, binder);
    m_bindings.push_back({package, file, binder, inLayer});
    return binder;
}

bool SaveSystemModule::IsBoundInLayer(const ZUN::CObjectId& package, const ZUN::CObjectId& file) const
{
    for (const Binding& b : m_bindings)
        if (b.package.IsEqual(package) && b.file.IsEqual(file)) return b.inLayer;
    return false;
}

SaveSystem::MetadataTargetBinder* SaveSystemModule::FindBinding(const ZUN::CObjectId& package,
                                                                const ZUN::CObjectId& file) const
{
    for (const Binding& b : m_bindings)
        if (b.package.IsEqual(package) && b.file.IsEqual(file)) return b.binder;
    return nullptr;
}

void SaveSystemModule::ListSlots(const ZUN::CObjectId& package, const ZUN::CObjectId& view, const char* converter)
{
    m_listings.push_back({package, view, converter ? converter : ""});
}
