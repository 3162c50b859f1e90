// The player's shared photos as the online record storage's "Photos" table holds them: the
// table's fields with the values a new photo takes, the player's photos found by the last
// search, the table's record limit, and what the photo pages decided for the next upload.
// One lives in the online configuration for the whole program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/network/service/SakeRecordSet.h"
#include "platform/engine/String.h"

namespace DB {

class PhotoRecord : public NET::SakeRecordSet {
public:
    static constexpr const char* kTableName = "Photos";
    // 1900-01-01 00:00:00 UTC: a photo not yet dated.
    static constexpr int64_t kNoCreationTime = -2208988800;

    // The table's fields in storage order, each at its new photo's value.
    PhotoRecord();

    // Forgets the photos found, the record limit and the search (the pages ask again); the
    // fields and the upload choice stay.
    void Reset();

    bool IsSearched() const { return m_bSearched; }
    void SetSearched() { m_bSearched = true; }

    // The player's photos the last search found.
    size_t GetFoundCount() const { return GetRecordCount(); }
    // Another photo may be stored: the limit is known and the player keeps fewer photos.
    bool CanStoreAnother() const
    {
        return GetRecordLimit() >= 0 && GetFoundCount() < static_cast<size_t>(GetRecordLimit());
    }

    // What the next upload does: overwrite the named image, or (cleared flag, empty name)
    // store a new one.
    void SetUploadTarget(bool overwrite, const ZUN::TString& imageName)
    {
        m_bOverwrite = overwrite;
        m_sImageName = imageName;
    }
    bool IsOverwrite() const { return m_bOverwrite; }
    const ZUN::TString& GetUploadImageName() const { return m_sImageName; }

    // The field names in storage order, for searching the table.
    const std::vector<ZUN::TString>& GetFieldNames() const { return m_fieldNames; }

private:
    std::vector<ZUN::TString> m_fieldNames;
    bool m_bSearched = false;
    bool m_bOverwrite = false;
    ZUN::TString m_sImageName;
};

} // namespace DB
