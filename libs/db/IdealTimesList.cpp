// Reading the reference stage times.
#include "libs/db/IdealTimesList.h"

#include <cstdlib>
#include <string>

#include "libs/db/XmlRecordReaders.h"

namespace DB {

namespace {

// Stage keys keep at most 31 characters.
constexpr size_t kMaxStageKey = 31;

// The id of an attribute's text; the empty id when it is empty or missing.
ZUN::CObjectId IdOfAttribute(const CXR_XmlElement* element, const char16_t* name, size_t maxCharacters)
{
    // One more than the limit is passed to leave room for the terminator: a 31-character key asks
    // for 32. The buffer bounds what a caller may ask for, so maxCharacters must not exceed
    // kMaxReadText.
    char text[kMaxReadText + 1] = {};
    XmlReadCharsAttribute(text, maxCharacters + 1, element, name);
    return ZUN::CObjectId(std::string_view(text));
}

} // namespace

void IdealStageTimes::LoadFromXml(const CXR_XmlElement* element)
{
    m_oStage = IdOfAttribute(element, u"key", kMaxStageKey);
    // Each child element counts as a category whatever its tag; only its "category" attribute
    // identifies it.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        IdealCategoryTimes entry;
        entry.m_oCategory = IdOfAttribute(c, u"category", kMaxReadText);
        ForEachChildElement(c, [&](const CXR_XmlElement* time) {
            const char16_t* sector = time->FindAttribute(std::u16string_view(u"sector"));
            if (!sector) return;
            std::string digits = XmlNames::NarrowAscii(sector, 31);
            char* end = nullptr;
            long index = std::strtol(digits.c_str(), &end, 10);
            // When no digit was read, strtol leaves end at the start of the text. The range check
            // guards the array write below: "0" to "3" are the splits, "4" is the total, and "5"
            // is skipped.
            if (end == digits.c_str() || index < 0 || index >= long(kIdealTimeCount)) return;
            // The slot's present value is passed as the fallback, 0 unless an earlier entry for
            // the same sector set it.
            entry.m_afTimes[index] = time->GetFloat(entry.m_afTimes[index]);
        });
        m_aCategories.PushBack(entry);
    });
}

IdealTimesList::~IdealTimesList()
{
    for (size_t i = 0; i < m_uiPackageCount; ++i) Free(m_aPackages[i]);
}

void IdealTimesList::Free(Package& package)
{
    for (IdealStageTimes* r : package.records) MemDeleteObject(r);
    package.records.Destroy();
}

bool IdealTimesList::LoadPackage(const char* path, const ZUN::CObjectId& packageId, ZUN::TString* error)
{
    // Checked before the file is opened, because ReadPackage returns silently when the slots are
    // full and the base method would still report success.
    if (m_uiPackageCount >= kMaxPackages) {
        if (error) *error = "five packages of reference times are loaded already";
        return false;
    }
    return IDataContentList::LoadPackage(path, packageId, error);
}

void IdealTimesList::ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId)
{
    // Repeated here for callers that come with a root already open and do not go through
    // LoadPackage.
    if (m_uiPackageCount >= kMaxPackages) return;
    Package& package = m_aPackages[m_uiPackageCount];
    ForEachChildElement(root, [&](const CXR_XmlElement* element) { AppendNewRecord(package.records, element); });
    package.id = packageId;
    // Raised last: the searches and the destructor look only at slots below the count, so the new
    // package joins them once its records and id are in place.
    ++m_uiPackageCount;
}

void IdealTimesList::UnloadPackage(const ZUN::CObjectId& packageId)
{
    int at = FindPackage(packageId);
    if (at < 0) return;
    // The records must go before the shift, which overwrites this slot's pointers.
    Free(m_aPackages[at]);
    // Shifting down keeps the load order that FindStage depends on. With four packages and the
    // second removed, slots 2 and 3 move to 1 and 2, and slot 3 is then emptied.
    for (size_t i = size_t(at); i + 1 < m_uiPackageCount; ++i) {
        m_aPackages[i].id = m_aPackages[i + 1].id;
        m_aPackages[i].records = std::move(m_aPackages[i + 1].records);
    }
    --m_uiPackageCount;
    // The lowered count now indexes the vacated last slot; ReadPackage appends to it next and
    // needs it empty.
    m_aPackages[m_uiPackageCount] = Package{};
}

int IdealTimesList::FindPackage(const ZUN::CObjectId& packageId) const
{
    for (size_t i = 0; i < m_uiPackageCount; ++i)
        if (m_aPackages[i].id.IsEqual(packageId)) return int(i);
    return -1;
}

const IdealStageTimes* IdealTimesList::FindStage(const ZUN::CObjectId& stageId) const
{
    // Packages are searched in load order, so a stage timed by two of them takes its times from
    // the one loaded earlier.
    for (size_t i = 0; i < m_uiPackageCount; ++i)
        for (const IdealStageTimes* r : m_aPackages[i].records)
            if (r->m_oStage.IsEqual(stageId)) return r;
    return nullptr;
}

} // namespace DB
