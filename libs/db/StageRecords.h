// Where and in what events the player races: special stages ("DB_Tracks.xml"), rallies,
// championships, car categories and the categories each game mode offers, exclude lists,
// loading screens, the surfaces, nations and the record times of each stage.
#pragma once
#include <cstdint>
#include <new>

#include "libs/db/DB_Date.h"
#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"

namespace DB {

// The part of a stage run on one surface.
struct TrackTerrain {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::CObjectId m_oId;
    int32_t m_iPercentage = 0;
};

class Track {
public:
    Track() = default;
    ~Track();
    // A copy owns terrain shares of its own (the legacy package reader keeps tracks by value).
    Track(const Track& other);
    Track& operator=(const Track&) = delete;

    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    // Background i; an empty string past the end.
    const ZUN::TString& GetBackgroundAt(size_t i) const;
    // Terrain share i; null past the end.
    const TrackTerrain* GetTerrainShareAt(size_t i) const
    {
        return i < m_aTerrain.Count() ? m_aTerrain[i] : nullptr;
    }

    ZUN::CObjectId m_oId;
    // The stage's name on the online service.
    ZUN::TString m_szGameSpyName;
    TextLib::TextEntry m_Texts;
    TextLib::TextEntry m_Description;
    ZUN::TString m_szMapTextureLib;
    int32_t m_iDifficulty = 0;
    ZUN::TString m_szPicture;
    int32_t m_iLength = 0;
    int32_t m_iLapCount = 1;
    bool m_bIsSuperSingleStage = false;
    ZUN::TString m_szMapFile;
    float m_fMapScaleX = 0.0f;
    float m_fMapScaleY = 0.0f;
    ZUN::CGrowableArray<ZUN::TString> m_aBackground;
    ZUN::CGrowableArray<TrackTerrain*> m_aTerrain;
    // The stage's set-up preset.
    ZUN::CObjectId m_oIdealPreset;
    ZUN::CObjectId m_oTyre;
};

class Rally {
public:
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    const ZUN::TString& GetMapAt(size_t i) const;
    const ZUN::TString& GetBackgroundAt(size_t i) const;
    // Group i; the shared empty id past the end.
    const ZUN::CObjectId& GetGroupAt(size_t i) const;

    ZUN::CObjectId m_oId;
    // The rally's stages in running order.
    ZUN::CGrowableArray<ZUN::CObjectId> m_aStage;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_ShortName;
    ZUN::TString m_szGameSpyName;
    TextLib::TextEntry m_Description;
    TextLib::TextEntry m_ShortDescription;
    int32_t m_iDifficulty = 0;
    ZUN::TString m_szLogo;
    ZUN::TString m_szLogoBig;
    ZUN::TString m_szIcon;
    ZUN::TString m_szOLIcon;
    ZUN::TString m_szSurface;
    ZUN::TString m_szPreview;
    ZUN::CObjectId m_oNation;
    CDB_Date m_Date;
    ZUN::CGrowableArray<ZUN::TString> m_aMap;
    ZUN::CGrowableArray<ZUN::TString> m_aBackground;
    ZUN::TString m_szSaveNamePrefix;
    int32_t m_iXLastId = 0;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aGroup;
    int32_t m_iDuration = 1;
};

// The rallies of a championship in calendar order.
struct Championship {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aRally;
};

// The categories a game mode offers; keyed by the game mode.
struct GameModeCategories {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aCategory;
};

class Category {
public:
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }

