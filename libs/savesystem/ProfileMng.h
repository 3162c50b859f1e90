// The platform layer for the game's local players: four profile slots, the listeners told
// of profile events, and which controller drives the menus. One manager serves the process
// (GetProfileManager); a platform derives its own with its profile kind.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

#include "libs/savesystem/ProfileNotify.h"

class CXR_Profile;
class PlatformTask;

class CXR_ProfileMng {
public:
    static constexpr int32_t kProfileCount = 4;
    static constexpr int32_t kListenerCount = 5;
    static constexpr uint8_t kNoController = 255;
    static constexpr int32_t kNotificationCount = 20;
    // Sign-in events told to the listeners: the profile of the player who plays changed,
    // and another local player's profile signed in.
    static constexpr uint32_t kEventActiveProfileChanged = 0x10000008u;
    static constexpr uint32_t kEventProfileSignedIn = 0x1u;

    // A profile event waiting to be told to the listeners, with an optional data block.
    struct Notification {
        bool inUse = false;
        uint32_t event = 0;
        std::unique_ptr<uint8_t[]> data;
        size_t dataSize = 0;
    };

    // The first manager made becomes the process's manager until it is destroyed.
    CXR_ProfileMng();
    CXR_ProfileMng(const CXR_ProfileMng&) = delete;
    CXR_ProfileMng& operator=(const CXR_ProfileMng&) = delete;
    // Frees the profiles it owns; a running platform task is cancelled, queued ones dropped.
    virtual ~CXR_ProfileMng();

    // Whether a posted notification may be told now (always, on platforms without a
    // system of their own that must see it first).
    virtual bool CanDeliver(const Notification& /*record*/) const { return true; }
    // The first free record, marked in use; when all are taken the pending ones are told
    // first. Null when none is free even then.
    virtual Notification* AllocNotification();
    virtual void DeliverPending();
    // Tells the listeners of the record's event (argument -1) and frees the record.
    virtual void Deliver(Notification& record);
    // Once per frame: pending notifications, then a step of the platform tasks.
    virtual void Update();
    // Platform tasks run in arrival order; the task's id (from 1 on) is answered.
    int32_t QueueTask(std::unique_ptr<PlatformTask> task);
    size_t GetQueuedTaskCount() const { return m_tasks.size(); }
    const PlatformTask* GetCurrentTask() const { return m_pCurrentTask.get(); }
    int32_t GetNotificationsInUse() const;

    // Cleared by the save steps while the save core works on one of their requests; written
    // from the save worker's completion as well.
    virtual void SetStorageFlag(uint8_t flag) { m_uiStorageFlag = flag; }
    uint8_t GetStorageFlag() const { return m_uiStorageFlag; }
    // Invites: platforms with an invitation service answer here; the PC never has one.
    virtual bool HasPendingInvite() const { return false; }
    virtual int32_t GetInviteController() const { return -1; }
    virtual void ClearInvite() {}

    // Numbers the profiles 0 to 3, forgets every listener, keeps the two title ids (the
    // online service's numeric ids) and signs profile 0 in.
    virtual void Initialize(int32_t titleId1, int32_t titleId2);
    // The profile a controller plays as; -1 would mean none. Every controller is profile 0
    // on platforms with one local player.
    virtual int32_t GetProfileIndex(int32_t controller) const { return 0; }
    // An online sign-in attempt ended, well or not; platforms with a sign-in service of their
    // own close it here.
    virtual void NotifyOnlineSignInEnded() {}
    // The online account of the first player: nick, e-mail address and password (empty
    // texts where the platform keeps none). The password is never to be logged or stored.
    virtual const char* GetOnlineNick() const;
    virtual const char* GetOnlineEmail() const { return ""; }
    virtual const char* GetOnlinePassword() const { return ""; }

    // The profile at 0 to 3; null outside that or before initialisation.
    CXR_Profile* GetProfile(int32_t index) const;
    bool IsSignedIn(int32_t index) const;
    // The signed-in profile the active controller plays as, -1 when there is none.
    int32_t GetCurrentProfileIndex() const;
    // The current profile when it can play online (both its user ids known and its online
    // account flag set), else -1.
    int32_t GetOnlineProfileIndex() const;

    // The listener takes the first free entry; with all five taken it is not registered and
    // false is answered. A listener registered already only gets the new mask.
    bool AddListener(CXR_ProfileNotify* listener, uint32_t eventMask);
    void RemoveListener(CXR_ProfileNotify* listener);
    // Tells every listener whose mask shares a bit with the event; the or of their answers.
    bool Notify(uint32_t event, intptr_t argument);
    int32_t GetListenerCount() const;

    // The controller that pressed start waits here until the menus take it as active.
    void SetPendingController(uint8_t controller) { m_uiPendingController = controller; }
    void SetActiveController(uint8_t controller);
    void ClearActiveController() { m_uiActiveController = kNoController; }
    uint8_t GetPendingController() const { return m_uiPendingController; }
    uint8_t GetActiveController() const { return m_uiActiveController; }
    // The profile of the current pad: -1 while no pad is current, else what the platform
    // answers for that pad (the pad byte read as signed, as the platforms keep it).
    int32_t GetCurrentPadProfile() const
    {
        return m_uiActiveController == kNoController ? -1 : GetProfileIndex(int32_t(int8_t(m_uiActiveController)));
    }

    int32_t GetTitleId1() const { return m_iTitleId1; }
    int32_t GetTitleId2() const { return m_iTitleId2; }

protected:
    // A platform's profiles, taken over by the manager.
    void SetProfile(int32_t index, CXR_Profile* profile);
    // A platform's hook for what it does once the manager is set up.
    virtual void OnInitialized() {}
    // A platform's hook when the active controller changes.
    virtual void OnActiveControllerChanged() {}

private:
    struct Listener {
        uint32_t eventMask = 0;
        CXR_ProfileNotify* listener = nullptr;
    };

    CXR_Profile* m_apProfiles[kProfileCount] = {};
    Listener m_aListeners[kListenerCount];
    void StepTasks();

    Notification m_aNotifications[kNotificationCount];
    std::deque<std::unique_ptr<PlatformTask>> m_tasks;
    std::unique_ptr<PlatformTask> m_pCurrentTask;
    int32_t m_iNextTaskId = 1;
    std::atomic<uint8_t> m_uiStorageFlag{0};
    uint8_t m_uiPendingController = kNoController;
    uint8_t m_uiActiveController = kNoController;
    int32_t m_iTitleId1 = 0;
    int32_t m_iTitleId2 = 0;
};

// The process's manager; null before one is made.
CXR_ProfileMng* GetProfileManager();
