// Readers of the stage, rally, championship and category records.
#include "libs/db/StageRecords.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

// Serves the indexed string getters of the records. The empty string is static so that the
// returned reference stays valid after the call; callers cannot tell a missing entry from an empty
// one.
const ZUN::TString& StringAt(const ZUN::CGrowableArray<ZUN::TString>& list, size_t i)
{
    static const ZUN::TString s_empty;
    return i < list.Count() ? list[i] : s_empty;
}

// The same rule for ids: past the end comes the shared empty id, so the getters built on it need
// no range check.
const ZUN::CObjectId& IdAt(const ZUN::CGrowableArray<ZUN::CObjectId>& list, size_t i)
{
    return i < list.Count() ? list[i] : GetSharedEmptyId();
}

void TrackTerrain::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) { XmlReadIntIfNamed(&m_iPercentage, c, u"Percentage"); });
}

// The track owns its terrain shares, which is why copying it needs the constructor below.
Track::~Track()
{
    for (TrackTerrain* t : m_aTerrain) MemDeleteObject(t);
}

// Copies the terrain shares one by one, since two tracks holding the same pointers would both free
// them. The other members are listed by hand: one added to Track must be added here too, or copies
// silently keep its default.
Track::Track(const Track& other)
    : m_oId(other.m_oId), m_szGameSpyName(other.m_szGameSpyName), m_Texts(other.m_Texts),
      m_Description(other.m_Description), m_szMapTextureLib(other.m_szMapTextureLib),
      m_iDifficulty(other.m_iDifficulty), m_szPicture(other.m_szPicture), m_iLength(other.m_iLength),
      m_iLapCount(other.m_iLapCount), m_bIsSuperSingleStage(other.m_bIsSuperSingleStage),
      m_szMapFile(other.m_szMapFile), m_fMapScaleX(other.m_fMapScaleX), m_fMapScaleY(other.m_fMapScaleY),
      m_aBackground(other.m_aBackground), m_oIdealPreset(other.m_oIdealPreset), m_oTyre(other.m_oTyre)
{
    m_aTerrain.Reserve(other.m_aTerrain.Count());
    for (const TrackTerrain* share : other.m_aTerrain) {
        TrackTerrain* copy = MemNew<TrackTerrain>(*share);
        // A share that cannot be allocated is skipped and one that cannot be stored is freed, so
        // under memory shortage the copy may have fewer shares than its source.
        if (copy && !m_aTerrain.PushBack(copy)) MemDeleteObject(copy);
    }
}

const ZUN::TString& Track::GetBackgroundAt(size_t i) const { return StringAt(m_aBackground, i); }

void Track::LoadFromXml(const CXR_XmlElement* element)
{
    // The id attribute is "key" here, in Terrain and in TrackRecord, but "Key" in the other
    // records read by a key below; RefusedValues::Report tries both spellings when it names a
    // record.
    XmlReadIdAttribute(&m_oId, element, u"key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // Each Terrain child becomes a record of its own, so a track may list several; it returns
        // before the chain of single fields.
        if (XmlIsNamed(c, u"Terrain")) {
            AppendNewRecord(m_aTerrain, c);
            return;
        }
        // Each reader answers true once the child has its name, and || then stops the chain; the
        // overall result is dropped, and a child that no reader knows is ignored. The names all
        // differ, so the order of the links does not change what is stored.
        XmlReadStringIfNamed(&m_szGameSpyName, c, u"GameSpyName") || XmlReadTextEntryIfNamed(&m_Texts, c, u"Texts") ||
            XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadStringIfNamed(&m_szMapTextureLib, c, u"MapTextureLib") ||
            XmlReadIntIfNamed(&m_iDifficulty, c, u"Difficulty") || XmlReadStringIfNamed(&m_szPicture, c, u"Picture") ||
            XmlReadIntIfNamed(&m_iLength, c, u"Length") || XmlReadCountIfNamed(&m_iLapCount, c, u"LapCount") ||
            XmlReadBoolIfNamed(&m_bIsSuperSingleStage, c, u"IsSuperSingleStage") ||
            XmlReadStringIfNamed(&m_szMapFile, c, u"MapFile") || XmlReadFloatIfNamed(&m_fMapScaleX, c, u"MapScaleX") ||
            XmlReadFloatIfNamed(&m_fMapScaleY, c, u"MapScaleY") ||
            XmlAppendStringIfNamed(&m_aBackground, c, u"Background") ||
            XmlReadIdIfNamed(&m_oIdealPreset, c, u"IdealPreset") || XmlReadIdIfNamed(&m_oTyre, c, u"Tyre");
    });
}