    ZUN::CObjectId m_oId;
    ZUN::CObjectId m_oOfficialChampionship;
    // The category takes its official roster from the category it derives from.
    bool m_bIsDerived = false;
    bool m_bAllowsPowerStage = false;
    ZUN::CObjectId m_oDerivedFrom;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Description;
    ZUN::TString m_szTextureLogoLeft;
    ZUN::TString m_szTextureLogoRight;
    ZUN::TString m_szTextureMiniLogo;
    ZUN::TString m_szMainLogo;
    ZUN::TString m_szGameSpyName;
    ZUN::TString m_szMovSuffix;
    int32_t m_iPlayerNumberRangeMin = 0;
    int32_t m_iPlayerNumberRangeMax = 0;
    int32_t m_iDefaultPlayerNumber = 0;
    ZUN::CObjectId m_oStatisticsRefCategory;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aAllowedManufacturers;
    // Allowed manufacturer i; the shared empty id past the end.
    const ZUN::CObjectId& GetAllowedManufacturerAt(size_t i) const;
};

// A named list of ids that is either excluded or the only ones allowed.
struct Exclude {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oName; }
    // Item i; the empty id past the end.
    const ZUN::CObjectId& GetItemAt(size_t i) const;
    ZUN::CObjectId m_oName;
    bool m_bExcluded = false;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aItem;
};

struct Loading {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    // The page view to show and its controller.
    ZUN::CObjectId m_oViewDescriptor;
    ZUN::CObjectId m_oControllerDescriptor;
    bool m_bAutoProceed = false;
    bool m_bHasTips = false;
    bool m_bSoundsEnabled = false;
    bool m_bRandomBackground = false;
    int32_t m_iAnimationsCount = 0;
    bool m_bUsesAnimations = false;
};

// A driving surface.
struct Terrain {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    ZUN::TString m_szPicture;
};

struct Nation {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Texts;
    ZUN::TString m_szFlagTexture;
    ZUN::TString m_szBigFlagTexture;
};

// One record time of a stage.
struct TrackRecordEntry {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::TString m_szPlayer;
    ZUN::CObjectId m_oVehicle;
    // Seconds.
    float m_fRecord = 0.0f;
};

// The record times of one stage.
class TrackRecord {
public:
    TrackRecord() = default;
    ~TrackRecord();
    TrackRecord(const TrackRecord&) = delete;
    TrackRecord& operator=(const TrackRecord&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<TrackRecordEntry*> m_aItems;
};

class TrackList : public TDataContentList<Track> {
public:
    TrackList() : TDataContentList(u"Track") {}
};
class RallyList : public TDataContentList<Rally> {
public:
    RallyList() : TDataContentList(u"Rally") {}
};
class ChampionshipList : public TDataContentList<Championship> {
public:
    ChampionshipList() : TDataContentList(u"Championship") {}
};
class CategoriesGameModes : public TDataContentList<GameModeCategories> {
public:
    CategoriesGameModes() : TDataContentList(u"GameMode") {}
};
class CategoryList : public TDataContentList<Category> {
public:
    CategoryList() : TDataContentList(u"Category") {}
};
class ExcludeList : public TDataContentList<Exclude> {
public:
    ExcludeList() : TDataContentList(u"Exclude") {}
};
class LoadingList : public TDataContentList<Loading> {
public:
    LoadingList() : TDataContentList(u"Loading") {}
};
class TerrainList : public TDataContentList<Terrain> {
public:
    TerrainList() : TDataContentList(u"Terrain") {}
};
class NationList : public TDataContentList<Nation> {
public:
    NationList() : TDataContentList(u"Nation") {}
};
class TrackRecordList : public TDataContentList<TrackRecord> {
public:
    TrackRecordList() : TDataContentList(u"Track") {}
};

// Copy-constructs a record in raw storage; null, and nothing built, for null storage.
template <typename R>
R* CopyRecordAt(void* storage, const R& source)
{
    return storage ? new (storage) R(source) : nullptr;
}

// The string at i of a string list; a shared empty string past the end.
const ZUN::TString& StringAt(const ZUN::CGrowableArray<ZUN::TString>& list, size_t i);
// The id at i of an id list; the shared empty id past the end.
const ZUN::CObjectId& IdAt(const ZUN::CGrowableArray<ZUN::CObjectId>& list, size_t i);

} // namespace DB
