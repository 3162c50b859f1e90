/*
 * Supplies the network tasks that load a player's online photo data, one named step at a time.
 * StartStep either starts a task and hands it out through the handle, reports that none is needed,
 * or cancels when the task can't be made. OnStepDone then takes the finished task's result into
 * the members that later steps consult. "GETNICK" therefore has to finish before "SETNICK", which
 * chooses between update and create from the records found.
 */
#include "game/menu/controllers/ImageInitProvider.h"

#include <cstring>

#include "libs/db/PhotoRecord.h"
#include "libs/db/RemotePictureState.h"
#include "libs/network/service/GSCreateSake.h"
#include "libs/network/service/GSRecordLimitSake.h"
#include "libs/network/service/GSSearchSake.h"
#include "libs/network/service/GSUpdateSake.h"
#include "libs/network/service/GS_System.h"
#include "libs/savesystem/Profile.h"
#include "libs/savesystem/ProfileMng.h"

namespace {

const NET::SakeRecordSet* SearchResult(const SharedHandle<NET::GSTask>& task)
{
    // The cast gives null for an empty handle or another kind of task, so callers treat both as
    // nothing found.
    const auto* search = dynamic_cast<const NET::GSSearchSake*>(task.Get());
    return search ? &search->GetRecordSet() : nullptr;
}

bool IsStep(const char* step, const char* name) { return step && std::strcmp(step, name) == 0; }

// The current profile, or null.
const CXR_Profile* CurrentProfile()
{
    const CXR_ProfileMng* profiles = GetProfileManager();
    return profiles ? profiles->GetProfile(profiles->GetCurrentProfileIndex()) : nullptr;
}

// The caller's holder and the returned handle share one task: the holder passes it out under its
// base type, the returned one gives access to the typed start call.
template <typename Task>
SharedHandle<Task> MakeTask(SharedHandle<NET::GSTask>& holder)
{
    SharedHandle<Task> task = SharedHandle<Task>::Make();
    holder = SharedHandle<NET::GSTask>(task);
    return task;
}

} // namespace

const std::vector<ZUN::TString>& ImageInitProvider::GetPhotoFields()
{
    // Static, so that the returned reference stays valid after the call.
    static const DB::PhotoRecord record;
    return record.GetFieldNames();
}

void ImageInitProvider::FillStepNames(std::vector<std::string>& names)
{
    // The names are added in order, the record limit ahead of the photos. StartStep also answers
    // to names not added here.
    names.push_back("GETRECORDLIMIT");
    names.push_back("GETTABLE");
}

