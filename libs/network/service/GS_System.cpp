// The online service owner: session control on the main thread, the kit pumped on
// "GSThread".
#include "libs/network/service/GS_System.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "libs/genericlib/Random.h"
#include "platform/engine/SecureWipe.h"
#include "platform/engine/String.h"
#include "platform/onlinekit/OnlineKit.h"

namespace GameSpy {

namespace {

// Set by the first system constructed and cleared by that same object's destructor.
CGS_System* g_instance = nullptr;

// Copies at most `limit` characters and always ends the copy.
void CopyText(char* to, size_t size, const char* from, size_t limit)
{
    // Cut twice, to the limit and then to leave room for the ending zero: size 8 and limit 7 both
    // allow 7. The text must not be null, so callers check or replace it first.
    size_t n = std::strlen(from);
    if (n > limit) n = limit;
    if (n >= size) n = size - 1;
    std::memcpy(to, from, n);
    to[n] = 0;
}

} // namespace

std::string FormatGameVersion(uint32_t w)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", int(w >> 28), int((w >> 24) & 255), int((w >> 8) & 255),
                  int(w & 255));
    return text;
}

CGS_System::CGS_System(const char* gameName, const char* secretKey, int32_t gameId, int32_t productId,
                       uint32_t versionWord, int32_t distributionId)
    : m_data(std::make_unique<SGS_ServiceData>())
{
    // The locks come first because the service thread and the public methods rely on them.
    ZUN::InitializeCriticalSection(&m_taskLock);
    ZUN::InitializeCriticalSection(&m_helperLock);
    ZUN::InitializeCriticalSection(&m_presenceLock);
    // The tasks ask the owner whether the service still pumps.
    if (!g_instance) g_instance = this;
    CopyText(m_data->gameName, sizeof m_data->gameName, gameName ? gameName : "", 256);
    CopyText(m_data->secretKey, sizeof m_data->secretKey, secretKey ? secretKey : "", 7);
    m_data->gameId = gameId;
    m_data->productId = productId;
    m_data->versionWord = versionWord;
    m_data->distributionId = distributionId;
    m_data->localUniqueId = MakeRandomSeed();

    OnlineKit::ServiceEndpoint endpoint;
    std::string error;
    if (!OnlineKit::ServiceEndpointFromEnvironment(endpoint, error)) {
        // A refused address is never used (one off this machine without TLS, say): the kit
        // then finds no service and the availability check answers unavailable.
        m_sAddressError = error;
        endpoint = OnlineKit::ServiceEndpoint();
        endpoint.port = 0;
    }
    m_kit = std::make_unique<OnlineKit::OnlineKit>(endpoint);
    // The helpers keep references to the session record and the kit, so both must exist before
    // them and outlive them.
    m_login = std::make_unique<CGS_LoginHelper>(*m_data, *m_kit);
    m_logout = std::make_unique<CGS_LogoutHelper>(*m_data, *m_kit);
    m_browser = std::make_unique<CGS_BrowserHelper>(*m_data, *m_kit);
    m_natCookie = std::make_unique<CGS_NatCookieHelper>(*m_data, *m_kit);
    // Started last, since ServiceLoop uses the kit and the helpers made above. The thread then
    // sleeps until m_wake is set.
    ZUN::CThread::Options options;
    options.name = "GSThread";
    m_thread.Start(&CGS_System::ServiceThreadMain, this, options);
}

CGS_System::~CGS_System()
{
    // The thread must be gone before anything below, because it uses the lists, the locks and the
    // login data.
    StopServiceThread();
    ZUN::SecureWipe(m_data->password, sizeof m_data->password);
    ZUN::SecureWipe(m_data->loginPrivateData, sizeof m_data->loginPrivateData);
    if (g_instance == this) g_instance = nullptr;
    m_pendingTasks.clear();
    m_activeTasks.clear();
    m_finishedTasks.clear();
    m_helpers.clear();
    ZUN::DeleteCriticalSection(&m_taskLock);
    ZUN::DeleteCriticalSection(&m_helperLock);
    ZUN::DeleteCriticalSection(&m_presenceLock);
}

CGS_System* CGS_System::GetInstance()
{
    return g_instance;
}

