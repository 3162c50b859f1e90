// What the database keeps for the online game: the values of "Data\OLConfig.xml", the
// online categories, the experience awards, the last race's experience gains and the
// online mode of the current match. One per process, reached through GetOnlineConfig.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libs/db/ExperienceGain.h"
#include "libs/db/PlayerColors.h"
#include "libs/db/PhotoRecord.h"
#include "libs/db/RemotePictureState.h"
#include "libs/db/OnlineConfigValues.h"
#include "libs/db/OnlineContentInfo.h"
#include "libs/db/OnlineRanks.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class CXR_OLMatchOptions;
class CXR_XmlElement;
class NamedParameterList;

namespace DB {

class Category;
class Rally;
class Track;

// One online category: its place, its name and the database's record of that name.
struct OnlineCategoryEntry {
    static constexpr size_t kNameSize = 64;

    // The name is cut to its first 64 characters; the record is none for an empty name or
    // one the database does not list.
    OnlineCategoryEntry& Set(int32_t index, std::string_view name);

    int32_t m_iIndex = 0;
    char m_szName[kNameSize + 1] = {};
    const Category* m_pCategory = nullptr;
};

class OnlineConfig {
public:
    // Online mode codes of a match: the single stage, the series by total time, by points,
    // by super special stage points.
    static constexpr int32_t kModeSeriesByTime = 102;
    static constexpr int32_t kModeSeriesByPoints = 103;
    static constexpr int32_t kModeSeriesBySuperSpecialPoints = 104;

    // Back to the state of a new configuration (the database's end).
    void Reset();
    // Reads "Data\OLConfig.xml" over the values; false with the reason when it cannot.
    bool LoadValues(const char* path = "Data\\OLConfig.xml", ZUN::TString* error = nullptr);
    // The six online categories in their fixed order, each with the database's record
    // (called once the database's categories are loaded).
    void SetDefaultCategories();

    // Reads the experience awards of "Data\OnlineRanks.xml" (its "SimpleExperience"
    // elements) into the award table; false with the reason when the file cannot be read.
    bool LoadAwards(const char* path = "Data\\OnlineRanks.xml", ZUN::TString* error = nullptr);
    // The awards of an online ranks document's root: each "SimpleExperience" files the gain
    // of its "points", "icon" and last "Name" text under the id of its "name", replacing an
    // award of the same name.
    void ReadAwards(const CXR_XmlElement* root);
    size_t GetExperienceAwardCount() const { return m_aAwards.Count(); }
    // A copy of the award filed under the key; a default gain (0 points) when absent.
    ExperienceGain GetExperienceAward(const ZUN::CObjectId& key) const;
    // Files an award; a key filed already keeps its first award.
    void AddExperienceAward(const ZUN::CObjectId& key, const ExperienceGain& gain);

    // Reads the online variant documents ("Data\Onlinespa.xml", then
    // "Data\OnlineToPlatform.xml") into the process's variant reader; a file that cannot be
    // read is skipped and its reason given (the last one); false when any was skipped.
    bool LoadVariantDocuments(const char* matchPath = "Data\\Onlinespa.xml",
                              const char* platformPath = "Data\\OnlineToPlatform.xml", ZUN::TString* error = nullptr);
    // The table mapping the game's match parameters to the keys the online service reports
    // them under (one child per parameter, its text the service's key); an empty table is
    // made when no file defined it.
    const NamedParameterList& GetGameToPlatform() const;

    bool IsSeriesMode() const
    {
        return m_iOnlineMode >= kModeSeriesByTime && m_iOnlineMode <= kModeSeriesBySuperSpecialPoints;
    }
    float GetNotFinishedTime() const { return m_Values.m_fRallyNotFinishedOrNotPlayedTime; }

    // Reads the ranks and points tables of "Data\OnlineRanks.xml" (its awards are read by
    // LoadAwards); false with the reason when the file cannot be read.
    bool LoadRanks(const char* path = "Data\\OnlineRanks.xml", ZUN::TString* error = nullptr)
    {
        return m_Ranks.Load(path, error);
    }
    // The downloadable-content table the online service sent, compressed; false, with the
    // reason, when it is refused (the table is then as it was).
    bool SetOnlineContentInfo(const void* buffer, size_t size, ZUN::TString* error = nullptr)
    {
        return m_ContentInfo.SetFromBlock(buffer, size, error);
    }

    // The online table's own records by folded id (low word XOR high word); null when the
    // table does not list one.
    const Rally* FindOnlineRallyByHash32(uint32_t fold) const;
    const Track* FindOnlineTrackByHash32(uint32_t fold) const;
    // The first rally of the online table whose stage list holds the stage; null when none.
    const Rally* FindOnlineRallyOfStage(const ZUN::CObjectId& stage) const;
    // The online table's stages, in table order.
    const std::vector<std::unique_ptr<Track>>& GetOnlineTracks() const { return m_ContentInfo.GetTracks(); }
    // The rally a stage belongs to by the online table: the table's rally listing it, else
    // the table's first rally of the stage's content package; null when neither.
    const Rally* FindOnlineRallyOfTrack(const ZUN::CObjectId& track) const;
    // The rallies whose ghosts the online service keeps in a table of their own
    // ("GHOST_<name>"): the online name of each rally of the online table, once, in table
    // order; a rally without an online name has none.
    std::vector<std::string> GetGhostTableNames() const;

    OnlineConfigValues m_Values;
    OnlineRanks m_Ranks;
    OnlineContentInfo m_ContentInfo;
    ZUN::CGrowableArray<OnlineCategoryEntry> m_aCategories;
    ExperienceGainList m_ExperienceGains;
    int32_t m_iOnlineMode = ExperienceGainList::kDefaultOnlineMode;
    // The photo site as far as the photo pages learnt it, and the player's own photos.
    RemotePictureState m_RemotePictureState;
    PhotoRecord m_PhotoRecord;
    // The options of the match being set up and those a created match starts from; the
    // online layer makes them once the database is loaded (CXR_OLMatchOptions::InstallInto),
    // none before.
    std::shared_ptr<CXR_OLMatchOptions> m_pMatchOptions;
    std::shared_ptr<CXR_OLMatchOptions> m_pCreateMatchDefaults;

    // The colours of the online players; false with the reason (and no colours) when the
    // file cannot be read.
    bool LoadPlayerColors(const char* path = "Data\\OnlinePlayersColors.xml", ZUN::TString* error = nullptr)
    {
        return m_PlayerColors.Load(path, error);
    }
    PlayerColorTable m_PlayerColors;
    // The colour of the player the session gave this colour index, as the car's colour
    // field takes it: the table's bytes reversed (blue, green, red, alpha); white, opaque
    // for an index outside the table.
    std::array<uint8_t, 4> GetPlayerColour(int32_t index) const;

private:
    struct Award {
        ZUN::CObjectId key;
        ExperienceGain gain;
    };
    ZUN::CGrowableArray<Award> m_aAwards;
};

// The process's online configuration (made on first use).
OnlineConfig& GetOnlineConfig();

} // namespace DB