const ZUN::TString& Rally::GetMapAt(size_t i) const { return StringAt(m_aMap, i); }
const ZUN::TString& Rally::GetBackgroundAt(size_t i) const { return StringAt(m_aBackground, i); }
const ZUN::CObjectId& Rally::GetGroupAt(size_t i) const { return IdAt(m_aGroup, i); }

void Rally::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // Stage, Map, Background and Group may repeat and are appended in file order. The lists
        // are not emptied first, so loading into a rally that is already filled would add to them.
        // The date parses itself but answers like the other readers, so it fits the chain.
        XmlAppendIdIfNamed(&m_aStage, c, u"Stage") || XmlReadTextEntryIfNamed(&m_Name, c, u"Name") ||
            XmlReadTextEntryIfNamed(&m_ShortName, c, u"ShortName") ||
            XmlReadStringIfNamed(&m_szGameSpyName, c, u"GameSpyName") ||
            XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadTextEntryIfNamed(&m_ShortDescription, c, u"ShortDescription") ||
            XmlReadIntIfNamed(&m_iDifficulty, c, u"Difficulty") || XmlReadStringIfNamed(&m_szLogo, c, u"Logo") ||
            XmlReadStringIfNamed(&m_szLogoBig, c, u"LogoBig") || XmlReadStringIfNamed(&m_szIcon, c, u"Icon") ||
            XmlReadStringIfNamed(&m_szOLIcon, c, u"OLIcon") || XmlReadStringIfNamed(&m_szSurface, c, u"Surface") ||
            XmlReadStringIfNamed(&m_szPreview, c, u"Preview") || XmlReadIdIfNamed(&m_oNation, c, u"Nation") ||
            m_Date.ReadElement(c, u"Date") || XmlAppendStringIfNamed(&m_aMap, c, u"Map") ||
            XmlAppendStringIfNamed(&m_aBackground, c, u"Background") ||
            XmlReadStringIfNamed(&m_szSaveNamePrefix, c, u"SaveNamePrefix") ||
            XmlReadIntIfNamed(&m_iXLastId, c, u"XLastId") || XmlAppendIdIfNamed(&m_aGroup, c, u"Group") ||
            XmlReadIntIfNamed(&m_iDuration, c, u"Duration");
    });
}

void Championship::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    // Only the ids are kept, in file order, so the rallies themselves need not be loaded yet.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) { XmlAppendIdIfNamed(&m_aRally, c, u"Rally"); });
}

void GameModeCategories::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) { XmlAppendIdIfNamed(&m_aCategory, c, u"Category"); });
}

void Category::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // A child sets just its own field, so a category without, say, PlayerNumberRangeMax keeps
        // that member's earlier value. IsDerived and DerivedFrom are read independently, as are
        // the two ends of the player range and the default number: nothing here derives one from
        // another.
        XmlReadIdIfNamed(&m_oOfficialChampionship, c, u"OfficialChampionship") ||
            XmlReadBoolIfNamed(&m_bIsDerived, c, u"IsDerived") ||
            XmlReadBoolIfNamed(&m_bAllowsPowerStage, c, u"AllowsPowerStage") ||
            XmlReadIdIfNamed(&m_oDerivedFrom, c, u"DerivedFrom") || XmlReadTextEntryIfNamed(&m_Name, c, u"Name") ||
            XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadStringIfNamed(&m_szTextureLogoLeft, c, u"TextureLogoLeft") ||
            XmlReadStringIfNamed(&m_szTextureLogoRight, c, u"TextureLogoRight") ||
            XmlReadStringIfNamed(&m_szTextureMiniLogo, c, u"TextureMiniLogo") ||
            XmlReadStringIfNamed(&m_szMainLogo, c, u"MainLogo") ||
            XmlReadStringIfNamed(&m_szGameSpyName, c, u"GameSpyName") ||
            XmlReadStringIfNamed(&m_szMovSuffix, c, u"MovSuffix") ||
            XmlReadIntIfNamed(&m_iPlayerNumberRangeMin, c, u"PlayerNumberRangeMin") ||
            XmlReadIntIfNamed(&m_iPlayerNumberRangeMax, c, u"PlayerNumberRangeMax") ||
            XmlReadIntIfNamed(&m_iDefaultPlayerNumber, c, u"DefaultPlayerNumber") ||
            XmlReadIdIfNamed(&m_oStatisticsRefCategory, c, u"StatisticsRefCategory") ||
            XmlAppendIdIfNamed(&m_aAllowedManufacturers, c, u"AllowedManufacturers");
    });
}

