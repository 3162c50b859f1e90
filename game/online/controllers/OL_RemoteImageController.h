// The online photo page: the photos the player keeps in the record storage's "Photos" table
// (read after the page has logged in), the selected photo's track, driver, car and date, and
// its full picture on request. A photo is downloaded into one picture buffer of 1 MiB, made
// on the first request: a photo the service says is larger is refused before any download,
// a download is never taken past the buffer, and the photo the buffer holds is shown again
// without a download: its bytes (the photo's upload image) become the picture's texture, and
// bytes that are no image show nothing. The player waits ("ONLINE_PLEASE_WAIT") while the
// login, the list, a delete or a download runs. A failed list, delete or download ends the
// page ("BACK"); a failed login is told ("DIALOG_IMG_LOGIN_ERROR" with the login's own text)
// and a login lost while the page rests on its list as well ("OL_DIALOG_ERROR",
// "DIALOG_OL_PICT_ERROR"): the answer ends the page.
//
// Its action button ("DELETE") asks whether to delete the selected photo; once the photos
// fill the player's storage while the gallery left a photo waiting for its upload, it asks
// instead whether the waiting photo replaces the selected one: agreed, the upload dialog
// sends it into that photo's record, and its end leaves the page ("BACK").
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/dataviews/PhotoRecords.h"
#include "game/online/controllers/OL_BaseController.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/onlinelib/LoginEvent.h"
#include "platform/engine/String.h"

class IMessageDispatcher;
class PhotoShareDialogs;

namespace NET {
class GSDeleteSake;
class GSDownloadFile;
class SakeRecordSet;
class TaskListTask;
}
namespace ONLINE {
class ILoginModule;
}

inline constexpr ZUN::TypeDescriptor kOL_RemoteImageControllerTypeDescriptor{"OL_RemoteImageController",
                                                                             &kOL_BaseControllerTypeDescriptor};

class OL_RemoteImageController : public OL_BaseController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RemoteImageControllerTypeDescriptor;
    static constexpr const char* kThumbnailIcon = "PhotoGallery_IMG";
    static constexpr const char* kPictureIcon = "PhotoViewImage";

    OL_RemoteImageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_RemoteImageController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    static constexpr uint32_t kPictureBufferBytes = 1048576;
    // Starts the download of a photo file into the buffer (its declared size); true when it
    // started. Its end comes back through OnPictureDownloaded.
    using StartDownload = std::function<bool(int32_t fileId, std::vector<uint8_t>& buffer, uint32_t size)>;
    void SetDownloader(StartDownload start) { m_startDownload = std::move(start); }
    // Starts reading the player's photos into the record set; true when it started. Its end
    // comes back through OnListEnded.
    using StartList = std::function<bool()>;
    void SetListLoader(StartList start) { m_startList = std::move(start); }
    // Starts deleting the player's record of that id from "Photos"; true when it started.
    // Its end comes back through OnDeleteEnded.
    using StartDelete = std::function<bool(int32_t recordId)>;
    void SetDeleter(StartDelete start) { m_startDelete = std::move(start); }
    // The photos the page lists (none: the online configuration's photo record).
    void SetRecords(NET::SakeRecordSet* records) { m_pRecords = records; }
    // Where the page's questions and the upload dialog go (none: the program's dispatcher).
    void SetDialogDispatcher(IMessageDispatcher* dispatcher);
    PhotoShareDialogs& GetDialogs() { return *m_pDialogs; }
    // The login module asked on activation (none: the online manager's).
    void SetLoginModule(ONLINE::ILoginModule* login) { m_pLogin = login; }

    // Logs in (the player waiting while the login runs); once logged in the photo list is read.
    void OnActivate() override;
    void OnLogin(ONLINE::LoginEvent event);
    // The list read: the first photo is selected (when there is one) and the page connected;
    // a failed one ends the page.
    void OnListEnded(bool succeeded);
    // Steps the running list, delete and download, and reads the answers: a delete agreed
    // deletes the selected photo, an overwrite agreed opens the upload dialog for the waiting
    // photo and the selected record, the upload dialog's end and an answered error leave the
    // page ("BACK"); then, resting on a read list with no delete, download or upload running,
    // a login the module no longer holds is told.
    void Update(float dt) override;
    // "SELECT" (the row), "SHOW", "DELETE" (the question, for a selected photo),
    // "GO_BACK_FROM_VIEW", "RESETEXITING", "BACK" (the page's back button: the page is left
    // unless the full picture or the upload dialog is up); "GOTO_PHOTO" does nothing.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // The selected photo's texts: its rally, date, car and driver ("EMPTY_STRING" without a
    // valid selection); the page reads them again.
    void FillPhotoInfo();
    void Select(int32_t index);
    int32_t GetSelected() const { return m_iSelected; }
    const NET::SakeRecordSet& GetRecords() const;
    // A field of the record, -1 when the record or the field is missing.
    int32_t ReadRecordInt(int32_t index, const char* field) const;

    DataView::Photo& GetPhoto() { return m_Photo; }
    const DataView::Photo& GetPhoto() const { return m_Photo; }
    // "SHOW" of the selected photo: its picture file and the size its record declares (the
    // buffer's size when the record declares none).
    bool RequestSelectedPicture();
    // "SHOW": the photo file and the size its record declares. The held photo shows at once;
    // no file, a declared size of 0 or past the buffer, or a download that does not start:
    // false, nothing downloaded.
    bool RequestPicture(int32_t fileId, uint32_t size);
    // A download ended with the bytes it wrote (never more than the buffer is taken): the
    // photo is held and its bytes become the picture's texture ("BigTexture", named by its
    // "BigIcon"), which is shown; bytes that are no image give none and show nothing; a
    // failed download ("BACK") ends the page.
    void OnPictureDownloaded(int32_t fileId, uint32_t bytes, bool succeeded);
    // The delete started by a "YES" ended; a failed one ends the page.
    void OnDeleteEnded(bool succeeded);
    int32_t GetHeldFile() const { return m_iHeldFile; }
    uint32_t GetHeldBytes() const { return m_uiHeldBytes; }
    bool IsViewingBigPhoto() const { return m_bViewingBigPhoto; }
    bool IsConnected() const { return m_bConnectedRemote; }
    bool IsExiting() const { return m_bExiting; }
    bool IsOverwriteMode() const { return m_bOverwriteMode; }
    bool HasFailed() const { return m_bError; }
    int32_t GetDownloadCount() const { return m_iDownloads; }
    int32_t GetListReads() const { return m_iListReads; }
    int32_t GetRefreshCount() const { return m_iRefreshes; }
    // How many downloaded pictures gave no texture, and why the last one did not.
    int32_t GetPicturesRefused() const { return m_iPicturesRefused; }
    const ZUN::TString& GetPictureRefusal() const { return m_sPictureRefusal; }

    // The page open now (none) and how often one was opened, for the run's report.
    static const OL_RemoteImageController* GetOpen() { return s_pOpen; }
    static int32_t GetOpenCount() { return s_iOpened; }
    // What the pages of the run changed on the service, for the run's report.
    struct Changes {
        int32_t deletesAsked = 0;
        int32_t deleted = 0;
        int32_t overwritesAsked = 0;
        int32_t uploadsOpened = 0;
        int32_t lastReplacedRecord = -1;
        std::string lastUploadAnswer;
    };
    static Changes& GetChanges();
    // The errors the pages told, for the run report: failed logins, logins lost while a page
    // rested, the error notices answered (each ends its page) and the text of the last one.
    struct Errors {
        int32_t loginFailed = 0;
        int32_t loginLost = 0;
        int32_t answered = 0;
        std::string lastText;
    };
    static Errors& GetErrors();

    ZUN_METADATA_DECLARE(OL_RemoteImageController);