uint32_t CGS_System::GetPublicAddress() const
{
    return m_kit->PublicAddress();
}

uint32_t CGS_System::GetOwnAddress() const
{
    return m_kit->OwnAddress();
}

std::string CGS_System::GetServiceAddressText() const
{
    return m_kit->Endpoint().Text();
}

OnlineKit::RecordStorage* CGS_System::GetRecordStorage()
{
    if (!IsLoggedIn() || !IsFullLogin() || !m_kit->Connected()) return nullptr;
    // The kit is itself the record storage. Its identity is set at every call, since a later login
    // may bring another profile.
    m_kit->SetFileIdentity(m_data->gameId, int32_t(GetProfileId()));
    return m_kit.get();
}

void CGS_System::CancelHttpRequest(int32_t request)
{
    m_kit->HttpCancel(request);
}

CGS_System* CreateOnlineServiceSystem(const char* gameName, const char* secretKey, int32_t gameId, int32_t productId,
                                      uint32_t versionWord, int32_t distributionId)
{
    // Once a system exists it is returned and the arguments are ignored. Deleting it clears
    // g_instance, after which a new one can be made.
    if (!g_instance) g_instance = new CGS_System(gameName, secretKey, gameId, productId, versionWord, distributionId);
    return g_instance;
}

void CGS_System::StopServiceThread()
{
    // The flag is set before the wake-up because the loop reads it as soon as it wakes.
    m_stop = true;
    m_wake.Set();
    if (m_thread.IsRunning()) m_thread.Join();
    // Needed here as well, since a loop stopped while asleep leaves without its own shutdown.
    m_kit->CoreShutdown();
}

uint32_t CGS_System::ServiceThreadMain(void* self)
{
    static_cast<CGS_System*>(self)->ServiceLoop();
    return 0;
}

