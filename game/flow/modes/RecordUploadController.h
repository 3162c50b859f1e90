// The record upload page: uploads the player's own ghost (slot 0) and its time to the online
// service through the online manager's ghost-upload flow, shows how far it has come
// ("DIALOG_UPLOAD_OPERATIONS" rows 0 to 2) with a cancel button while the clip is sent, and
// leaves with "UPLOAD_COMPLETED" once the ghost is up or "BACK" on any other end. The time
// the service keeps afterwards becomes the player's time for the stage, so that the upload is
// offered again only for a better ghost. Published as "Controller" (class "UploadController"):
// "InfoText", "ShowCancel", "HideUploadPage".
#pragma once
#include <cstdint>

#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/text/TextEntry.h"

class PhantomUploadFlowHelper;

class RecordUploadController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRecordUploadControllerType;
    static constexpr const char* kProgressText = "DIALOG_UPLOAD_OPERATIONS";

    // The upload starts at once on the flow of the process's online manager (none: the page
    // only answers its events).
    RecordUploadController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* target, CMacroController* owner);
    // The same on the flow given.
    RecordUploadController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* target, CMacroController* owner, PhantomUploadFlowHelper* flow);
    ~RecordUploadController() override;
    RecordUploadController(const RecordUploadController&) = delete;
    RecordUploadController& operator=(const RecordUploadController&) = delete;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "CANCEL" asks whether to cancel (the flow's "UPLOAD_CANCEL_DLG", once); "CONTINUE"
    // leaves with "BACK".
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The flow's notifications (others' are ignored).
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // What the page shows for a state of the flow.
    void ShowFlowState(int32_t state);

    const TextLib::TextEntry& GetInfoText() const { return m_InfoText; }
    bool IsCancelShown() const { return m_bShowCancel; }
    bool IsPageHidden() const { return m_bHideUploadPage; }
    int32_t GetRefreshCount() const { return m_iRefreshes; }
    // The page open now; null when none.
    static const RecordUploadController* GetOpen() { return s_pOpen; }
    // How often the page opened in this process, and the label its last upload ended with
    // ("" while none ended).
    static int32_t GetOpenedCount() { return s_iOpened; }
    static const char* GetLastEnding() { return s_szLastEnding; }

    ZUN_METADATA_DECLARE(RecordUploadController);

private:
    void Refresh();
    void End(const char* label);

    TextLib::TextEntry m_InfoText;
    bool m_bShowCancel = false;
    bool m_bHideUploadPage = false;
    int32_t m_iRefreshes = 0;
    PhantomUploadFlowHelper* m_pFlow = nullptr;
    FrontEnd::PublishedNames m_published;
    static const RecordUploadController* s_pOpen;
    static int32_t s_iOpened;
    static const char* s_szLastEnding;
};
