/*
 * Shows a remote photo from one reusable buffer. RequestPicture either shows the held file at once
 * or starts a download and notes it as pending; OnPictureDownloaded then turns the pending file
 * into the held one, or raises the error and leaves by "BACK". SetDownloader has to come before
 * the first request, as a request without a downloader is refused.
 */
#include "game/online/OL_RemoteImageController.h"

#include <cstdio>
#include <cstring>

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

bool OL_RemoteImageController::RequestPicture(int32_t fileId, uint32_t size)
{
    if (fileId < 0) return false;
    // -1 stands for no held file, so negative ids must be turned away before this comparison.
    if (fileId == m_iHeldFile) {
        m_bViewingBigPhoto = true;
        return true;
    }
    // A photo larger than the buffer would not fit: it is not asked for at all.
    if (size == 0 || size > kPictureBufferBytes || !m_startDownload) return false;
    // Sized in full whatever the photo declares: a photo of 200000 bytes still gets the 1048576
    // byte buffer, and later requests reuse it.
    if (m_picture.size() != kPictureBufferBytes) m_picture.assign(kPictureBufferBytes, 0);
    if (!m_startDownload(fileId, m_picture, size)) return false;
    m_iPendingFile = fileId;
    ++m_iDownloads;
    return true;
}

void OL_RemoteImageController::OnPictureDownloaded(int32_t fileId, uint32_t bytes, bool succeeded)
{
    // Only the file last asked for counts: after requests for 5 and then 8, the end of 5 is
    // dropped here.
    if (fileId != m_iPendingFile) return;
    m_iPendingFile = -1;
    if (!succeeded || bytes == 0 || bytes > m_picture.size()) {
        m_bError = true;
        FireLabel("BACK");
        return;
    }
    m_iHeldFile = fileId;
    m_uiHeldBytes = bytes;
    // The icon name carries the file id, so file 42 gives "PhotoViewImage_42"; snprintf cuts a
    // longer name to the field.
    std::snprintf(m_Photo.Icon, sizeof m_Photo.Icon, "PhotoViewImage_%u", unsigned(fileId));
    m_Photo.Loaded = true;
    m_bViewingBigPhoto = true;
}