// The outer loop sleeps between sessions. The inner one steps everything in turn, pausing 30 ms
// after each pass, for as long as the main thread keeps m_state in a pumping state; the session's
// leftovers are cleaned up afterwards.
void CGS_System::ServiceLoop()
{
    while (!m_stop.load()) {
        m_wake.Wait();
        if (m_stop.load()) break;
        // A request left from before this session is dropped.
        m_usageReportRequested = false;
        while (IsPumping() && !m_stop.load()) {
            m_kit->CoreThink();
            m_kit->PresenceProcess();
            // Reading and clearing in one step keeps a request made at the same moment from being
            // lost.
            if (m_usageReportRequested.exchange(false)) SendUsageReport();
            // Reporting pauses while an error waits for the main thread, which clears the category
            // in Update.
            if (m_data->errorCategory.load() == 0) ReportingStep();
            m_login->Think();
            m_browser->Think();
            m_natCookie->Think();
            m_logout->Think();
            SendPresenceStatus();
            PollHelpers();
            m_kit->StorageThink();
            RunTasks();
            PurgeFinishedTasks();
            if (IsPumping()) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        // Covers each way the session can end, including the error state 4, in which ReportingStep
        // does nothing.
        if (m_reporting.load() != 0) {
            m_reporting = 0;
            m_kit->ReportingShutdown();
        }
        // Tasks hear of the end while the kit is still up.
        CancelAllTasks();
        m_kit->CoreShutdown();
    }
    m_wake.Set();
}

namespace {

// Holds the task lists' lock for one scope.
class TaskListLock {
public:
    explicit TaskListLock(ZUN::CRITICAL_SECTION& cs) : m_cs(cs) { ZUN::EnterCriticalSection(&m_cs); }
    ~TaskListLock() { ZUN::LeaveCriticalSection(&m_cs); }
    TaskListLock(const TaskListLock&) = delete;
    TaskListLock& operator=(const TaskListLock&) = delete;

private:
    ZUN::CRITICAL_SECTION& m_cs;
};

} // namespace

// Accepts tasks while connecting too, and RunTasks holds them until the login is through. In other
// states the task is told of a service error at once and is not queued.
void CGS_System::AddTask(const SharedHandle<IGS_Task>& task)
{
    if (!task) return;
    {
        TaskListLock lock(m_taskLock);
        if (m_state.load() == ServiceState_Connecting || IsLoggedIn()) {
            // The id comes with the place in the queue: a list may step its step's task on
            // "GSThread" before the queue is merged, and the reply to the request it sends
            // then must still find the task.
            task->SetTaskId(m_iNextTaskId++);
            m_pendingTasks.push_back(task);
            return;
        }
    }
    // Called after the list lock is released, since the task may call back into this class.
    task->OnServiceError();
}

bool CGS_System::FindTask(int32_t taskId, SharedHandle<IGS_Task>& out)
{
    TaskListLock lock(m_taskLock);
    // Pending tasks are searched too, because they have their id from the moment they are queued.
    // Without a match, `out` is left as it was.
    for (const auto* list : {&m_pendingTasks, &m_activeTasks, &m_finishedTasks})
        for (const SharedHandle<IGS_Task>& t : *list)
            if (t->GetTaskId() == taskId) {
                out.Assign(t);
                return true;
            }
    return false;
}

size_t CGS_System::GetActiveTaskCount()
{
    TaskListLock lock(m_taskLock);
    return m_activeTasks.size() + m_pendingTasks.size();
}

size_t CGS_System::GetFinishedTaskCount()
{
    TaskListLock lock(m_taskLock);
    return m_finishedTasks.size();
}

void CGS_System::MergePendingTasks()
{
    // Needs m_taskLock held. Appending keeps the order in which tasks were handed in, which is the
    // order they run in.
    for (SharedHandle<IGS_Task>& t : m_pendingTasks) m_activeTasks.push_back(std::move(t));
    m_pendingTasks.clear();
}

// The tasks are never called with the list lock held: a task's owner may hand in the next
// task from inside the observer call its task makes under the task's own lock, so taking
// the two locks in the other order here could hold both threads.
void CGS_System::RunTasks()
{
    // Only the front task is stepped, so tasks run one after another. The handle copied here keeps
    // it alive while it runs outside the lock.
    SharedHandle<IGS_Task> first;
    {
        TaskListLock lock(m_taskLock);
        MergePendingTasks();
        if (!IsLoggedIn() || m_activeTasks.empty()) return;
        first = m_activeTasks.front();
    }
    const int32_t status = first->Update();
    // 3, 4 and 5 end the task; any other status leaves it in front for the next pass.
    if (status != 3 && status != 4 && status != 5) return;
    // The main thread's Update picks this error up and begins the disconnect.
    if (status == 4 && first->FailureEndsSession()) m_data->RecordError(3, 5);
    // A finished task that cannot be released yet moves to the finished list, where
    // PurgeFinishedTasks asks it again on later passes.
    const bool keep = !first->CanRelease();
    TaskListLock lock(m_taskLock);
    if (keep) m_finishedTasks.push_back(first);
    // Found by its handle, because the list was unlocked during the step.
    for (auto it = m_activeTasks.begin(); it != m_activeTasks.end(); ++it)
        if (*it == first) {
            m_activeTasks.erase(it);
            break;
        }
}

void CGS_System::PurgeFinishedTasks()
{
    // Works in three steps so that CanRelease runs without the list lock: copy the list, ask each
    // task, then remove the ones that agreed. The copied handles keep the tasks alive, so the
    // plain pointers compared at the end stay valid.
    std::vector<SharedHandle<IGS_Task>> finished;
    {
        TaskListLock lock(m_taskLock);
        if (m_finishedTasks.empty()) return;
        finished = m_finishedTasks;
    }
    std::vector<IGS_Task*> releasable;
    for (const SharedHandle<IGS_Task>& t : finished)
        if (t->CanRelease()) releasable.push_back(t.Get());
    TaskListLock lock(m_taskLock);
    std::erase_if(m_finishedTasks, [&](const SharedHandle<IGS_Task>& t) {
        return std::find(releasable.begin(), releasable.end(), t.Get()) != releasable.end();
    });
}

void CGS_System::CancelAllTasks()
{
    std::vector<SharedHandle<IGS_Task>> active;
    {
        TaskListLock lock(m_taskLock);
        MergePendingTasks();
        // Swapping empties the shared list before any task is called. Tasks that can be released
        // go with the local list, the others are kept as finished.
        active.swap(m_activeTasks);
    }
    std::vector<SharedHandle<IGS_Task>> kept;
    for (SharedHandle<IGS_Task>& t : active) {
        t->OnServiceEnd();
        if (!t->CanRelease()) kept.push_back(t);
    }
    TaskListLock lock(m_taskLock);
    for (SharedHandle<IGS_Task>& t : kept) m_finishedTasks.push_back(std::move(t));
}

void CGS_System::NotifyTasksOfServiceError()
{
    std::vector<SharedHandle<IGS_Task>> active;
    {
        TaskListLock lock(m_taskLock);
        MergePendingTasks();
        // A copy, not a swap: the tasks stay active here and are taken off by CancelAllTasks when
        // pumping ends.
        active = m_activeTasks;
    }
    for (SharedHandle<IGS_Task>& t : active) t->OnServiceError();
    TaskListLock lock(m_helperLock);
    // Helpers are plain pointers, so the lock stays held during the calls to keep them from being
    // removed by another thread. The copy and the check allow for a helper that removes itself or
    // another while being told.
    const std::vector<IGS_Task*> helpers = m_helpers;
    for (IGS_Task* helper : helpers)
        if (IsHelperListed(helper)) helper->OnServiceError();
}

void CGS_System::AddHelper(IGS_Task* helper)
{
    if (!helper) return;
    TaskListLock lock(m_helperLock);
    m_helpers.push_back(helper);
}

void CGS_System::RemoveHelper(IGS_Task* helper)
{
    // PollHelpers holds this lock during its steps, so a call from another thread returns only
    // after the running step, and the helper can then be deleted.
    TaskListLock lock(m_helperLock);
    const auto it = std::find(m_helpers.begin(), m_helpers.end(), helper);
    if (it != m_helpers.end()) m_helpers.erase(it);
}

size_t CGS_System::GetHelperCount()
{
    TaskListLock lock(m_helperLock);
    return m_helpers.size();
}

bool CGS_System::IsHelperListed(IGS_Task* helper) const
{
    // The caller must hold m_helperLock. Only addresses are compared, so asking about a helper
    // already deleted does not touch it.
    return std::find(m_helpers.begin(), m_helpers.end(), helper) != m_helpers.end();
}

void CGS_System::PollHelpers()
{
    TaskListLock lock(m_helperLock);
    // Must run under the helper lock, because the answers it delivers check the helper list.
    m_kit->CompetitionThink();
    // A helper may remove itself or another from inside its step: each is stepped only while
    // it is still listed.
    const std::vector<IGS_Task*> helpers = m_helpers;
    for (IGS_Task* helper : helpers)
        if (IsHelperListed(helper) && helper->Update() == 4) m_data->RecordError(3, 5);
}

namespace {

// How long the service may take to accept another machine's competition session.
constexpr int kCompetitionWaitMs = 2000;

} // namespace

int32_t CGS_System::CreateCompetitionSession(IGS_Task* asker, CompetitionAnswer done)
{
    // Returns 0 when the request went out, 1 when nobody is logged in or the kit refuses it. In
    // the second case `done` is not called from here.
    if (!IsLoggedIn()) return 1;
    // The answer runs inside PollHelpers, under the helper lock: a helper removed before it
    // arrives is not reached.
    return m_kit->CompetitionCreateSession([this, asker, done = std::move(done)](const std::string& id) {
        if (IsHelperListed(asker) && done) done(id);
    }) == 0
               ? 0
               : 1;
}

int32_t CGS_System::ReportCompetitionIntention(IGS_Task* asker, bool authoritative, CompetitionAnswer done)
{
    if (!IsLoggedIn()) return 1;
    return m_kit->CompetitionReportIntention(authoritative,
                                             [this, asker, done = std::move(done)](const std::string& id) {
                                                 if (IsHelperListed(asker) && done) done(id);
                                             }) == 0
               ? 0
               : 1;
}

int32_t CGS_System::SetCompetitionSessionId(const std::string& id)
{
    if (!IsLoggedIn()) return 1;
    return m_kit->CompetitionSetSessionId(id, kCompetitionWaitMs) == 0 ? 0 : 1;
}

int32_t CGS_System::SubmitCompetitionReport(const OnlineService::CompetitionReport& report,
                                            std::function<void(int32_t result)> done)
{
    // No asker is checked for this answer, so whatever `done` captures must live until it arrives.
    if (!IsLoggedIn()) return 1;
    return m_kit->CompetitionSubmitReport(report, std::move(done)) == 0 ? 0 : 1;
}

void CGS_System::SetPresenceStatus(int32_t status, const char16_t* statusText, const char16_t* locationText)
{
    const auto narrow = [](const char16_t* text) {
        std::string utf8 = ZUN::Utf16ToUtf8(text ? std::u16string_view(text) : std::u16string_view());
        // The text is cut at a character boundary within 255 bytes, as a cut inside a multi-byte
        // character would leave invalid UTF-8.
        utf8.resize(ZUN::Utf8CutPoint(utf8, 255));
        return utf8;
    };
    TaskListLock lock(m_presenceLock);
    // Only the latest status is kept: calls made between two service steps overwrite each other
    // and one message goes out.
    m_iPresenceStatus = status;
    m_sPresenceText = narrow(statusText);
    m_sPresenceLocation = narrow(locationText);
    m_bPresencePending = true;
}

void CGS_System::SendPresenceStatus()
{
    int32_t status = 0;
    std::string text;
    std::string location;
    {
        TaskListLock lock(m_presenceLock);
        // Without a ticket the status stays pending, so one set before the login is sent once the
        // ticket is there.
        if (!m_bPresencePending || !m_data->hasTicket.load()) return;
        m_bPresencePending = false;
        status = m_iPresenceStatus;
        text = m_sPresenceText;
        location = m_sPresenceLocation;
    }
    // Sent from local copies after the lock is released, so SetPresenceStatus does not have to
    // wait for the kit.
    m_kit->PresenceStatus(status, text, location);
}

void CGS_System::SendUsageReport()
{
    if (m_usageReportSent.load()) return;
    const std::string version = FormatGameVersion(m_data->versionWord);
    // Only the result 1 marks the report as sent; after any other a new request tries again.
    if (m_kit->UsageReport(uint32_t(m_data->profileId.load()), m_data->productId, version, m_data->distributionId) == 1)
        m_usageReportSent = true;
}

// Returns 2 when an argument is missing or a session still exists, otherwise what the login job's
// Start answers, where 1 means started.
int32_t CGS_System::Login(const char* nick, const char* email, const char* password, bool fullLogin)
{
    if (!nick || !email || !password || !CanLogin()) return 2;
    CopyText(m_data->nick, sizeof m_data->nick, nick, 30);
    CopyText(m_data->email, sizeof m_data->email, email, 50);
    CopyText(m_data->password, sizeof m_data->password, password, 30);
    m_data->loginKind = fullLogin ? 3 : 1;
    // The account data and login kind are written first, because the service thread reads them
    // once the job has started.
    const int32_t started = m_login->Start();
    if (started == 1) m_state = ServiceState_Connecting;
    // Woken after the state change: a thread that found the state still idle would skip its
    // pumping loop and go back to sleep.
    m_wake.Set();
    return started;
}

int32_t CGS_System::StartServerSearch(SGS_ServerList* results, const char* filter)
{
    // A search, a cookie and a logout each start only from the connected state, so just one of
    // them runs at a time.
    if (m_state.load() != ServiceState_Connected || !results) return 2;
    // Only the pointer is kept and Update fills the list at the end, so the caller's list must
    // outlive the search.
    m_searchResults = results;
    m_state = ServiceState_Searching;
    return m_browser->Start(filter ? filter : "");
}

int32_t CGS_System::CancelServerSearch()
{
    if (m_state.load() == ServiceState_Searching) {
        m_browser->RequestCancel();
        // Back to connected at once: Update then no longer sees a search, fills no list and sends
        // no SearchDone event. The answer is 1 even when no search was running.
        m_state = ServiceState_Connected;
    }
    return 1;
}

void CGS_System::FinishServerSearch()
{
    // Ends the search early by the usual path: Update finds the browser idle, takes its results
    // and sends SearchDone.
    if (m_state.load() == ServiceState_Searching) m_browser->SetIdle();
}

int32_t CGS_System::SendNatCookie(uint32_t address, uint16_t port)
{
    if (m_state.load() != ServiceState_Connected) return 2;
    m_state = ServiceState_SendingNatCookie;
    return m_natCookie->Start(address, port);
}

// 0 means there is no session to end, 2 that another operation is under way; otherwise the answer
// is that of the logout job's Start.
int32_t CGS_System::BeginDisconnect()
{
    const int32_t state = m_state.load();
    if (state == ServiceState_Idle) return 0;
    if (state != ServiceState_Connected) return 2;
    m_state = ServiceState_Disconnecting;
    return m_logout->Start();
}

void CGS_System::ResetToIdle()
{
    ResetSession();
    // Going straight to idle skips the resetting step in Update and with it the BackToIdle event.
    m_state = ServiceState_Idle;
}

std::string CGS_System::DescribeLoginFailure() const
{
    std::string text = m_login->DescribeFailure();
    if (!text.empty() && !m_sAddressError.empty()) text += " (the configured service address was refused: " + m_sAddressError + ")";
    return text;
}

void CGS_System::ResetSession()
{
    // Set first, since Update does not act on errors in this state.
    m_state = ServiceState_Resetting;
    m_login->Reset();
    m_browser->SetIdle();
    m_natCookie->SetIdle();
    m_data->RecordError(0, 0);
    // A login that failed before it reached the kit still held the password.
    ZUN::SecureWipe(m_data->password, sizeof m_data->password);
    // CanLogin needs a zero profile id and no ticket, so clearing these opens the way for the next
    // login.
    m_data->profileId = 0;
    m_data->hasTicket = false;
    m_data->hasCertificate = false;
    // Sent last, so that observers find the session already cleared.
    Notify(ServiceEvent_SessionReset, 0);
}

// Steps the session on the main thread. A recorded error is handled first and may move the state
// to disconnecting; after that the current state is checked for completion. The jobs do their work
// on the service thread, and this only reads how far they are.
void CGS_System::Update()
{
    const int32_t state = m_state.load();
    const SGS_Error error = m_data->LastError();
    if (error.category != 0 && state != ServiceState_Disconnecting && state != ServiceState_Resetting) {
        NotifyTasksOfServiceError();
        // ReportingStep does nothing in state 4; the shutdown follows in ServiceLoop once pumping
        // ends.
        m_reporting = 4;
        Notify(ServiceEvent_ServiceError, 0);
        // Only the category is cleared: observers read the code after the event.
        m_data->errorCategory = 0;
        // In idle there is no session to end, so the error is only announced.
        if (state != ServiceState_Idle) {
            m_state = ServiceState_Disconnecting;
            m_logout->Start();
            m_wake.Set();
        }
    }
    // Read again, because the error branch above may have changed the state.
    switch (m_state.load()) {
    case ServiceState_Connecting:
        if (m_login->GetDoneState() == 0) {
            // Changed before the event, so an observer can already start a search from its
            // handler.
            m_state = ServiceState_Connected;
            Notify(ServiceEvent_LoggedIn, 0);
            m_login->Reset();
        }
        break;
    case ServiceState_Searching: {
        const int32_t b = m_browser->GetState();
        // Idle counts as an end too, as that is how FinishServerSearch closes a search early.
        if (b == CGS_BrowserHelper::Idle || b == CGS_BrowserHelper::Complete) {
            if (m_searchResults) m_browser->TakeResults(*m_searchResults);
            // The list is filled before the event, but the state returns to connected only
            // afterwards: a new search asked for from the handler is refused with 2.
            Notify(ServiceEvent_SearchDone, 0);
            m_browser->SetIdle();
            m_state = ServiceState_Connected;
        }
        break;
    }
    case ServiceState_SendingNatCookie:
        if (m_natCookie->GetDoneState() == 0) {
            // The cast through uint32_t keeps a negative cookie from being widened with ones: -1
            // arrives as 4294967295.
            Notify(ServiceEvent_NatCookieSent, uintptr_t(uint32_t(m_data->natCookie.load())));
            m_natCookie->SetIdle();
            m_state = ServiceState_Connected;
        }
        break;
    case ServiceState_Disconnecting:
        if (m_logout->GetDoneState() == 0) {
            Notify(ServiceEvent_LoggedOut, 0);
            m_logout->Reset();
            // Leaves the state at resetting, so the move to idle comes with the next Update.
            ResetSession();
        }
        break;
    case ServiceState_Resetting:
        // Idle before the event, so an observer can log in again from its handler.
        m_state = ServiceState_Idle;
        Notify(ServiceEvent_BackToIdle, 0);
        break;
    default:
        break;
    }
}

bool CGS_System::IsPumping() const
{
    const int32_t s = m_state.load();
    return s == 1 || s == 2 || s == 3 || s == 4 || s == 6;
}

bool CGS_System::CanLogin() const
{
    return m_state.load() == ServiceState_Idle && m_data->profileId.load() == 0 && !m_data->hasTicket.load();
}

bool CGS_System::IsLoggedIn() const
{
    const int32_t s = m_state.load();
    // These states count as logged out even while the profile id or ticket is still set. In the
    // others either of the two is enough, as the next line shows.
    if (s == 0 || s == 1 || s == 6 || s == 7) return false;
    return m_data->profileId.load() != 0 || m_data->hasTicket.load();
}

bool CGS_System::IsFullLogin() const
{
    const int32_t s = m_state.load();
    return (s == 2 || s == 3 || s == 4) && m_data->loginKind.load() == 3;
}

bool CGS_System::IsServiceAvailable() const
{
    const int32_t s = m_state.load();
    return (s == 2 || s == 3 || s == 4) && m_data->serviceAvailable.load();
}

uint64_t CGS_System::GetProfileId() const
{
    return m_state.load() >= ServiceState_Connected ? m_data->profileId.load() : 0;
}

const uint8_t* CGS_System::GetCertificate() const
{
    // Points into the session record and is no copy, so it must not be used after the system is
    // gone.
    return IsFullLogin() && m_data->hasCertificate.load() ? m_data->loginCertificate : nullptr;
}

const uint8_t* CGS_System::GetPrivateData() const
{
    return IsFullLogin() && m_data->hasCertificate.load() ? m_data->loginPrivateData : nullptr;
}

void CGS_System::AddReportKeyWithId(int32_t id, const char* name, int32_t type)
{
    if (!name) return;
    // Cut to 32 characters just as in GetReportKeyId, so a longer name is still found.
    const std::string key(name, ::strnlen(name, 32));
    // The name map is outside the data lock, so keys must be added before StartReporting; from
    // then on the service thread walks it. A name already present keeps its first id.
    m_data->keyNames.emplace(key, id);
    SGS_ReportValue value;
    value.type = type;
    std::lock_guard<std::mutex> hold(m_data->dataLock);
    m_data->keyValues.emplace(id, value);
}

void CGS_System::AddReportKey(const char* name, int32_t type)
{
    if (!name || GetReportKeyId(name) >= 0) return;
    // Raised before use, so with the counter starting at 50 the first key added this way gets 51.
    AddReportKeyWithId(++m_data->nextKeyId, name, type);
}

int32_t CGS_System::GetReportKeyId(const char* name) const
{
    // The name must not be null. Unknown names give -1, which callers test as below 0.
    const auto it = m_data->keyNames.find(std::string(name, ::strnlen(name, 32)));
    return it == m_data->keyNames.end() ? -1 : it->second;
}

bool CGS_System::SetReportValue(const char* name, const SGS_ReportValue& value)
{
    if (!name) return false;
    const int32_t id = GetReportKeyId(name);
    if (id < 0) return false;
    std::lock_guard<std::mutex> hold(m_data->dataLock);
    SGS_ReportValue& stored = m_data->keyValues[id];
    bool differs = false;
    // The type of the new value, not of the stored one, decides what is compared and written.
    if (value.type == 1)
        differs = uint32_t(stored.value) != uint32_t(value.value);
    else if (value.type == 3)
        differs = stored.value != value.value;
    else
        differs = stored.text != value.text;
    // Once set, the flag stays until ReportingStep clears it, so several changes between two steps
    // make one notice.
    m_data->keysChanged = m_data->keysChanged || differs;
    // An integer replaces only the low 32 bits: 5 written over 0x100000007 gives 0x100000005.
    if (value.type == 1)
        stored.value = int64_t((uint64_t(stored.value) & ~uint64_t(0xFFFFFFFFu)) | uint32_t(value.value));
    else if (value.type == 3)
        stored.value = value.value;
    else
        stored.text = value.text;
    return true;
}

bool CGS_System::SetReportInt(const char* name, int32_t value)
{
    SGS_ReportValue v;
    v.type = 1;
    v.value = value;
    return SetReportValue(name, v);
}

bool CGS_System::SetReportInt64(const char* name, int64_t value)
{
    SGS_ReportValue v;
    v.type = 3;
    v.value = value;
    return SetReportValue(name, v);
}

bool CGS_System::SetReportString(const char* name, const char* text)
{
    SGS_ReportValue v;
    v.type = 2;
    v.text.assign(text ? text : "", text ? ::strnlen(text, 64) : 0);
    return SetReportValue(name, v);
}

bool CGS_System::KeysChanged()
{
    std::lock_guard<std::mutex> hold(m_data->dataLock);
    return m_data->keysChanged;
}

void CGS_System::StartReporting(uint16_t port)
{
    // The port is stored first because the service thread reads it once it sees state 1.
    m_data->port = port;
    m_reporting = 1;
}

void CGS_System::StopReporting()
{
    int32_t running = 2;
    // Moves to stopping only from running; a state the service thread has changed in the meantime
    // is left alone.
    m_reporting.compare_exchange_strong(running, 3);
}

bool CGS_System::AnswerServerKey(int32_t id, std::string& answer)
{
    std::lock_guard<std::mutex> hold(m_data->dataLock);
    if (id == 4) {
        answer = std::to_string(m_data->port);
        return true;
    }
    if (id == 8 || id == 9 || id == 10) {
        // These three are answered even without a stored value: the lookup creates one, and the
        // answer is "0". Other unknown ids give false, and the reply gets no text.
        answer = std::to_string(int32_t(m_data->keyValues[id].value));
        return true;
    }
    const auto it = m_data->keyValues.find(id);
    if (it == m_data->keyValues.end()) return false;
    const SGS_ReportValue& v = it->second;
    if (v.type == 1) {
        answer = std::to_string(int32_t(v.value));
    } else if (v.type == 2) {
        answer = v.text;
    } else if (v.type == 3) {
        // 64-bit values go out as lower-case hex without a prefix, 255 as "ff"; at most 16 digits
        // fit easily.
        char hex[24];
        std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(v.value));
        answer = hex;
    } else {
        return false;
    }
    return true;
}

