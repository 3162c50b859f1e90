// Prepares the player's online photo state for the photo pages: the results of its
// record-storage steps reach the photo data here ("GETGAMEDATA": the photo site's home
// page; "GETNICK": the player's name records; "GETTABLE": the player's photos).
#pragma once
#include "libs/network/service/SakeRecordSet.h"
#include "libs/network/service/TaskListProvider.h"

namespace DB {
class PhotoRecord;
class RemotePictureState;
}

class ImageInitProvider : public NET::TaskListProvider {
public:
    // The photo site's state and the player's photo record the results go to; both outlive
    // the provider.
    ImageInitProvider(DB::RemotePictureState& pictures, DB::PhotoRecord& photos) : m_pictures(pictures), m_photos(photos)
    {
    }

    // The record-storage tables the photo pages use.
    static constexpr const char* kCommonDataTable = "CommonData";
    static constexpr const char* kPhotosTable = "Photos";
    static constexpr const char* kNamesTable = "Gamernames";

    // "GETRECORDLIMIT", then "GETTABLE"; the photo pages add "GETGAMEDATA", "GETNICK" and
    // "SETNICK" to their own lists.
    void FillStepNames(std::vector<std::string>& names) override;
    // Each step starts its request only when the photo data lacks what it fetches:
    // "GETGAMEDATA" the home page ("CommonData"'s "HOMEPAGE"); "GETRECORDLIMIT" the "Photos"
    // limit; "GETNICK" the player's name record of "Gamernames"; "SETNICK" writes the current
    // profile's name and id unless the record found has that name; any other step ("GETTABLE")
    // the player's "Photos" records into the photo record, unless it was searched.
    int32_t StartStep(const char* step, SharedHandle<NET::GSTask>& task) override;
    // The session is dropped; the site's state and the photo record forget what they knew.
    void OnFailed(const OnlineTaskResult& result) override;

    // The step's task succeeded. "GETGAMEDATA": a text "HOMEPAGE" of the first record found
    // becomes the home page (no such field, or no record: the home page stays);
    // "GETNICK": OnNickResult; "GETTABLE": the photos count as fetched; "GETRECORDLIMIT":
    // a limit request's answer becomes the photo data's limit; any other step changes
    // nothing here. Steps without their kind of result leave everything as it was.
    // "GETTABLE" marks the photo record searched.
    void OnStepDone(const char* step, const SharedHandle<NET::GSTask>& task) override;
    // The search's columns, records and record limit replace the provider's copy.
    void OnNickResult(const SharedHandle<NET::GSTask>& task);

    const NET::SakeRecordSet& GetNickRecords() const { return m_nickRecords; }
    // The fields of a "Photos" record, in storage order.
    static const std::vector<ZUN::TString>& GetPhotoFields();

private:
    DB::RemotePictureState& m_pictures;
    // The player's records of "Gamernames" as the last name search found them.
    NET::SakeRecordSet m_nickRecords;
    DB::PhotoRecord& m_photos;
    NET::SakeRecordSet m_limitRecords;
};
