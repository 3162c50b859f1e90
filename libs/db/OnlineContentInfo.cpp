// Taking the online service's downloadable-content table.
#include "libs/db/OnlineContentInfo.h"

#include <cstring>

#include "libs/db/DataContent.h"
#include "libs/db/StageRecords.h"
#include "libs/db/XmlRecordReaders.h"
#include "libs/iolib/RawInflater.h"
#include "libs/xmllib/XmlMng.h"

namespace DB {

namespace {

// Puts the length together byte by byte, lowest first, so neither the pointer's alignment nor the
// machine's byte order matters: the bytes 10 02 00 00 give 0x210, which is 528.
uint32_t ContentReadLength(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void ContentFail(ZUN::TString* error, const char* why)
{
    if (error) *error = ZUN::TString("online content table: ") + why;
}

} // namespace

OnlineContentInfo::OnlineContentInfo() = default;
OnlineContentInfo::~OnlineContentInfo() { Clear(); }

void OnlineContentInfo::Clear()
{
    // The id maps first, then the tracks, the rallies and the content records.
    m_aPackages.clear();
    m_aTracks.clear();
    m_aRallies.clear();
    m_aDataContents.clear();
    m_aTrailing.clear();
    m_bAvailable = false;
}

bool OnlineContentInfo::SetFromBlock(const void* block, size_t size, ZUN::TString* error)
{
    // The buffer has the full permitted size from the start, so the inflater's output limit is the
    // table's limit. A negative result is the refusal; otherwise it is the count of bytes written.
    std::vector<uint8_t> inflated(kMaxInflatedSize);
    const int64_t n = InflateZlibBlock(block, size, inflated.data(), inflated.size());
    if (n < 0) {
        ContentFail(error, "the block does not inflate to its end within 524288 bytes");
        return false;
    }
    return SetFromInflated(inflated.data(), size_t(n), error);
}

bool OnlineContentInfo::SetFromInflated(const uint8_t* data, size_t size, ZUN::TString* error)
{
    if (!data || size < 8) {
        ContentFail(error, "the block is shorter than its two lengths");
        return false;
    }
    // Both lengths are widened to 64 bits so that the sum below cannot wrap: two lengths of
    // 0xFFFFFFFF plus 8 would come to 6 in 32 bits and pass the check.
    const uint64_t xmlLength = ContentReadLength(data);
    const uint64_t trailingLength = ContentReadLength(data + 4);
    if (8 + xmlLength + trailingLength > size) {
        ContentFail(error, "the lengths run past the end of the block");
        return false;
    }
    CXR_XmlMng* manager = GetXmlManager();
    CXR_XmlDoc* doc = manager->Open(kDocumentName, true);
    if (!doc) {
        ContentFail(error, "no document could be opened");
        return false;
    }
    // The error text belongs to the document, so it is copied out before the document is closed.
    if (!manager->ParseText(doc, reinterpret_cast<const char*>(data + 8), size_t(xmlLength)) || !doc->GetRootElement()) {
        ContentFail(error, doc->GetLastError().empty() ? "the XML text does not parse" : doc->GetLastError().c_str());
        manager->Close(doc);
        return false;
    }
    // The old table is dropped only now, after the last check that can refuse the block.
    Clear();
    Read(doc->GetRootElement());
    manager->Close(doc);
    // With 100 bytes of XML and 20 trailing bytes, this copies bytes 108 to 127 of the block.
    m_aTrailing.assign(data + 8 + xmlLength, data + 8 + xmlLength + trailingLength);
    m_bAvailable = true;
    return true;
}

void OnlineContentInfo::Read(const CXR_XmlElement* root)
{
    ForEachChildElement(root, [&](const CXR_XmlElement* list) {
        if (XmlIsNamed(list, u"DataContentList")) {
            ForEachChildElement(list, [&](const CXR_XmlElement* e) {
                if (!XmlIsNamed(e, u"DataContent")) return;
                m_aDataContents.push_back(std::make_unique<DataContent>());
                m_aDataContents.back()->LoadFromXml(e);
            });
            return;
        }
        const bool rallies = XmlIsNamed(list, u"RallyList");
        if (!rallies && !XmlIsNamed(list, u"TrackList")) return;
        // The package is named once on the list and applies to each rally or track in it.
        const char16_t* dlc = list->FindAttribute(std::string_view("dlc"));
        const ZUN::CObjectId package(ZUN::Utf16ToUtf8(dlc ? dlc : u""));
        ForEachChildElement(list, [&](const CXR_XmlElement* e) {
            if (rallies && XmlIsNamed(e, u"Rally")) {
                m_aRallies.push_back(std::make_unique<Rally>());
                m_aRallies.back()->LoadFromXml(e);
                // The id is known only after LoadFromXml. If an id comes twice, both records stay
                // in the vector, but the later list's package replaces the earlier one in the map.
                m_aPackages[m_aRallies.back()->GetId()] = package;
            } else if (!rallies && XmlIsNamed(e, u"Track")) {
                m_aTracks.push_back(std::make_unique<Track>());
                m_aTracks.back()->LoadFromXml(e);
                m_aPackages[m_aTracks.back()->GetId()] = package;
            }
        });
    });
}

// The pointer leads into the map, so it holds only until the next Clear or accepted table.
const ZUN::CObjectId* OnlineContentInfo::FindPackage(const ZUN::CObjectId& rallyOrTrack) const
{
    auto it = m_aPackages.find(rallyOrTrack);
    return it == m_aPackages.end() ? nullptr : &it->second;
}

} // namespace DB