private:
    void Fail();
    void ShowWait();
    void CheckLoginKept();
    void DropPicture();
    void Refresh();
    bool StartServiceList();
    bool StartServiceDownload(int32_t fileId, std::vector<uint8_t>& buffer, uint32_t size);
    bool StartServiceDelete(int32_t recordId);
    void AskDeleteOrOverwrite();
    void ReadAnswers();
    void CloseDialogsAndLeave();
    ONLINE::ILoginModule* Login() const;

    bool m_bExiting = false;
    bool m_bOverwriteMode = false;
    bool m_bViewingBigPhoto = false;
    bool m_bConnectedRemote = false;
    DataView::Photo m_Photo;
    int32_t m_iSelected = 0;
    StartDownload m_startDownload;
    StartList m_startList;
    StartDelete m_startDelete;
    NET::SakeRecordSet* m_pRecords = nullptr;
    ONLINE::ILoginModule* m_pLogin = nullptr;
    bool m_bLoginAsked = false;
    bool m_bLoginHeard = false;
    SharedHandle<NET::TaskListTask> m_listTask;
    SharedHandle<NET::GSDownloadFile> m_downloadTask;
    SharedHandle<NET::GSDeleteSake> m_deleteTask;
    bool m_bDeleting = false;
    std::unique_ptr<PhotoShareDialogs> m_pDialogs;
    std::vector<uint8_t> m_picture;
    int32_t m_iHeldFile = -1;
    int32_t m_iPendingFile = -1;
    uint32_t m_uiHeldBytes = 0;
    int32_t m_iDownloads = 0;
    int32_t m_iListReads = 0;
    int32_t m_iRefreshes = 0;
    int32_t m_iPicturesRefused = 0;
    ZUN::TString m_sPictureRefusal;
    bool m_bError = false;
    ZUN::GFunctor1C<OL_RemoteImageController, ONLINE::LoginEvent> m_loginCallback{this,
                                                                                   &OL_RemoteImageController::OnLogin};
    OnlinePages::PublishedController m_published;
    static const OL_RemoteImageController* s_pOpen;
    static int32_t s_iOpened;
};
