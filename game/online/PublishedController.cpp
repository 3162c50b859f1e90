#include "game/online/PublishedController.h"

#include "libs/genericlib/MetadataRegistryContext.h"

namespace OnlinePages {

// An earlier publication is withdrawn first, even if this call then fails. Registry and object are
// remembered only after a successful insert.
bool PublishedController::Publish(ZUN::CXR_MetadataRegistryContext* registry, void* controller,
                                  ZUN::Metadata::Class* cls)
{
    Withdraw();
    if (!registry || !controller || !cls) return false;
    if (!registry->Insert(kControllerName, controller, cls, 0)) return false;
    m_pRegistry = registry;
    m_pObject = controller;
    return true;
}

void PublishedController::Withdraw()
{
    if (!m_pRegistry) return;
    const ZUN::RegistryBinding* bound = m_pRegistry->Find(kControllerName);
    // Another controller may have taken the name since; its binding must stay, so the object is
    // compared first.
    if (bound && bound->pObject == m_pObject) m_pRegistry->Unregister(kControllerName);
    m_pRegistry = nullptr;
    m_pObject = nullptr;
}

} // namespace OnlinePages