int32_t ImageInitProvider::StartStep(const char* step, SharedHandle<NET::GSTask>& task)
{
    if (IsStep(step, "GETGAMEDATA")) {
        // A home page already held from an earlier run is not searched for again.
        if (!m_pictures.m_wszHomePage.empty()) return NET::TaskListDecision_NoTask;
        SharedHandle<NET::GSSearchSake> search = MakeTask<NET::GSSearchSake>(task);
        if (!search.Get()) return NET::TaskListDecision_Cancel;
        search->StartSearch(kCommonDataTable, {"HOMEPAGE"}, nullptr);
        return NET::TaskListDecision_TaskStarted;
    }
    if (IsStep(step, "GETRECORDLIMIT")) {
        // A limit of -1 means not known yet; any other value spares the request.
        if (m_photos.GetRecordLimit() != -1) return NET::TaskListDecision_NoTask;
        SharedHandle<NET::GSRecordLimitSake> limit = MakeTask<NET::GSRecordLimitSake>(task);
        if (!limit.Get()) return NET::TaskListDecision_Cancel;
        limit->Start(kPhotosTable, &m_limitRecords);
        return NET::TaskListDecision_TaskStarted;
    }
    if (IsStep(step, "GETNICK")) {
        SharedHandle<NET::GSSearchSake> search = MakeTask<NET::GSSearchSake>(task);
        if (!search.Get()) return NET::TaskListDecision_Cancel;
        search->StartMyRecords(kNamesTable, {"recordid", "ownerid", "STAT_XUID", "STAT_NICK"});
        return NET::TaskListDecision_TaskStarted;
    }
    if (IsStep(step, "SETNICK")) {
        const CXR_Profile* profile = CurrentProfile();
        const ZUN::TString nick = profile ? profile->GetAccountName() : "";
        const NET::NamedVariantArray fields{
            {"STAT_NICK", ZUN::GVariant::FromText(nick)},
            {"STAT_XUID", ZUN::GVariant::FromUInt64(profile ? profile->GetOnlineUserId() : 0)}};
        // A record found by "GETNICK" is updated in place, and a new one is created when there was
        // none, so repeated runs don't add a record each time.
        if (m_nickRecords.GetRecordCount() > 0) {
            const ZUN::GVariant* stored = m_nickRecords.GetFieldValue(0, "STAT_NICK");
            // Equal names need no write. The stored "STAT_XUID" is not compared, so a difference
            // there alone starts no update.
            if (stored && stored->IsText() && stored->GetString() == nick) return NET::TaskListDecision_NoTask;
            const ZUN::GVariant* id = m_nickRecords.GetFieldValue(0, "recordid");
            SharedHandle<NET::GSUpdateSake> update = MakeTask<NET::GSUpdateSake>(task);
            if (!update.Get()) return NET::TaskListDecision_Cancel;
            // The update addresses the record by its id, with -1 passed when the id is missing or
            // not numeric.
            update->Start(kNamesTable, id && id->IsNumeric() ? id->GetInt() : -1, fields, nullptr);
            return NET::TaskListDecision_TaskStarted;
        }
        SharedHandle<NET::GSCreateSake> create = MakeTask<NET::GSCreateSake>(task);
        if (!create.Get()) return NET::TaskListDecision_Cancel;
        create->Start(kNamesTable, fields, nullptr);
        return NET::TaskListDecision_TaskStarted;
    }
    // "GETTABLE" and any other step: the player's photos.
    if (m_photos.IsSearched()) return NET::TaskListDecision_NoTask;
    SharedHandle<NET::GSSearchSake> search = MakeTask<NET::GSSearchSake>(task);
    if (!search.Get()) return NET::TaskListDecision_Cancel;
    // The search writes straight into the photo copy, so the target is set before the start and
    // must outlive the search.
    search->SetTarget(&m_photos);
    search->StartMyRecords(kPhotosTable, m_photos.GetFieldNames());
    return NET::TaskListDecision_TaskStarted;
}

// A failure at any step drops the pictures and photos gathered so far, whatever the result says.
// The nickname records are left as they were.
void ImageInitProvider::OnFailed(const OnlineTaskResult&)
{
    if (GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance()) system->BeginDisconnect();
    m_pictures.Reset();
    m_photos.Reset();
}

void ImageInitProvider::OnStepDone(const char* step, const SharedHandle<NET::GSTask>& task)
{
    if (IsStep(step, "GETGAMEDATA")) {
        const NET::SakeRecordSet* found = SearchResult(task);
        const ZUN::GVariant* home = found ? found->GetFieldValue(0, "HOMEPAGE") : nullptr;
        // Without a text value the home page stays empty, and the next "GETGAMEDATA" searches
        // again.
        if (home && home->IsText()) m_pictures.m_wszHomePage = home->GetWString();
        return;
    }
    if (IsStep(step, "GETNICK")) {
        OnNickResult(task);
        return;
    }
    if (IsStep(step, "GETRECORDLIMIT")) {
        if (auto* limits = dynamic_cast<NET::GSRecordLimitSake*>(task.Get())) {
            // Starts from the same -1 that StartStep reads as unknown.
            int32_t limit = -1, owned = 0;
            limits->GetLimits(limit, owned);
            m_photos.SetRecordLimit(limit);
        }
        return;
    }
    // The search wrote the photos into the photo copy as it found them.
    if (IsStep(step, "GETTABLE")) m_photos.SetSearched();
}

void ImageInitProvider::OnNickResult(const SharedHandle<NET::GSTask>& task)
{
    // The records are copied, so they remain for "SETNICK" after the task is gone. A task that is
    // no search leaves the earlier records in place.
    if (const NET::SakeRecordSet* found = SearchResult(task)) m_nickRecords = *found;
}
