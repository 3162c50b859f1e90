/*
 * Keeps the process's player profiles, passes profile events to listeners and steps platform
 * tasks. Events wait in a fixed pool of records until Update, or a full pool, has them delivered;
 * Deliver frees a record and hands its event to Notify. Update then gives one task a single Start
 * or Update call. Initialize empties the listener table, so listeners have to register after it.
 */
#include "libs/savesystem/ProfileMng.h"

#include "libs/savesystem/PlatformTask.h"
#include "libs/savesystem/Profile.h"

namespace {

CXR_ProfileMng* g_manager = nullptr;

} // namespace

CXR_ProfileMng* GetProfileManager()
{
    return g_manager;
}

CXR_ProfileMng::CXR_ProfileMng()
{
    // A second manager leaves the first in place, and the destructor clears the pointer only for
    // the manager it names.
    if (!g_manager) g_manager = this;
}

CXR_ProfileMng::~CXR_ProfileMng()
{
    // Cancel has to come while the task still exists, and only a started task gets it.
    if (m_pCurrentTask) m_pCurrentTask->Cancel();
    m_pCurrentTask.reset();
    m_tasks.clear();
    for (CXR_Profile*& profile : m_apProfiles) {
        delete profile;
        profile = nullptr;
    }
    if (g_manager == this) g_manager = nullptr;
}

void CXR_ProfileMng::Initialize(int32_t titleId1, int32_t titleId2)
{
    for (int32_t i = 0; i < kProfileCount; ++i)
        if (m_apProfiles[i]) m_apProfiles[i]->SetIndex(i);
    for (Listener& entry : m_aListeners) entry = Listener();
    m_uiStorageFlag = 1;
    m_iTitleId1 = titleId1;
    m_iTitleId2 = titleId2;
    // The hook runs before the sign-in, so a profile it puts in slot 0 is the one signed in. The
    // numbering above has already passed by then.
    OnInitialized();
    if (m_apProfiles[0]) m_apProfiles[0]->SignIn();
}

CXR_Profile* CXR_ProfileMng::GetProfile(int32_t index) const
{
    return index >= 0 && index < kProfileCount ? m_apProfiles[index] : nullptr;
}

const char* CXR_ProfileMng::GetOnlineNick() const
{
    return m_apProfiles[0] ? m_apProfiles[0]->GetAccountName() : "";
}

bool CXR_ProfileMng::IsSignedIn(int32_t index) const
{
    const CXR_Profile* profile = GetProfile(index);
    return profile && profile->GetLocalUserId() != 0;
}

int32_t CXR_ProfileMng::GetCurrentProfileIndex() const
{
    // Without an active controller, 255 is passed on; the base mapping answers 0 for it, so
    // profile 0 can be current even then.
    const int32_t index = GetProfileIndex(m_uiActiveController);
    return IsSignedIn(index) ? index : -1;
}

int32_t CXR_ProfileMng::GetOnlineProfileIndex() const
{
    const int32_t index = GetCurrentProfileIndex();
    const CXR_Profile* profile = GetProfile(index);
    if (!profile || profile->GetLocalUserId() == 0 || profile->GetOnlineUserId() == 0 || !profile->HasOnlineAccount())
        return -1;
    return index;
}

bool CXR_ProfileMng::AddListener(CXR_ProfileNotify* listener, uint32_t eventMask)
{
    if (!listener) return false;
    // The whole table is searched for the listener before a free entry is taken; otherwise a gap
    // ahead of its entry would register it twice.
    for (Listener& entry : m_aListeners)
        if (entry.listener == listener) {
            entry.eventMask = eventMask;
            return true;
        }
    for (Listener& entry : m_aListeners)
        if (!entry.listener) {
            entry.listener = listener;
            entry.eventMask = eventMask;
            return true;
        }
    return false;
}

