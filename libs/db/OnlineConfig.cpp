// The database's online configuration.
#include "libs/db/OnlineConfig.h"

#include <algorithm>

#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/XmlRecordReaders.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "platform/engine/Variant.h"

namespace DB {

OnlineCategoryEntry& OnlineCategoryEntry::Set(int32_t index, std::string_view name)
{
    m_iIndex = index;
    // At most 64 characters are copied into an array of 65, so the last byte stays zero and the
    // name is terminated.
    size_t n = std::min(name.size(), kNameSize);
    // The whole array is cleared first, so a shorter name leaves nothing of a longer one set
    // before.
    std::fill(std::begin(m_szName), std::end(m_szName), '\0');
    std::copy_n(name.data(), n, m_szName);
    // The record is looked up by the cut name, and only at this moment: categories loaded later
    // are not seen until Set runs again. The entry only points at the record and does not free it.
    m_pCategory = n ? FindCategory(ZUN::CObjectId(std::string_view(m_szName, n))) : nullptr;
    return *this;
}

void OnlineConfig::Reset()
{
    m_Values = OnlineConfigValues();
    m_aCategories.Clear();
    m_ExperienceGains.Clear();
    m_iOnlineMode = ExperienceGainList::kDefaultOnlineMode;
    m_aAwards.Clear();
    m_Ranks.Clear();
    m_ContentInfo.Clear();
    m_RemotePictureState.Reset();
    m_PhotoRecord.Reset();
    // Drops only this object's share of the options; another holder of the shared pointer keeps
    // them alive.
    m_pMatchOptions.reset();
    m_pCreateMatchDefaults.reset();
}

bool OnlineConfig::LoadValues(const char* path, ZUN::TString* error) { return m_Values.Load(path, error); }

bool OnlineConfig::LoadVariantDocuments(const char* matchPath, const char* platformPath, ZUN::TString* error)
{
    VariantXmlReader& reader = VariantXmlReader::GetInstance();
    // Both documents are tried even when the first fails, so one bad file does not keep the other
    // from loading.
    bool all = true;
    for (const char* path : {matchPath, platformPath}) {
        ZUN::TString reason;
        if (reader.Load(path, &reason)) continue;
        all = false;
        // A second failure overwrites the first one's reason, which is why the path is put in
        // front of it.
        if (error) *error = ZUN::TString(path ? path : "") + ": " + reason;
    }
    return all;
}

const NamedParameterList& OnlineConfig::GetGameToPlatform() const
{
    return VariantXmlReader::GetInstance().FindDocument("game_to_platform");
}

void OnlineConfig::SetDefaultCategories()
{
    static constexpr std::string_view kNames[] = {"QEL", "QEL_Academy", "PQEL", "SQEL", "QEL_GROUP_B", "SAFARI"};
    // Cleared first so that a repeated call rebuilds the six entries instead of adding six more.
    // The position in the list becomes the entry's index: "QEL" is 0 and "SAFARI" is 5.
    m_aCategories.Clear();
    for (int32_t i = 0; i < int32_t(std::size(kNames)); ++i) m_aCategories.EmplaceBack()->Set(i, kNames[i]);
}

// Returns by value, so the result stays valid when the award table grows or is cleared.
ExperienceGain OnlineConfig::GetExperienceAward(const ZUN::CObjectId& key) const
{
    for (const Award& a : m_aAwards)
        if (a.key.IsEqual(key)) return a.gain;
    return ExperienceGain();
}

// The opposite rule to ReadAwards: here an existing award wins, there the newly read one does.
// Awards read from the file before this call are therefore kept.
void OnlineConfig::AddExperienceAward(const ZUN::CObjectId& key, const ExperienceGain& gain)
{
    for (const Award& a : m_aAwards)
        if (a.key.IsEqual(key)) return;
    m_aAwards.PushBack(Award{key, gain});
}

bool OnlineConfig::LoadAwards(const char* path, ZUN::TString* error)
{
    return ReadXmlFile(path, error, [&](const CXR_XmlElement* root) { ReadAwards(root); });
}

void OnlineConfig::ReadAwards(const CXR_XmlElement* root)
{
    ForEachChildElement(root, [&](const CXR_XmlElement* element) {
        if (!XmlIsNamed(element, u"SimpleExperience")) return;
        ExperienceGain gain;
        if (const char16_t* points = element->FindAttribute(std::string_view("points"))) {
            ZUN::GVariant value;
            // Points that do not convert to an integer leave the gain at its default, and the
            // award is still filed.
            if (value.FromString(ZUN::Utf16ToUtf8(points).c_str(), ZUN::GVariant::kInt)) gain.m_iPoints = value.GetInt();
        }
        if (const char16_t* icon = element->FindAttribute(std::string_view("icon"))) gain.m_sIcon = icon;
        // With several names, the last one counts.
        ForEachChildElement(element, [&](const CXR_XmlElement* c) { XmlReadTextEntryIfNamed(&gain.m_oTitle, c, u"Name"); });
        const char16_t* name = element->FindAttribute(std::string_view("name"));
        // An element without a name is filed under the id of the empty text, so several such
        // elements share one award.
        const ZUN::CObjectId key(ZUN::Utf16ToUtf8(name ? name : u""));
        for (Award& a : m_aAwards)
            if (a.key.IsEqual(key)) {
                // The whole gain is replaced, not merged: an icon given only by the earlier
                // element is lost. The entry keeps its place and the count does not change.
                a.gain = gain;
                return;
            }
        m_aAwards.PushBack(Award{key, gain});
    });
}

std::array<uint8_t, 4> OnlineConfig::GetPlayerColour(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_PlayerColors.GetCount()) return {255, 255, 255, 255};
    const ArgbColor& color = m_PlayerColors.GetAt(size_t(index));
    // A table colour of red 10, green 20, blue 30, alpha 255 comes out as 30, 20, 10, 255.
    return {color.b, color.g, color.r, color.a};
}

