// The PC's profile manager: four PC profiles, the first one signed in from the start; made
// once, by the game director, with the online service's numeric ids.
#pragma once
#include "libs/savesystem/ProfileMng.h"

class CXR_PCProfile;
namespace ZUN {
class SignInSource;
}

class CXR_PCProfileMng : public CXR_ProfileMng {
public:
    // The process's manager, made and initialised on the first call.
    static CXR_ProfileMng* GetOrCreate(int32_t titleId1, int32_t titleId2);

    // Makes the four PC profiles, then sets the manager up.
    void Initialize(int32_t titleId1, int32_t titleId2) override;

    // The second and third account fields of profile 0.
    const char* GetOnlineEmail() const override;
    const char* GetOnlinePassword() const override;

    // Profile 0, where the launcher's account goes; null before initialisation.
    CXR_PCProfile* GetFirstProfile() const;

    // Once a frame: every sign-in change the platform's source holds becomes a notification
    // (the active profile changed, for the player who plays; another profile signed in, for
    // the others), then the pending notifications are told and the tasks stepped.
    void Update() override;
    // Where sign-in changes come from (null: the process's source).
    void SetSignInSource(ZUN::SignInSource* source) { m_pSignIns = source; }

private:
    ZUN::SignInSource* m_pSignIns = nullptr;
};