void CGS_System::ReportingStep()
{
    switch (m_reporting.load()) {
    case 1: {
        // The names are registered before reporting starts, so the kit knows them when the
        // callbacks begin to use ids.
        for (const auto& [name, id] : m_data->keyNames) m_kit->RegisterKey(uint32_t(id), name);
        // The callbacks hold a plain `this`, which works because the thread is joined and the kit
        // shut down before the system goes. The error callback turns 4 and 5 into code 3 and the
        // rest into 0; category 3 alone makes it an error.
        const int started = m_kit->ReportingStart(
            m_data->port,
            [this](uint32_t key, OnlineKit::ReplyBuffer& reply) {
                std::string answer;
                if (AnswerServerKey(int32_t(key), answer)) reply.AddText(answer);
            },
            [this](OnlineKit::KeyBuffer& keys) {
                // The game name (key 2) the kit reports itself.
                for (const auto& entry : m_data->keyNames)
                    if (entry.second != 2) keys.AddKey(uint32_t(entry.second));
            },
            [this](int32_t error, const std::string&) { m_data->RecordError(3, error == 4 || error == 5 ? 3 : 0); });
        // A failed start is shut down too, and its error ends the session through Update.
        if (started != 0) {
            m_kit->ReportingShutdown();
            m_data->RecordError(3, 5);
            m_reporting = 0;
            return;
        }
        m_reporting = 2;
        m_kit->ReportingThink();
        break;
    }
    case 2: {
        {
            // The block ends the lock before ReportingThink, whose key callback locks the same
            // non-recursive mutex in AnswerServerKey and would otherwise wait on itself forever.
            std::lock_guard<std::mutex> hold(m_data->dataLock);
            if (m_data->keysChanged) {
                m_kit->StateChanged();
                m_data->keysChanged = false;
            }
        }
        m_kit->ReportingThink();
        break;
    }
    case 3:
        m_reporting = 0;
        m_kit->ReportingShutdown();
        break;
    default:
        break;
    }
}

} // namespace GameSpy
