// The time records of a stage with their ghosts: the leaderboard of the stage chosen with
// the rally and stage switches (locked on the event's stage when the page's controller fixes
// it), the rally's pictures, the stage's name and its first five terrain parts; a row of the
// first hundred ranks offers its ghost, which the page's controller downloads once the
// player confirmed. The players' names of the rows arrive with a names read the page asks
// for the rows it receives.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/online/views/OL_LeaderboardBaseView.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/onlinelib/GamertagStatsHelper.h"

class OL_LeaderboardGhostController;

inline constexpr ZUN::TypeDescriptor kOL_LeaderboardGhostViewTypeDescriptor{"OL_LeaderboardGhostView",
                                                                           &kOL_LeaderboardBaseViewTypeDescriptor};

class OL_LeaderboardGhostView : public OL_LeaderboardBaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LeaderboardGhostViewTypeDescriptor;
    static constexpr int32_t kTerrainParts = 5;
    static constexpr int32_t kGhostRows = OL_LeaderboardTimesModel::kGhostRanks;
    static constexpr const char* kConfirmDialog = "CONFIRM_DOWNLOAD_COMPLETED";
    static constexpr const char* kConfirmed = "DOWNLOAD_CONFIRMED";
    static constexpr const char* kCarInfoDialog = "ONLINE_CAR_INFO";
    // The row drop-down's answers that ask for the row's ghost and for its car's sheet.
    static constexpr const char* kGhostEntry = "GHOST_DOWNLOAD";
    static constexpr const char* kCarEntry = "CAR_INFO";

    explicit OL_LeaderboardGhostView(CXR_ZFlashFile* movie, const ZUN::TString& name = "OL_LeaderboardGhostView",
                                     Widgets::View* parent = nullptr);
    ~OL_LeaderboardGhostView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The base's, the table's rows and items, and the first stage of the first rally.
    void OnShow() override;
    void OnDetach() override;
    // "Controller/StageLock" fixes the stage "Controller/StageLockId" names; then the base's.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void Update(float dt) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    // The rally (its first stage) or the stage chosen; false for one the database lacks.
    bool SelectRally(const ZUN::CObjectId& rally);
    bool SelectStage(const ZUN::CObjectId& stage);
    const ZUN::CObjectId& GetRally() const { return m_rally; }
    const ZUN::CObjectId& GetStage() const { return m_stage; }
    bool IsSelectionLocked() const { return m_bLocked; }
    // The terrain parts shown (at most five).
    int32_t GetShownTerrains() const { return m_iShownTerrains; }
    // The focused row may be downloaded: of the first hundred, of a rally of this
    // installation, with rows read.
    bool IsGhostAvailable() const;
    // "DOWNLOAD": the player is asked to confirm; false when no ghost is offered, while a
    // download runs, or for the row whose download this visit of the page began.
    bool AskDownload();
    // The focused row's download goes to the controller; false without a loaded row.
    bool BeginDownload();
    // "CAR_INFO": the sheet of the focused row's car ("ONLINE_CAR_INFO" with the car's and the
    // driver's record ids, "none" for no driver, and the page's kilometre flag); false without
    // a loaded row naming a car of the database.
    bool ShowCarInfo();
    uint64_t GetCarInfoRequest() const { return m_uiCarInfoRequest; }
    // The car sheets the time records pages asked for, for the run report.
    static int32_t GetCarInfoCount() { return s_iCarInfos; }
    // The last sheet's "CAR" and "PILOT", as "car ID, driver ID|none".
    static const std::string& GetLastCarInfo() { return s_sLastCarInfo; }
    // The controller the page downloads through (none: the page's own controller).
    void SetGhostController(OL_LeaderboardGhostController* controller) { m_pGhostController = controller; }
    // The names read of the last rows (null: none asked).
    ONLINE::GamertagStatsHelper* GetNamesReader() const { return m_names.Get(); }
    int32_t GetNameRequests() const { return m_iNameRequests; }
    // The page's time records (none before the page is shown).
    OL_LeaderboardTimesModel* GetModel() const { return static_cast<OL_LeaderboardTimesModel*>(GetRows()); }

protected:
    std::unique_ptr<OL_LeaderboardRows> CreateModel() override;
    void SetupQuery() override;
    void OnRowsArrived() override;
    // The focused row's ghost, when it may be downloaded.
    bool OffersGhost(int32_t index) const override { return index == GetFocusedIndex() && IsGhostAvailable(); }
    // The row's car record id, when the row names a car of the database.
    const uint64_t* GetRowCar(int32_t index) const override;

private:
    OL_LeaderboardGhostController* GhostController() const;
    void ShowStage();
    void AskNames();

    ZUN::CObjectId m_rally;
    ZUN::CObjectId m_stage;
    bool m_bLocked = false;
    int32_t m_iShownTerrains = 0;
    OL_LeaderboardGhostController* m_pGhostController = nullptr;
    SharedHandle<ONLINE::GamertagStatsHelper> m_names;
    int32_t m_iNameRequests = 0;
    int32_t m_iBegunFile = -1;
    mutable uint64_t m_uiRowCar = 0; // what GetRowCar points at
    uint64_t m_uiCarInfoRequest = 0;
    static int32_t s_iCarInfos;
    static std::string s_sLastCarInfo;
};
