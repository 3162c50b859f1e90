/*
 * At most one invitation is held at a time. Poll() stores its fields before notifying the profile
 * manager, so a listener that answers from inside the notice already finds it here. Accepting and
 * dropping both end in Release(), which gives up the hold but leaves the inviter's fields
 * readable.
 */
#include "game/flow/modules/PlatformInviteProfiles.h"

#include <algorithm>
#include <cstring>

#include "libs/savesystem/ProfileMng.h"
#include "platform/engine/InvitationSource.h"

CXR_ProfileMng* PlatformInviteProfiles::Profiles() const { return m_pProfiles ? m_pProfiles : GetProfileManager(); }

bool PlatformInviteProfiles::Poll()
{
    ZUN::InvitationSource& source = m_pSource ? *m_pSource : ZUN::InvitationSource::Get();
    ZUN::InvitationSource::Invitation invitation;
    if (!source.Take(invitation)) return false;
    m_bHolding = true;
    m_sInviter = invitation.inviter;
    m_iInviterProfileId = invitation.inviterProfileId;
    m_iInvited = invitation.player;
    // Without a manager no one hears of it: it is dropped at once.
    CXR_ProfileMng* profiles = Profiles();
    if (!profiles) {
        DropInvite();
        return false;
    }
    profiles->Notify(InviteModule::kInviteReceived, m_iInvited);
    return true;
}

bool PlatformInviteProfiles::HasPlayer(int32_t playerIndex) const
{
    const CXR_ProfileMng* profiles = Profiles();
    return profiles && profiles->GetProfile(playerIndex) != nullptr;
}

int32_t PlatformInviteProfiles::GetActivePlayerIndex() const
{
    const CXR_ProfileMng* profiles = Profiles();
    return profiles ? profiles->GetCurrentProfileIndex() : -1;
}

void PlatformInviteProfiles::CopyInviteData(uint8_t (&destination)[kInviteDataSize]) const
{
    std::memset(destination, 0, kInviteDataSize);
    // One byte less than the name field is copied, so even a cut name keeps a closing zero from
    // the memset.
    std::memcpy(destination, m_sInviter.data(), std::min<size_t>(m_sInviter.size(), kInviteNameBytes - 1));
    const uint32_t id = uint32_t(m_iInviterProfileId);
    // The id is written low byte first on any machine: 0x01020304 becomes 04 03 02 01.
    for (uint32_t i = 0; i < 4; ++i) destination[kInviteProfileOffset + i] = uint8_t(id >> (8 * i));
}

bool PlatformInviteProfiles::IsInviteForOtherPlayer() const
{
    const int32_t active = GetActivePlayerIndex();
    // With no active player (-1) this is false. Player 1 invited while player 0 is active gives
    // true.
    return m_bHolding && active >= 0 && m_iInvited != active;
}

void PlatformInviteProfiles::Release(bool accepted)
{
    // A second answer is ignored, so the outcome of the first one stays.
    if (!m_bHolding) return;
    m_sOutcome = (accepted ? "accepted " : "dropped ") + m_sInviter;
    m_bHolding = false;
}
