// The remote photo page: a photo of another player viewed (small or big), whether the
// player leaves or overwrites a stored photo, and whether the owner is still connected. A
// photo is downloaded into one picture buffer of 1 MiB, made on the first request: a photo
// the service says is larger is refused before any download, a download is never taken
// past the buffer, and the photo the buffer holds is shown again without a download.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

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

    static constexpr uint32_t kPictureBufferBytes = 1048576;
    // Starts the download of a photo file into the buffer (its declared size); true when it
    // started. Its end comes back through OnPictureDownloaded.
    using StartDownload = std::function<bool(int32_t fileId, std::vector<uint8_t>& buffer, uint32_t size)>;
    void SetDownloader(StartDownload start) { m_startDownload = std::move(start); }

    DataView::Photo& GetPhoto() { return m_Photo; }
    // "SHOW": the photo file and the size its record declares. The held photo shows at once;
    // no file, a declared size of 0 or past the buffer, or a download that does not start:
    // false, nothing downloaded.
    bool RequestPicture(int32_t fileId, uint32_t size);
    // A download ended with the bytes it wrote (never more than the buffer is taken): the
    // photo is held and shown; a failed one ("BACK") ends the page.
    void OnPictureDownloaded(int32_t fileId, uint32_t bytes, bool succeeded);
    int32_t GetHeldFile() const { return m_iHeldFile; }
    uint32_t GetHeldBytes() const { return m_uiHeldBytes; }
    bool IsViewingBigPhoto() const { return m_bViewingBigPhoto; }
    bool HasFailed() const { return m_bError; }
    int32_t GetDownloadCount() const { return m_iDownloads; }

    ZUN_METADATA_DECLARE(OL_RemoteImageController);

private:
    bool m_bExiting = false;
    bool m_bOverwriteMode = false;
    bool m_bViewingBigPhoto = false;
    bool m_bConnectedRemote = false;
    DataView::Photo m_Photo;
    StartDownload m_startDownload;
    std::vector<uint8_t> m_picture;
    int32_t m_iHeldFile = -1;
    int32_t m_iPendingFile = -1;
    uint32_t m_uiHeldBytes = 0;
    int32_t m_iDownloads = 0;
    bool m_bError = false;
    OnlinePages::PublishedController m_published;
};
