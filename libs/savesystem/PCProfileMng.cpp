/*
 * Makes the process's profile manager and feeds it sign-in changes. GetOrCreate hands out a
 * manager that is already registered, else makes one, and Update turns the waiting changes into
 * events before the base class takes its own step. The account getters read profile 0 and give an
 * empty text while there is none.
 */
#include "libs/savesystem/PCProfileMng.h"

#include "libs/savesystem/PCProfile.h"
#include "platform/engine/SignInSource.h"

CXR_ProfileMng* CXR_PCProfileMng::GetOrCreate(int32_t titleId1, int32_t titleId2)
{
    if (CXR_ProfileMng* manager = GetProfileManager()) return manager;
    // Lives as long as the process: the game never runs its managers down.
    CXR_PCProfileMng* manager = new CXR_PCProfileMng();
    manager->Initialize(titleId1, titleId2);
    return manager;
}

void CXR_PCProfileMng::Initialize(int32_t titleId1, int32_t titleId2)
{
    for (int32_t i = 0; i < kProfileCount; ++i) SetProfile(i, new CXR_PCProfile());
    CXR_ProfileMng::Initialize(titleId1, titleId2);
}

CXR_PCProfile* CXR_PCProfileMng::GetFirstProfile() const
{
    // The cast holds because Initialize fills the slots with CXR_PCProfile objects.
    return static_cast<CXR_PCProfile*>(GetProfile(0));
}

const char* CXR_PCProfileMng::GetOnlineEmail() const
{
    const CXR_PCProfile* profile = GetFirstProfile();
    return profile ? profile->GetSecondAccountField() : "";
}

const char* CXR_PCProfileMng::GetOnlinePassword() const
{
    const CXR_PCProfile* profile = GetFirstProfile();
    return profile ? profile->GetThirdAccountField() : "";
}

void CXR_PCProfileMng::Update()
{
    ZUN::SignInSource& source = m_pSignIns ? *m_pSignIns : ZUN::SignInSource::Get();
    // Runs until the source is empty. With current profile 0, changes for players 0 and 2 give
    // kEventActiveProfileChanged, then kEventProfileSignedIn.
    for (int32_t player = -1; source.Take(player);) {
        const uint32_t event =
            player == GetCurrentProfileIndex() ? kEventActiveProfileChanged : kEventProfileSignedIn;
        // A full table tells what waits first and frees a record; there is always one then.
        if (Notification* record = AllocNotification()) record->event = event;
        else Notify(event, -1);
    }
    CXR_ProfileMng::Update();
}
