// The one static game database: every list of "Data\DB\" read once at start, on the
// loading worker, then read by the rest of the game through the DB:: queries (Queries.h).
// Downloadable packs later add packages to the lists registered by name.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "libs/db/AvailableRallies.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/DataContent.h"
#include "libs/db/GameConfig.h"
#include "libs/db/GameStyle.h"
#include "libs/db/IChallengeTestTable.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/IdealTimesList.h"
#include "libs/db/OptionDefaults.h"
#include "libs/db/PhotoAfxPreset.h"
#include "libs/db/PilotSkills.h"
#include "libs/db/Pilot.h"
#include "libs/db/RefusedValues.h"
#include "libs/db/Roster.h"
#include "libs/db/StageRecords.h"
#include "libs/db/TableRecords.h"
#include "libs/db/Team.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerIndexes.h"
#include "libs/db/career/CareerLists.h"
#include "libs/db/career/CareerObjectives.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/genericlib/Functor.h"

namespace DB {

// A list file that could not be read, or a value in one that was refused: its path and
// why. A list whose file could not be read keeps what it held; a refused value leaves its
// field as it was while the rest of the record and the file are read.
struct LoadFailure {
    ZUN::TString file;
    ZUN::TString reason;
};

class Database {
public:
    // The folder the list files are read from ("Data\DB\" in the game), and the folder
    // that names starting with "Data\" are read from (the installation's, empty in the game).
    explicit Database(const char* folder, const char* dataRoot = "");
    // Takes its lists out of the data-content registry (only tests and tools end a database).
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Reads one list file into a package: the folder followed by the name, or the data root
    // followed by the name when it starts with "Data\". A failure is kept in the load failures.
    bool LoadList(IDataContentList& list, const char* file, const ZUN::CObjectId& packageId = DefaultContentId);
    // The same for a table read as a whole: `load` (path, reason) reads the file.
    template <typename Load>
    bool LoadTable(const char* file, Load&& load);
    // The start-up steps, in this order.
    void LoadDataContents();
    void LoadAll();
    void LoadRosters();
    void LoadDamageConfig();
    // The academies' objective tests, after the challenges they name; nothing without a
    // table (see SetChallengeTestTableMaker).
    void LoadChallengeTests();
    void LoadContentLists();
    // The unlockables of "DB_Achievements.xml"; what the file could not give is kept in
    // the load failures.
    void LoadAchievements();
    // The option defaults; a file that cannot be read leaves them as they are.
    bool LoadOptions();
    // The online configuration: "Data\OLConfig.xml" and the awards of "Data\OnlineRanks.xml";
    // its categories are set when the load ends and the queries answer.
    void LoadOnlineConfig();
    void RegisterContentLists();
    // The career files under "Career/", in their load order: the settings, the calendar and
    // shop lists, the objectives, the reward, team, upgrade and sponsor-level lists, the
    // employee slots, then the staff, mechanic, research-slot and reputation-level lists.
    void LoadCareer();
    // The three career files read as one object each; a file that cannot be read leaves its
    // object at its defaults (and is kept in the load failures).
    bool LoadCareerConfig();
    bool LoadCareerObjectives();
    bool LoadEmployeeSlots();
    // What is computed over the career tables once they are read.
    void BuildCareerViews();
    void BuildTokenIndex();
    void BuildObjectivesIndex();

    // The order of the available rallies' packages: the packs' "OrderIndex"; a package
    // without a data-content record goes last.
    bool CompareDataContentOrder(ZUN::CObjectId a, ZUN::CObjectId b);

    const ZUN::TString& GetFolder() const { return m_szFolder; }
    const ZUN::CGrowableArray<LoadFailure>& GetLoadFailures() const { return m_aLoadFailures; }

    TrackList m_TrackList;
    VehicleList m_VehicleList;
    AudioKitList m_AudioKitList;
    ChallengeList m_ChallengeList;
    ChallengeCategoryList m_ChallengeCategoryList;
    PilotList m_PilotList;
    CategoryList m_CategoryList;
    ChampionshipList m_ChampionshipList;
    TeamList m_TeamList;
    RallyList m_RallyList;
    PointsTableList m_PointsTableList;
    CategoriesGameModes m_CategoriesGameModes;
    TyreList m_TyreList;
    TyreManufacturerList m_TyreManufacturerList;
    TyreAssignmentList m_TyreAssignmentList;
    GameManual m_GameManual;
    VehiclePropertyList m_VehiclePropertyList;
    RandomObjectTypeList m_RandomObjectTypeList;
    TrackRecordList m_TrackRecordList;
    TerrainList m_TerrainList;
    NationList m_NationList;
    ManufacturerList m_ManufacturerList;
    ExcludeList m_ExcludeList;
    AvailableRallies m_AvailableRallies;
    DataContentList m_DataContentList;
    ButtonListGroup m_ButtonListGroup;
    FilterGroupList m_FilterGroupList;
    LoadingList m_LoadingList;
    PlayerConfigList m_PlayerConfigList;
    GameConfig m_GameConfig;
    RosterMng m_RosterMng;
    OfficialRosters m_OfficialRosters;
    VehicleDamageConfig m_DamageConfig;
    PilotSkillsList m_PilotSkillsList;
    IdealTimesList m_IdealTimesList;
    IdealSettingsList m_IdealSettingsList;
    GameStyleList m_GameStyleList;
    PhotoAfxPresetList m_PhotoAfxPresetList;
    OptionDefaults m_OptionDefaults;
    dblib::UnlockableMng m_Achievements;
    // Owned; null when no table kind was given before the database was made.
    IChallengeTestTable* m_pChallengeTests = nullptr;

