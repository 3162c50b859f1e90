// Prepares the player's online photo state for the photo pages: the results of its
// record-storage steps reach the photo data here ("GETGAMEDATA": the photo site's home
// page; "GETNICK": the player's name records; "GETTABLE": the player's photos).
#pragma once
#include "libs/network/SakeRecordSet.h"
#include "libs/network/TaskListProvider.h"

namespace DB {
class RemotePictureState;
}

class ImageInitProvider : public NET::TaskListProvider {
public:
    // The photo data the results go to; it outlives the provider.
    explicit ImageInitProvider(DB::RemotePictureState& pictures) : m_pictures(pictures) {}

    // The photo storage's requests are not started here yet: the provider names no step of
    // its own, so a list running it alone ends failed instead of reporting a photo state it
    // never fetched.
    void FillStepNames(std::vector<std::string>&) override {}
    int32_t StartStep(const char*, SharedHandle<NET::GSTask>&) override { return NET::TaskListDecision_Cancel; }
    void OnFailed(const OnlineTaskResult&) override {}

    // The step's task succeeded. "GETGAMEDATA": a text "HOMEPAGE" of the first record found
    // becomes the home page (no such field, or no record: the home page stays);
    // "GETNICK": OnNickResult; "GETTABLE": the photos count as fetched; any other step
    // ("GETRECORDLIMIT" among them) changes nothing here. Steps without a search result
    // leave everything as it was.
    void OnStepDone(const char* step, const SharedHandle<NET::GSTask>& task) override;
    // The search's columns, records and record limit replace the provider's copy.
    void OnNickResult(const SharedHandle<NET::GSTask>& task);

    const NET::SakeRecordSet& GetNickRecords() const { return m_nickRecords; }

private:
    DB::RemotePictureState& m_pictures;
    // The player's records of "Gamernames" as the last name search found them.
    NET::SakeRecordSet m_nickRecords;
};
