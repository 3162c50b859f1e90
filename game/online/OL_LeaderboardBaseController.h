// The base of the leaderboard pages: the leaderboard modes offered, whether the top of the
// list or the player's own rows are read, whether a reload may run, the stage the page is
// locked to (when locked) and the distance unit.
#pragma once
#include "fsm/ViewController.h"
#include "game/dataviews/OptionRecords.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_LeaderboardBaseControllerTypeDescriptor{"OL_LeaderboardBaseController",
                                                                                 &ViewController::kType};

class OL_LeaderboardBaseController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LeaderboardBaseControllerTypeDescriptor;

    OL_LeaderboardBaseController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_LeaderboardBaseController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OptionsList& GetModeOptions() { return m_ModeOptions; }

    ZUN_METADATA_DECLARE(OL_LeaderboardBaseController);

private:
    DataView::OptionsList m_ModeOptions;
    bool m_bUpdateTop = false;
    bool m_bStatsReloadEnabled = false;
    bool m_bStageLock = false;
    ZUN::CObjectId m_StageLockId;
    bool m_bIsKilometers = false;
    OnlinePages::PublishedController m_published;
};