const ZUN::CObjectId& Exclude::GetItemAt(size_t i) const { return IdAt(m_aItem, i); }

const ZUN::CObjectId& Category::GetAllowedManufacturerAt(size_t i) const { return IdAt(m_aAllowedManufacturers, i); }

void Exclude::LoadFromXml(const CXR_XmlElement* element)
{
    // This record is identified by its Name attribute, not by a key.
    XmlReadIdAttribute(&m_oName, element, u"Name");
    // There are three outcomes: yes or true sets the flag, no or false clears it, in either letter
    // case, and a missing attribute or other text leaves it as it was. "YES" gives true; "1"
    // changes nothing. The null test must come first, because a string view cannot be built from a
    // null pointer.
    if (const char16_t* excluded = element->FindAttribute(std::u16string_view(u"Excluded"))) {
        std::u16string_view t(excluded);
        if (ZUN::EqualsNoCaseAscii(t, u"yes") || ZUN::EqualsNoCaseAscii(t, u"true")) m_bExcluded = true;
        else if (ZUN::EqualsNoCaseAscii(t, u"no") || ZUN::EqualsNoCaseAscii(t, u"false")) m_bExcluded = false;
    }
    ForEachChildElement(element, [&](const CXR_XmlElement* c) { XmlAppendIdIfNamed(&m_aItem, c, u"Item"); });
}

void Loading::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // AnimationsCount and UsesAnimations are separate children: a count alone does not switch
        // the animations flag on.
        XmlReadIdIfNamed(&m_oViewDescriptor, c, u"ViewDescriptor") ||
            XmlReadIdIfNamed(&m_oControllerDescriptor, c, u"ControllerDescriptor") ||
            XmlReadBoolIfNamed(&m_bAutoProceed, c, u"AutoProceed") || XmlReadBoolIfNamed(&m_bHasTips, c, u"HasTips") ||
            XmlReadBoolIfNamed(&m_bSoundsEnabled, c, u"SoundsEnabled") ||
            XmlReadBoolIfNamed(&m_bRandomBackground, c, u"RandomBackground") ||
            XmlReadIntIfNamed(&m_iAnimationsCount, c, u"AnimationsCount") ||
            XmlReadBoolIfNamed(&m_bUsesAnimations, c, u"UsesAnimations");
    });
}

void Terrain::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadStringIfNamed(&m_szPicture, c, u"Picture");
    });
}

void Nation::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Texts, c, u"Texts") || XmlReadStringIfNamed(&m_szFlagTexture, c, u"FlagTexture") ||
            XmlReadStringIfNamed(&m_szBigFlagTexture, c, u"BigFlagTexture");
    });
}

void TrackRecordEntry::LoadFromXml(const CXR_XmlElement* element)
{
    // Player and Vehicle are attributes of the entry's own element, so no loop over children is
    // needed for them.
    XmlReadStringAttribute(&m_szPlayer, element, u"Player");
    XmlReadIdAttribute(&m_oVehicle, element, u"Vehicle");
    XmlNodeReadFloat(&m_fRecord, element, u"Record");
}

TrackRecord::~TrackRecord()
{
    for (TrackRecordEntry* e : m_aItems) MemDeleteObject(e);
}

void TrackRecord::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // Items are taken in file order; this loop neither sorts them by record nor checks for a
        // repeated player or vehicle.
        if (XmlIsExactly(c, u"Item")) AppendNewRecord(m_aItems, c);
    });
}

} // namespace DB
