// The profile manager's side of invitations on the desktop: the invitations the platform's
// source hands over (its overlay's, or a scripted run's) are taken one a frame, kept, and
// told to the profile manager's listeners as an invitation received for the invited player,
// as a console's system notice arrives; the invite module then copies and answers it here.
#pragma once
#include <cstdint>
#include <string>

#include "game/flow/modules/InviteModule.h"

class CXR_ProfileMng;
namespace ZUN {
class InvitationSource;
}

class PlatformInviteProfiles : public IInviteProfiles {
public:
    // `source`: where invitations come from (none: the process's); `profiles`: the manager
    // whose listeners hear them and whose profiles they are for (none: the process's).
    explicit PlatformInviteProfiles(ZUN::InvitationSource* source = nullptr, CXR_ProfileMng* profiles = nullptr)
        : m_pSource(source), m_pProfiles(profiles)
    {
    }

    // Once a frame: the oldest invitation waiting at the source, when there is one, is held
    // (in place of one held before, as a newer notice of the platform's replaces the last)
    // and told to the listeners. Whether one was told.
    bool Poll();

    bool HasPlayer(int32_t playerIndex) const override;
    int32_t GetActivePlayerIndex() const override;
    // The sender's name, zero-padded (cut to fit), then his profile id.
    void CopyInviteData(uint8_t (&destination)[kInviteDataSize]) const override;
    void AcceptInvite() override { Release(true); }
    void DropInvite() override { Release(false); }
    bool IsInviteForOtherPlayer() const override;
    bool HasPendingInvite() const override { return m_bHolding; }

    bool IsHolding() const { return m_bHolding; }
    const std::string& GetInviter() const { return m_sInviter; }
    int32_t GetInviterProfileId() const { return m_iInviterProfileId; }
    int32_t GetInvitedPlayer() const { return m_iInvited; }
    // "accepted NAME" or "dropped NAME" for the last invitation let go, else "".
    const std::string& GetLastOutcome() const { return m_sOutcome; }

private:
    CXR_ProfileMng* Profiles() const;
    void Release(bool accepted);

    ZUN::InvitationSource* m_pSource;
    CXR_ProfileMng* m_pProfiles;
    bool m_bHolding = false;
    std::string m_sInviter;
    int32_t m_iInviterProfileId = 0;
    int32_t m_iInvited = -1;
    std::string m_sOutcome;
};