void CXR_ProfileMng::RemoveListener(CXR_ProfileNotify* listener)
{
    // The entry is emptied in place and the others keep their positions, which a running Notify
    // relies on.
    for (Listener& entry : m_aListeners)
        if (entry.listener == listener) entry = Listener();
}

bool CXR_ProfileMng::Notify(uint32_t event, intptr_t argument)
{
    bool answer = false;
    // By index: a listener may remove itself or another from inside its call.
    for (int32_t i = 0; i < kListenerCount; ++i) {
        const Listener entry = m_aListeners[i];
        // The call stands left of the or, so a listener is still told after an earlier one
        // answered true. One shared bit is enough: mask 0x8 receives 0x10000008.
        if (entry.listener && (entry.eventMask & event) != 0)
            answer = entry.listener->OnProfileEvent(event, argument) || answer;
    }
    return answer;
}

int32_t CXR_ProfileMng::GetListenerCount() const
{
    int32_t count = 0;
    for (const Listener& entry : m_aListeners)
        if (entry.listener) ++count;
    return count;
}

void CXR_ProfileMng::SetActiveController(uint8_t controller)
{
    m_uiActiveController = controller;
    m_uiPendingController = kNoController;
    OnActiveControllerChanged();
}

void CXR_ProfileMng::SetProfile(int32_t index, CXR_Profile* profile)
{
    // Ownership passes even with a bad index: the profile is deleted, not handed back.
    if (index < 0 || index >= kProfileCount) {
        delete profile;
        return;
    }
    delete m_apProfiles[index];
    m_apProfiles[index] = profile;
}

CXR_ProfileMng::Notification* CXR_ProfileMng::AllocNotification()
{
    // The second pass looks again after delivery has freed records. The record returned is already
    // in use, so the caller must fill it before the next delivery.
    for (int pass = 0; pass < 2; ++pass) {
        for (Notification& record : m_aNotifications) {
            if (record.inUse) continue;
            record.inUse = true;
            return &record;
        }
        if (pass == 0) DeliverPending();
    }
    return nullptr;
}

void CXR_ProfileMng::DeliverPending()
{
    // A record that may not be told yet stays in use for a later call.
    for (Notification& record : m_aNotifications)
        if (record.inUse && CanDeliver(record)) Deliver(record);
}

void CXR_ProfileMng::Deliver(Notification& record)
{
    // The event is copied out because the record is cleared before Notify. Listeners receive only
    // the event and -1, not the data block.
    const uint32_t event = record.event;
    // Freed before the listeners hear of it: one may post the next notification at once.
    record.inUse = false;
    record.event = 0;
    record.data.reset();
    record.dataSize = 0;
    Notify(event, -1);
}

int32_t CXR_ProfileMng::GetNotificationsInUse() const
{
    int32_t count = 0;
    for (const Notification& record : m_aNotifications)
        if (record.inUse) ++count;
    return count;
}

int32_t CXR_ProfileMng::QueueTask(std::unique_ptr<PlatformTask> task)
{
    if (!task) return 0;
    // Ids start at 1, which leaves 0 to mean that no task was queued.
    const int32_t id = m_iNextTaskId++;
    task->SetTaskId(id);
    m_tasks.push_back(std::move(task));
    return id;
}

void CXR_ProfileMng::StepTasks()
{
    int answer = 0;
    if (m_pCurrentTask) {
        answer = m_pCurrentTask->Update();
    } else if (!m_tasks.empty()) {
        m_pCurrentTask = std::move(m_tasks.front());
        m_tasks.pop_front();
        answer = m_pCurrentTask->Start();
    } else {
        return;
    }
    // A finished task is dropped here, and the next in the queue starts on the following call. A
    // running one stays and gets Update then.
    if (answer == PlatformTask::kTaskDone || answer == PlatformTask::kTaskFailed) m_pCurrentTask.reset();
}

void CXR_ProfileMng::Update()
{
    // Notifications go first, so one posted during the task step waits for the next frame.
    DeliverPending();
    StepTasks();
}
