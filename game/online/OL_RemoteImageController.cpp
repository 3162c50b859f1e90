#include "game/online/OL_RemoteImageController.h"

ZUN_METADATA_DEFINE(OL_RemoteImageController, "OL_RemoteImageController")
{
    using C = OL_RemoteImageController;
    c.NoInstancer();
    c.Member("Exiting", &C::m_bExiting);
    c.Member("OverwriteMode", &C::m_bOverwriteMode);
    c.Member("ViewingBigPhoto", &C::m_bViewingBigPhoto);
    c.Member("ConnectedRemote", &C::m_bConnectedRemote);
    c.Member("Photo", &C::m_Photo);
}

OL_RemoteImageController::OL_RemoteImageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_BaseController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_RemoteImageController::~OL_RemoteImageController() = default;
