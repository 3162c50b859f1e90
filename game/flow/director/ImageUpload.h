// The upload of a saved photo to the player's photo storage on the online service, shown as
// a transfer dialog ("DIALOG_IMG_UPLOAD", the movie "Menu\ol_ghost_upload"): shown with the
// photo's package name ("filename") and the record it replaces ("recordid", none: a new
// record), it logs the player in, then runs the upload's task list (record limit, the own
// photo table, the photo loaded and checked, image and preview sent, the record created or
// written over) with the step's text and the progress. The sharing dialogs ask and report
// on the way; the dialog closes with "OK" (stored), "OVERWRITE_IMAGE" (the storage is full
// and the player agreed to replace a photo) or "ABORTED" (given up, or a failure reported).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/menu/controllers/PhotoShareDialogs.h"
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/IObject.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/onlinelib/LoginEvent.h"
#include "libs/widget/TransmissionDialog.h"

class ImageUploadProvider;
class ISaveLayerAccess;
namespace NET {
class TaskListTask;
}
namespace ONLINE {
class ILoginModule;
}
namespace GameSpy {
class CGS_System;
}

class ImageUpload : public TransmissionDialog, public IObject {
public:
    static constexpr const char* kOk = "OK";
    static constexpr const char* kOverwrite = "OVERWRITE_IMAGE";
    static constexpr const char* kTitleText = "DIALOG_IMG_UPLOAD_TITLE";
    static constexpr const char* kStatesText = "IMG_UPLOAD_STATES";
    // The step text's lines: logging in and preparing, then sending.
    static constexpr uint16_t kPreparingLine = 0;
    static constexpr uint16_t kSendingLine = 2;

    // What the program's runs did with the dialog, for its report.
    struct Tally {
        uint32_t shown = 0;
        uint32_t loggedIn = 0;
        uint32_t loginFailed = 0;
        uint32_t sending = 0;
        uint32_t ok = 0;
        uint32_t overwrite = 0;
        uint32_t aborted = 0;
        std::string lastFile;
        std::string lastError;
        // The last step the list stood at.
        std::string lastStep;
        // The steps the last shown dialog's list stood at, each once, in the order it came to them.
        std::vector<std::string> steps;
    };
    static Tally& GetTally();

    // `login`, `dialogs`, `layer`, `service`: what the dialog works with (null: the game's
    // login module, dialog manager, save layer and online service).
    explicit ImageUpload(CXR_ZFlashFile* movie = nullptr, ONLINE::ILoginModule* login = nullptr,
                         IMessageDispatcher* dialogs = nullptr, ISaveLayerAccess* layer = nullptr,
                         GameSpy::CGS_System* service = nullptr);
    // Stops hearing the task and the login, gives back a provider never handed over and
    // closes the sharing dialogs.
    ~ImageUpload() override;
    ImageUpload(const ImageUpload&) = delete;
    ImageUpload& operator=(const ImageUpload&) = delete;

    // Asks for the login once after the show, advances the task list, switches the step
    // text once to sending, closes the dialog once a reported failure was answered, and
    // fills the bar by the list's progress.
    void Update(float dt) override;
    // The back button gives the upload up: the list cancelled, the player's photo state
    // forgotten, "ABORTED".
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // The task list's events: its end well closes with "OK"; its end otherwise with
    // "OVERWRITE_IMAGE" for a full storage the player chose to replace in, else "ABORTED".
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // Logged in: the list runs with the provider (the list owns it from then on). Failed:
    // the login error is reported and, once answered, the dialog closes with "ABORTED".
    void OnLogin(ONLINE::LoginEvent event);
    // The back button's effect, also for the pad.
    void GiveUp();

    PhotoShareDialogs& GetShareDialogs() { return m_share; }
    const SharedHandle<NET::TaskListTask>& GetTask() const { return m_task; }
    ImageUploadProvider* GetPendingProvider() const { return m_pProvider; }
    bool IsUploadShown() const { return m_bUploadShown; }
    bool HasReadParameters() const { return m_bParamsRead; }
    const std::string& GetPhotoName() const { return m_photoName; }
    int32_t GetRecordId() const { return m_iRecordId; }

    // The text of "recordid" read as a record id; false for anything but a whole number in
    // the range of the service's record ids.
    static bool ReadRecordId(const std::u16string& text, int32_t& id);

protected:
    // Once: the provider made, the photo and record taken from the parameters, the login
    // made due for the next update. A dialog without a photo name reports the load error
    // instead.
    void OnShow(const Widgets::DialogTextParams& params, int32_t option) override;

private:
    ONLINE::ILoginModule* Login() const;
    GameSpy::CGS_System* Service() const;
    void Finish(const char* answer);

    ONLINE::ILoginModule* m_pLogin;
    ISaveLayerAccess* m_pLayer;
    GameSpy::CGS_System* m_pService;
    PhotoShareDialogs m_share;
    // Gives the task its event handler, once, outside the dialogs' lock.
    void AttachEventHandler();
    // Asks for the login the show prepared, once, outside the dialogs' lock.
    void AskLogin();

    bool m_bUploadShown = false;
    bool m_bHandlerAttached = false;
    bool m_bParamsRead = false;
    bool m_bLoginDue = false;
    bool m_bLoginAsked = false;
    bool m_bEnded = false;
    SharedHandle<NET::TaskListTask> m_task;
    ImageUploadProvider* m_pProvider = nullptr;
    std::string m_photoName;
    int32_t m_iRecordId = -1;
    ZUN::GFunctor1C<ImageUpload, ONLINE::LoginEvent> m_loginCallback{this, &ImageUpload::OnLogin};
};
