// The time attack's results page: the player's run against the ghost's (totals, gap, five
// sectors or a super special stage's laps with their marks, the car pictures) in the shared
// time-attack view, the stage time with its record rank, and restart, exit, record saving
// and the ghost upload; a run of eight minutes or more is too slow to keep. Published as
// "Controller" and "Controller.Upload"; while it is open it is the ghost module's upload
// judge, and it takes that back when it closes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/dataviews/PhotoRecords.h"
#include "game/dataviews/ResultRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/PublishedNames.h"
#include "game/menu/controllers/ResultsRecordSteps.h"
#include "libs/genericlib/MetadataRegistration.h"

class IPhantomModule;
class IPlayerChoices;
class SlidingWindow;
namespace UI {
class TextureManagerBrowser;
}

class TimeAttackResultsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kTimeAttackResultsControllerType;
    // A run of this time or more is too slow to save or restart from without a word.
    static constexpr float kTooSlowTime = 480.0f;

    TimeAttackResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* target, CMacroController* owner);
    ~TimeAttackResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The save dialog's label first, else the upload confirmation's; one a frame.
    void Update(float dt) override;
    // "EXIT" and "RESTART" ("TOO_SLOW_DIALOG" for a run too slow, else "EXIT_EXECUTE" or
    // "RESTART_EXECUTE"), "AFTER_TOO_SLOW_DLG", and the stage results page's save and upload
    // events.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The shared view filled again from the results and the ghosts, the stage time texts.
    void Refresh();
    void LeaveAfterSave();

    const DataView::StageTime& GetStageTime() const { return m_StageTime; }
    const DataView::UploadData& GetUpload() const { return m_record.GetUpload(); }
    const IPhantomUploadFromResultsHelper* GetUploadHelper() const { return m_record.GetUploadHelper(); }
    // The car pictures the page loads: the player's, and the ghost's when it has a run.
    const std::vector<std::string>& GetPictures() const { return m_pictures; }

    ZUN_METADATA_DECLARE(TimeAttackResultsController);

private:
    // The player's time the view holds (0 without the view).
    float PlayerTime() const;
    // The car pictures of the view's comparison asked of the page's texture manager.
    void LoadCarPictures();

    DataView::StageTime m_StageTime;
    DataViewFiller m_filler;
    IPlayerChoices* m_pChoices = nullptr;
    IPhantomModule* m_pGhosts = nullptr;
    ResultsRecordSteps m_record{*this};
    std::vector<std::string> m_pictures;
    std::unique_ptr<UI::TextureManagerBrowser> m_pBrowser;
    std::unique_ptr<SlidingWindow> m_pWindow;
    FrontEnd::PublishedNames m_published;
};
