// Sign-in changes of the profile manager reach the game flow through this module: they wait
// while the flow cannot take them (blocked, or no controller in charge) and then reach the
// controller in charge once: its profile-change handling for the active player's profile,
// the per-player hook for the others.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"
#include "libs/savesystem/ProfileNotify.h"

class CMacroController;
class CXR_ProfileMng;

class IProfileChangeModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIProfileChangeModuleTypeDescriptor;

    // Kept only when it is (or derives from) a macro controller, else the handler becomes
    // null; then what is pending is handed on.
    virtual void SetHandler(CMacroController* controller) = 0;
    // Forgets the handler when it is the one given; returns the handler there was.
    virtual CMacroController* ClearHandler(CMacroController* controller) = 0;
    // Drops what is pending and ignores the next changes; answers false.
    virtual bool Disable() = 0;
    virtual void Block() = 0;
    // Hands on what waited.
    virtual void Unblock() = 0;
    virtual bool IsProfileChangePending() const = 0;
    virtual void Enable() = 0;
    virtual void NotifyHandler() = 0;
    virtual void NotifyOtherPlayer(int32_t playerIndex) = 0;
};

class ProfileChangeModule : public IProfileChangeModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"xxxProfileModulexxx", &IProfileChangeModule::kType};
    // The profile manager's events taken: the active profile changed (0x10000008) and any
    // other profile's sign-in (0x1).
    static constexpr uint32_t kEventMask = 0x10000009u;
    static constexpr uint32_t kActiveProfileChanged = 0x10000008u;

    // Listens to the profile manager given (none: the process's, when there is one).
    explicit ProfileChangeModule(CXR_ProfileMng* profiles = nullptr);
    ~ProfileChangeModule() override;
    ProfileChangeModule(const ProfileChangeModule&) = delete;
    ProfileChangeModule& operator=(const ProfileChangeModule&) = delete;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void SetHandler(CMacroController* controller) override;
    CMacroController* ClearHandler(CMacroController* controller) override;
    bool Disable() override;
    void Block() override { m_bBlocked = true; }
    void Unblock() override;
    bool IsProfileChangePending() const override { return m_bProfileChanged; }
    void Enable() override { m_bDisabled = false; }
    void NotifyHandler() override;
    void NotifyOtherPlayer(int32_t) override {}

    // A notification of the profile manager.
    void OnProfileEvent(uint32_t event);
    CMacroController* GetHandler() const { return m_pHandler; }
    bool IsBlocked() const { return m_bBlocked; }
    bool IsDisabled() const { return m_bDisabled; }
    bool IsOtherChangePending() const { return m_bOtherChanged; }

private:
    class Listener : public CXR_ProfileNotify {
    public:
        explicit Listener(ProfileChangeModule* module) : m_pModule(module) {}
        bool OnProfileEvent(uint32_t event, intptr_t) override
        {
            m_pModule->OnProfileEvent(event);
            return true;
        }

    private:
        ProfileChangeModule* m_pModule;
    };
    void CheckPending();

    CMacroController* m_pHandler = nullptr;
    // Nothing reaches the flow before a phase unblocks it.
    bool m_bBlocked = true;
    bool m_bDisabled = false;
    bool m_bProfileChanged = false;
    bool m_bOtherChanged = false;
    CXR_ProfileMng* m_pProfiles;
    Listener m_oListener{this};
};
