#include "game/flow/modules/StartupModules.h"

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

SaveSystem::MetadataTargetBinder* SaveSystemModule::BindFile(const ZUN::CObjectId& package, const ZUN::CObjectId& file)
{
    if (SaveSystem::MetadataTargetBinder* binder = FindBinding(package, file)) return binder;
    m_bindings.push_back({package, file, std::make_unique<SaveSystem::MetadataTargetBinder>()});
    return m_bindings.back().binder.get();
}

SaveSystem::MetadataTargetBinder* SaveSystemModule::FindBinding(const ZUN::CObjectId& package,
                                                                const ZUN::CObjectId& file) const
{
    for (const Binding& b : m_bindings)
        if (b.package.IsEqual(package) && b.file.IsEqual(file)) return b.binder.get();
    return nullptr;
}

void SaveSystemModule::ListSlots(const ZUN::CObjectId& package, const ZUN::CObjectId& view, const char* converter)
{
    m_listings.push_back({package, view, converter ? converter : ""});
}
