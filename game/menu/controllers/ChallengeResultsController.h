// The academy challenge's result page: whether the challenge was passed or mastered (and for
// the first time), the time to beat, the car and the rows of the run against the ghost,
// built once from the academy's results; a pass is reported to the achievements.
// Published as "Controller".
#pragma once
#include <cstdint>

#include "game/dataviews/ResultRecords.h"
#include "game/menu/controllers/PublishedNames.h"
#include "fsm/ViewController.h"
#include "libs/genericlib/MetadataRegistration.h"

class ChallengeResultsController : public ViewController {
public:
    static constexpr ZUN::TypeDescriptor kType{"ChallengeResultsController", &ViewController::kType};
    // What a pass reports to the achievements each time its page is built.
    static constexpr const char* kPassedEvent = "FIRST_CHALLENGE_COMPLETED";

    ChallengeResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                               IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Every event is taken without effect: the page's nav bar leads on.
    void HandleEvent(const char*, const ZUN::GVariant&) override {}
    // The record from the challenge's run and the player's saved progress on it.
    void FillResults();
    // The saved progress of the challenge (its status word; 0 when the table does not list it).
    static uint32_t SavedProgress(const ZUN::CObjectId& challenge);

    const DataView::ChallengeResults& GetResults() const { return m_Results; }

    ZUN_METADATA_DECLARE(ChallengeResultsController);

private:
    DataView::ChallengeResults m_Results;
    FrontEnd::PublishedNames m_published;
};
