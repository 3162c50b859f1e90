// The base of the leaderboard pages: the leaderboard modes offered, whether the top of the
// list or the player's own rows are read, whether a reload may run, the stage the page is
// locked to (when locked) and the distance unit.
#pragma once
#include "fsm/ViewController.h"
#include "game/dataviews/OptionRecords.h"
#include "game/online/controllers/PublishedController.h"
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
    // "OL_LEADERBOARD_REFRESH": the page reads its data again with "UpdateTop" raised for
    // that one delivery (the page reloads from the top).
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The shared nav bar's extra buttons pressed reach the page.
    void OnLayerMessage(const LayerMessage& message) override;
    // The page's data delivered again, with "UpdateTop" raised for that delivery.
    void ReloadFromTop();

    bool IsUpdateTop() const { return m_bUpdateTop; }
    bool IsStatsReloadEnabled() const { return m_bStatsReloadEnabled; }
    void SetStatsReloadEnabled(bool on) { m_bStatsReloadEnabled = on; }
    // The page is fixed on one stage (its switches locked on it).
    void SetStageLock(bool locked, const ZUN::CObjectId& stage)
    {
        m_bStageLock = locked;
        m_StageLockId = stage;
    }
    bool IsStageLocked() const { return m_bStageLock; }
    const ZUN::CObjectId& GetStageLockId() const { return m_StageLockId; }
    void SetKilometers(bool on) { m_bIsKilometers = on; }
    bool IsKilometers() const { return m_bIsKilometers; }

    ZUN_METADATA_DECLARE(OL_LeaderboardBaseController);

private:
    DataView::OptionsList m_ModeOptions;
    bool m_bUpdateTop = false;
    bool m_bStatsReloadEnabled = true;
    bool m_bStageLock = false;
    ZUN::CObjectId m_StageLockId;
    bool m_bIsKilometers = true;
    OnlinePages::PublishedController m_published;
};