    CareerSettings m_CareerSettings;
    CareerEventList m_CareerEventList;
    CareerRaceProgramList m_CareerRaceProgramList;
    CareerTokenList m_CareerTokenList;
    CareerVehicleList m_CareerVehicleList;
    CareerColorList m_CareerColorList;
    CareerLiveryList m_CareerLiveryList;
    CareerSponsorList m_CareerSponsorList;
    CareerTournamentList m_CareerTournamentList;
    CareerObjectives m_CareerObjectives;
    CareerOrganizationRewardsTable m_CareerOrganizationRewardsTable;
    CareerFirstSteps m_CareerFirstSteps;
    CareerTeamLogoList m_CareerTeamLogoList;
    CareerDriverNumberList m_CareerDriverNumberList;
    CareerRespectTableList m_CareerRespectTableList;
    CareerQELTeamInfoList m_CareerQELTeamInfoList;
    CareerUpgradeList m_CareerUpgradeList;
    CareerUpgradeLevelList m_CareerUpgradeLevelList;
    CareerCategoryUpgradeList m_CareerCategoryUpgradeList;
    CareerSponsorLevelList m_CareerSponsorLevelList;
    CareerOfficeSlotsTable m_CareerOfficeSlotsTable;
    CareerStaffMembersList m_CareerStaffMembersList;
    CareerMechanicsList m_CareerMechanicsList;
    CareerResearchesSlotsList m_CareerResearchesSlotsList;
    CareerReputationLevelList m_CareerReputationLevelList;

    CareerTokenIndex m_CareerTokenIndex;
    CareerObjectivesIndex m_CareerObjectivesIndex;
    CareerView<CareerRaceProgram> m_RaceProgramsByReputation;
    CareerView<CareerColor> m_ColorsByReputation;
    CareerView<CareerLivery> m_LiveriesByReputation;
    CareerView<CareerEvent> m_EventsByReputation;
    CareerView<CareerVehicle> m_VehiclesByReputation;
    // Team infos by the manufacturer of their car, each sorted by the respect they need.
    SortedIdMap<CareerView<CareerQELTeamInfo>> m_TeamInfosByManufacturer;
    CareerView<CareerEmployeeSlots> m_OfficeSlotsByReputation;
    CareerView<CareerStaffMember> m_StaffMembersByReputation;
    CareerView<CareerEmployeeSlots> m_GarageSlotsByReputation;
    CareerView<CareerStaffMember> m_MechanicsByReputation;
    CareerView<CareerSponsor> m_SponsorsByPR;
    CareerView<CareerEvent> m_EventsByPR;

private:
    // The lists a downloadable pack may add to, under the names packs give them.
    struct NamedList {
        const char* name;
        IDataContentList* list;
    };
    std::array<NamedList, 7> GetNamedLists();
    ZUN::TString PathOf(const char* file) const;
    // Reads a file as one object: `read` takes the document's root.
    template <typename Read>
    bool LoadObject(const char* file, Read&& read);

    ZUN::GRetFunctor2C<Database, bool, ZUN::CObjectId, ZUN::CObjectId> m_DataContentOrder;
    ZUN::TString m_szFolder;
    ZUN::TString m_szDataRoot;
    ZUN::CGrowableArray<LoadFailure> m_aLoadFailures;
    bool m_bRegistered = false;
};

// The database once created: the one the load steps fill.
extern Database* g_database;

// The database the queries read: null until it is there to be read. One the start-up load
// fills on its worker is handed to the queries only once its lists are filled, so that the
// rest of the game never reads a list half read.
Database* GetQueriedDatabase();

// The unlockables of the database the queries read (null until it is there): the game
// reports its events to them.
dblib::UnlockableMng* GetAchievements();

// A database the caller fills itself (tools and tests): the queries read it at once.
Database* CreateDatabase(const char* folder, const char* dataRoot = "");
// Ends the database (tools and tests; the game keeps it until the process ends).
void DestroyDatabase();
void LoadDataContents();
void LoadDatabase();
void LoadContentData();

// The start-up load in its parts: the database is created for the steps (LoadDataContents,
// LoadDatabase, LoadContentData, with other loads between them), and the queries answer
// null until the end hands it to them and sets the game-data-loaded mark.
Database* BeginGameDatabase(const char* folder, const char* dataRoot = "");
void EndGameDatabase();
// The whole start-up load as one work: begins the database in `folder`, runs the steps
// and ends it, also when files failed (they are in the database's load failures), so that
// start-up never waits for a list that is not there.
Database* LoadGameDatabase(const char* folder, const char* dataRoot = "");
bool IsGameDataLoaded();
void ClearGameDataLoaded();

template <typename Load>
bool Database::LoadTable(const char* file, Load&& load)
{
    ZUN::TString path = PathOf(file);
    ZUN::TString reason;
    bool loaded = false;
    {
        RefusedValues refused;
        loaded = load(path.c_str(), &reason);
        for (const ZUN::TString& why : refused.GetEntries()) m_aLoadFailures.PushBack(LoadFailure{path, why});
    }
    if (loaded) return true;
    m_aLoadFailures.PushBack(LoadFailure{path, reason});
    return false;
}

} // namespace DB