// Folding 64 bits to 32 can give two ids the same value; the first rally in table order is then
// returned. Words 0x0F and 0xF0, for example, fold to 0xFF.
const Rally* OnlineConfig::FindOnlineRallyByHash32(uint32_t fold) const
{
    for (const std::unique_ptr<Rally>& rally : m_ContentInfo.GetRallies())
        if (rally && rally->GetId().Hash32() == fold) return rally.get();
    return nullptr;
}

const Track* OnlineConfig::FindOnlineTrackByHash32(uint32_t fold) const
{
    for (const std::unique_ptr<Track>& track : m_ContentInfo.GetTracks())
        if (track && track->GetId().Hash32() == fold) return track.get();
    return nullptr;
}

const Rally* OnlineConfig::FindOnlineRallyOfStage(const ZUN::CObjectId& stage) const
{
    for (const std::unique_ptr<Rally>& rally : m_ContentInfo.GetRallies()) {
        if (!rally) continue;
        for (size_t i = 0; i < rally->m_aStage.Count(); ++i)
            if (rally->m_aStage[i].IsEqual(stage)) return rally.get();
    }
    return nullptr;
}

const Rally* OnlineConfig::FindOnlineRallyOfTrack(const ZUN::CObjectId& track) const
{
    // An explicit listing is preferred; the package is only a fallback for a stage that no rally
    // lists.
    if (const Rally* rally = FindOnlineRallyOfStage(track)) return rally;
    const ZUN::CObjectId* package = m_ContentInfo.FindPackage(track);
    if (!package) return nullptr;
    for (const std::unique_ptr<Rally>& rally : m_ContentInfo.GetRallies()) {
        if (!rally) continue;
        const ZUN::CObjectId* own = m_ContentInfo.FindPackage(rally->GetId());
        // Packages are compared by id. A package with two rallies always answers with the one
        // earlier in the table.
        if (own && own->IsEqual(*package)) return rally.get();
    }
    return nullptr;
}

std::vector<std::string> OnlineConfig::GetGhostTableNames() const
{
    std::vector<std::string> names;
    for (const std::unique_ptr<Rally>& rally : m_ContentInfo.GetRallies()) {
        if (!rally || rally->m_szGameSpyName.empty()) continue;
        // A linear search over the names gathered so far removes repeats while keeping table
        // order, which a sorted set would lose.
        if (std::find(names.begin(), names.end(), rally->m_szGameSpyName) == names.end())
            names.push_back(rally->m_szGameSpyName);
    }
    return names;
}

OnlineConfig& GetOnlineConfig()
{
    // The language constructs a local static once, on the first call, even when several threads
    // arrive together.
    static OnlineConfig s_config;
    return s_config;
}

} // namespace DB
