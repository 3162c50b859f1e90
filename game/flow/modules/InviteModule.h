// Game invitations accepted in the platform's overlay reach the game flow through this
// module: the invitation is kept (its data copied whole, never read here) until the
// controller in charge may take it; an invitation to the match already joined is accepted
// at once.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"
#include "libs/savesystem/ProfileNotify.h"

class CMacroController;
class CXR_ProfileMng;
namespace ONLINE {
class OnlineManagerBase;
}

// The profile manager's side of invitations (the profile manager's own until the platform
// profiles offer them).
class IInviteProfiles {
public:
    static constexpr uint32_t kInviteDataSize = 1028;
    // How the desktop's invitations fill it: the friend's name, zero-ended, in the first
    // kInviteNameBytes, then the friend's profile id on the online service (u32, little-endian;
    // 0 when the invitation's source knows only his name).
    static constexpr uint32_t kInviteNameBytes = 1024;
    static constexpr uint32_t kInviteProfileOffset = 1024;

    virtual ~IInviteProfiles() = default;
    // Whether the player index has an entry (a profile) on this machine.
    virtual bool HasPlayer(int32_t playerIndex) const = 0;
    // -1 when no player is active.
    virtual int32_t GetActivePlayerIndex() const = 0;
    // The invitation's data as the platform gave it: exactly kInviteDataSize bytes.
    virtual void CopyInviteData(uint8_t (&destination)[kInviteDataSize]) const = 0;
    virtual void AcceptInvite() = 0;
    virtual void DropInvite() = 0;
    // Whether the invitation was meant for another player than the active one.
    virtual bool IsInviteForOtherPlayer() const = 0;
    // An invitation was handed to the game and is neither accepted nor dropped yet: the
    // phase it took the player to (the online mode) still has to join its match.
    virtual bool HasPendingInvite() const { return false; }
};

class IInviteModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIInviteModuleTypeDescriptor;

    // Kept only when it is (or derives from) a macro controller, else the handler becomes
    // null; then a waiting invitation is checked.
    virtual void SetHandler(CMacroController* controller) = 0;
    // Forgets the handler when it is the one given; returns the handler there was.
    virtual CMacroController* ClearHandler(CMacroController* controller) = 0;
    // A waiting invitation is checked when a handler is set.
    virtual void Unblock() = 0;
    // Ignores further invitations and drops a waiting one.
    virtual void Disable() = 0;
    virtual void Block() = 0;
    virtual void AcceptInvite() = 0;
    virtual void DropInvite() = 0;
    virtual bool IsInviteForOtherPlayer() const = 0;
    // The profile manager still holds the last invitation passed on, unanswered.
    virtual bool HasPendingInvite() const = 0;
    // The last invitation's data as copied (IInviteProfiles::kInviteDataSize bytes).
    virtual const uint8_t* GetInviteData() const = 0;
    virtual void CheckInvite() = 0;
};

class InviteModule : public IInviteModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"InviteModule", &IInviteModule::kType};
    static constexpr uint32_t kEventMask = 0x10000030u;
    static constexpr uint32_t kInviteReceived = 0x10000010u;
    static constexpr uint32_t kInviteWithdrawn = 0x10000020u;

    // `profileManager`: whose notifications are heard (none: the process's, when there is
    // one); `profiles`: the invitation's side of it (none: none to accept or copy from);
    // `online`: the manager asked whether the invitation is for the match joined (none:
    // the process's).
    InviteModule(CXR_ProfileMng* profileManager = nullptr, IInviteProfiles* profiles = nullptr,
                 ONLINE::OnlineManagerBase* online = nullptr);
    ~InviteModule() override;
    InviteModule(const InviteModule&) = delete;
    InviteModule& operator=(const InviteModule&) = delete;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void SetHandler(CMacroController* controller) override;
    CMacroController* ClearHandler(CMacroController* controller) override;
    void Unblock() override;
    void Disable() override;
    void Block() override { m_bBlocked = true; }
    void AcceptInvite() override;
    void DropInvite() override;
    bool IsInviteForOtherPlayer() const override;
    bool HasPendingInvite() const override;
    void CheckInvite() override;

    void SetProfiles(IInviteProfiles* profiles) { m_pProfiles = profiles; }
    // A notification of the profile manager (the player index is the invited player's).
    void OnProfileEvent(uint32_t event, int32_t playerIndex);
    CMacroController* GetHandler() const { return m_pHandler; }
    bool IsBlocked() const { return m_bBlocked; }
    bool IsPending() const { return m_bPending; }
    int32_t GetInvitedIndex() const { return m_iInvitedIndex; }
    int32_t GetInvitingIndex() const { return m_iInvitingIndex; }
    const uint8_t* GetInviteData() const override { return m_aInviteData; }

private:
    class Listener : public CXR_ProfileNotify {
    public:
        explicit Listener(InviteModule* module) : m_pModule(module) {}
        bool OnProfileEvent(uint32_t event, intptr_t argument) override
        {
            m_pModule->OnProfileEvent(event, int32_t(argument));
            return true;
        }

    private:
        InviteModule* m_pModule;
    };
    bool IsForJoinedMatch() const;

    // Nothing reaches the flow before a phase unblocks it.
    bool m_bBlocked = true;
    bool m_bDisabled = false;
    bool m_bPending = false;
    int32_t m_iInvitedIndex = -1;
    // The player active when the invitation came.
    int32_t m_iInvitingIndex = -1;
    uint8_t m_aInviteData[IInviteProfiles::kInviteDataSize] = {};
    CMacroController* m_pHandler = nullptr;
    CXR_ProfileMng* m_pProfileManager;
    IInviteProfiles* m_pProfiles;
    ONLINE::OnlineManagerBase* m_pOnline;
    Listener m_oListener{this};
};
