#include "game/online/controllers/PublishedController.h"

#include "libs/genericlib/MetadataRegistryContext.h"

namespace OnlinePages {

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
    // The name exactly as Insert published it: a page's prefixed context would look for
    // "<page>.Controller" instead and leave the binding to a controller that is gone.
    ZUN::CXR_MetadataRegistryContext& plain = *m_pRegistry;
    const ZUN::RegistryBinding* bound = plain.ZUN::CXR_MetadataRegistryContext::Find(kControllerName);
    if (bound && bound->pObject == m_pObject) plain.ZUN::CXR_MetadataRegistryContext::Unregister(kControllerName);
    m_pRegistry = nullptr;
    m_pObject = nullptr;
}

} // namespace OnlinePages
