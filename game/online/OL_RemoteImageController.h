// The remote photo page: a photo of another player viewed (small or big), whether the
// player leaves or overwrites a stored photo, and whether the owner is still connected.
#pragma once
#include "game/online/OL_BaseController.h"
#include "game/dataviews/PhotoRecords.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_RemoteImageControllerTypeDescriptor{"OL_RemoteImageController",
                                                                             &kOL_BaseControllerTypeDescriptor};

class OL_RemoteImageController : public OL_BaseController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RemoteImageControllerTypeDescriptor;

    OL_RemoteImageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_RemoteImageController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::Photo& GetPhoto() { return m_Photo; }

    ZUN_METADATA_DECLARE(OL_RemoteImageController);

private:
    bool m_bExiting = false;
    bool m_bOverwriteMode = false;
    bool m_bViewingBigPhoto = false;
    bool m_bConnectedRemote = false;
    DataView::Photo m_Photo;
    OnlinePages::PublishedController m_published;
};
