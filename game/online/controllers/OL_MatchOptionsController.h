// The match options page: the settings of the match the lobby is in (its car category, and by
// mode its stage and rally counts), changed on the page's copy and written back to the
// match's session only on "CONFIRM", which returns to the lobby.
#pragma once
#include "fsm/ViewController.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace ONLINE {
class OnlineManagerBase;
class OnlineSessionBase;
}

inline constexpr ZUN::TypeDescriptor kOL_MatchOptionsControllerTypeDescriptor{"OL_MatchOptionsController",
                                                                              &ViewController::kType};

class OL_MatchOptionsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_MatchOptionsControllerTypeDescriptor;

    OL_MatchOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_MatchOptionsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLMatchOptions& GetOptions() { return m_Options; }
    // The options of the session of the process's online manager.
    void OnActivate() override;
    // "RELOAD", "CHANGE_CATEGORY", "CHANGE_NUM_STAGES", "CHANGE_NUM_RALLIES" (value: the
    // new value) and "CONFIRM": the session (when there is one) takes "category" and, by
    // mode, "numstages" (102, 103, 104) and "numrallies" (103); "GOTO_LOBBY" follows.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The options again from the session's match.
    void Reload();
    // The choices into the session's match attributes, as "CONFIRM" writes them; false
    // without a session.
    bool WriteToSession();
    // The online manager whose session is read and written (none: the process's).
    void SetOnlineManager(ONLINE::OnlineManagerBase* manager) { m_pManager = manager; }

    ZUN_METADATA_DECLARE(OL_MatchOptionsController);

private:
    ONLINE::OnlineSessionBase* Session() const;

    ONLINE::OnlineManagerBase* m_pManager = nullptr;
    DataView::OLMatchOptions m_Options;
    OnlinePages::PublishedController m_published;
};
