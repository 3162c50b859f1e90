// The downloadable-content table the online service sends: the content packages known
// online, their rallies and tracks, and which package each rally or track belongs to. It
// comes as one compressed block: two lengths, the XML text of the table and a trailing
// block kept as it came.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace DB {

class DataContent;
class Rally;
class Track;

class OnlineContentInfo {
public:
    // The block inflates to at most this many bytes.
    static constexpr size_t kMaxInflatedSize = 0x80000;
    // The name the XML text is parsed under.
    static constexpr const char* kDocumentName = "oldlc.xml";

    OnlineContentInfo();
    ~OnlineContentInfo();
    OnlineContentInfo(const OnlineContentInfo&) = delete;
    OnlineContentInfo& operator=(const OnlineContentInfo&) = delete;

    void Clear();
    // Takes a compressed block. It must inflate to its end within kMaxInflatedSize bytes,
    // hold both lengths and the two parts they give, and its XML must parse; otherwise it
    // is refused with the reason and the table stays as it was.
    bool SetFromBlock(const void* block, size_t size, ZUN::TString* error = nullptr);
    // Takes the inflated form (two 32-bit little-endian lengths, the XML, the trailing block).
    bool SetFromInflated(const uint8_t* data, size_t size, ZUN::TString* error = nullptr);

    // Set once a table has been taken.
    bool IsAvailable() const { return m_bAvailable; }
    const std::vector<std::unique_ptr<DataContent>>& GetDataContents() const { return m_aDataContents; }
    const std::vector<std::unique_ptr<Rally>>& GetRallies() const { return m_aRallies; }
    const std::vector<std::unique_ptr<Track>>& GetTracks() const { return m_aTracks; }
    const std::vector<uint8_t>& GetTrailingBlock() const { return m_aTrailing; }
    // The content package of a rally or track id; none when the table does not list it.
    const ZUN::CObjectId* FindPackage(const ZUN::CObjectId& rallyOrTrack) const;

private:
    void Read(const CXR_XmlElement* root);

    std::vector<std::unique_ptr<DataContent>> m_aDataContents;
    std::vector<std::unique_ptr<Rally>> m_aRallies;
    std::vector<std::unique_ptr<Track>> m_aTracks;
    std::map<ZUN::CObjectId, ZUN::CObjectId> m_aPackages;
    std::vector<uint8_t> m_aTrailing;
    bool m_bAvailable = false;
};

} // namespace DB
