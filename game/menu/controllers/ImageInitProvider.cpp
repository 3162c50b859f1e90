#include "game/menu/controllers/ImageInitProvider.h"

#include <cstring>

#include "libs/db/RemotePictureState.h"
#include "libs/network/GSSearchSake.h"

namespace {

const NET::SakeRecordSet* SearchResult(const SharedHandle<NET::GSTask>& task)
{
    const auto* search = dynamic_cast<const NET::GSSearchSake*>(task.Get());
    return search ? &search->GetRecordSet() : nullptr;
}

bool IsStep(const char* step, const char* name) { return step && std::strcmp(step, name) == 0; }

} // namespace

void ImageInitProvider::OnStepDone(const char* step, const SharedHandle<NET::GSTask>& task)
{
    if (IsStep(step, "GETGAMEDATA")) {
        const NET::SakeRecordSet* found = SearchResult(task);
        const ZUN::GVariant* home = found ? found->GetFieldValue(0, "HOMEPAGE") : nullptr;
        if (home && home->IsText()) m_pictures.m_wszHomePage = home->GetWString();
        return;
    }
    if (IsStep(step, "GETNICK")) {
        OnNickResult(task);
        return;
    }
    // The search wrote the photos into the photo data as it found them.
    if (IsStep(step, "GETTABLE")) m_pictures.m_bPhotosLoaded = true;
}

void ImageInitProvider::OnNickResult(const SharedHandle<NET::GSTask>& task)
{
    if (const NET::SakeRecordSet* found = SearchResult(task)) m_nickRecords = *found;
}
