// The one owner of the game's connection to the online service: its state, the events it
// tells observers, the error pair, the login and logout jobs, and the worker thread
// "GSThread" that pumps the online kit every 30 ms while a session is active. Public
// operations run on the main thread; Update is its once-a-frame step.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/service/GS_BrowserHelper.h"
#include "libs/network/service/GS_LoginHelper.h"
#include "libs/network/service/GS_LogoutHelper.h"
#include "libs/network/service/GS_NatCookieHelper.h"
#include "libs/network/service/GS_ServiceData.h"
#include "libs/network/service/IGS_Task.h"
#include "platform/engine/Event.h"
#include "platform/engine/Thread.h"

namespace OnlineKit {
class OnlineKit;
class RecordStorage;
}
namespace OnlineService {
struct CompetitionReport;
}

namespace GameSpy {

enum ServiceState : int32_t {
    ServiceState_Idle = 0,
    ServiceState_Connecting = 1,
    ServiceState_Connected = 2,
    ServiceState_Searching = 3,
    ServiceState_SendingNatCookie = 4,
    ServiceState_Disconnecting = 6,
    ServiceState_Resetting = 7,
};

enum ServiceEvent : int32_t {
    ServiceEvent_LoggedIn = 0,
    ServiceEvent_LoggedOut = 1,
    ServiceEvent_SearchDone = 2,
    ServiceEvent_NatCookieSent = 3,
    ServiceEvent_SessionReset = 4,
    ServiceEvent_BackToIdle = 5,
    ServiceEvent_ServiceError = 6,
};

// "%d.%d.%d.%d" of a version word: bits 28 up, 24 to 27, 8 to 15 and 0 to 7.
std::string FormatGameVersion(uint32_t versionWord);

class CGS_System : public IObject {
public:
    // The service is reached at the address QEL_ONLINE_SERVICE names (see OnlineKit).
    CGS_System(const char* gameName, const char* secretKey, int32_t gameId, int32_t productId, uint32_t versionWord,
               int32_t distributionId);
    ~CGS_System() override;

    static CGS_System* GetInstance();
    // Where the service is reached ("127.0.0.1:29100"), and why the configured address was
    // refused (empty when it was taken); a refused one leaves port 0, where no service is.
    std::string GetServiceAddressText() const;
    const std::string& GetAddressError() const { return m_sAddressError; }
    // This machine's public address as the service last saw it (after a host list), and its
    // own address on the way to the service (host order); 0 while unknown.
    uint32_t GetPublicAddress() const;
    uint32_t GetOwnAddress() const;

    // 1 started; 2 refused (a text missing, not idle, or the login job busy).
    int32_t Login(const char* nick, const char* email, const char* password, bool fullLogin);
    // 1 logout started (state 2); 0 in state 0; 2 otherwise.
    int32_t BeginDisconnect();
    void ResetToIdle();
    // Server search into the searcher's list (event 2 hands it over): 2 when not
    // connected or without a list.
    int32_t StartServerSearch(SGS_ServerList* results, const char* filter);
    int32_t CancelServerSearch();
    // Ends a running search: the next frame step hands over what was found so far.
    void FinishServerSearch();
    // Has the master server pass a fresh cookie to the host (address in network order);
    // event 3 carries the cookie. 2 when not connected.
    int32_t SendNatCookie(uint32_t address, uint16_t port);
    void RequestUsageReport() { m_usageReportRequested = true; }

    // Online tasks run one at a time on "GSThread" while logged in, in the order handed
    // in, each given its id as it is handed in. A task handed in while neither connecting
    // nor logged in is told the service failed at once and not queued.
    void AddTask(const SharedHandle<IGS_Task>& task);
    // The queued or ended-but-kept task with the id (the kit's replies carry it).
    bool FindTask(int32_t taskId, SharedHandle<IGS_Task>& out);
    // Helper tasks (the voice chat is one) are stepped on "GSThread" at every service step
    // for as long as they are listed; the caller keeps them. A step answering 4 is a
    // service error (3, 5). RemoveHelper waits for a running step of the helper to end, so
    // the helper may go away once it returns; a helper may remove itself from its own step.
    void AddHelper(IGS_Task* helper);
    void RemoveHelper(IGS_Task* helper);
    size_t GetHelperCount();
    // One service step of the helpers; the service thread calls it, tests may too. The
    // competition answers that arrived are handed out first.
    void PollHelpers();

    // Competition sessions of race arbitration, asked from a listed helper's step on
    // "GSThread". Create and intention answer later through `done` (the 40-character id,
    // or empty when refused), only while `asker` is still listed; 0 started, 1 refused
    // (not logged in, no connection), and then `done` never runs.
    using CompetitionAnswer = std::function<void(const std::string& id)>;
    int32_t CreateCompetitionSession(IGS_Task* asker, CompetitionAnswer done);
    int32_t ReportCompetitionIntention(IGS_Task* asker, bool authoritative, CompetitionAnswer done);
    // Makes the session of another machine's id this one's; waits for the service (at
    // most two seconds): 0 done, 1 refused.
    int32_t SetCompetitionSessionId(const std::string& id);
    // Submits a race's report in the competition session taken last, from a queued task's
    // step on "GSThread"; `done` (0 accepted, else refused) runs at a later service step.
    // 0 started, 1 refused (not logged in, no connection), and then `done` never runs.
    int32_t SubmitCompetitionReport(const OnlineService::CompetitionReport& report,
                                    std::function<void(int32_t result)> done);
    // The account's presence as others see it: status and texts are handed to "GSThread",
    // which passes them to the service while a presence connection exists (each text cut
    // to 255 bytes of UTF-8 at a character boundary). Only the latest call is sent.
    void SetPresenceStatus(int32_t status, const char16_t* statusText, const char16_t* locationText);
    // The kit's record storage and file server for the tasks' requests on "GSThread"; null
    // unless fully logged in. Its replies run at the next service step.
    OnlineKit::RecordStorage* GetRecordStorage();
    // Cancels a file transfer of the kit (no completion follows); for a task the service
    // ends, whether or not still logged in.
    void CancelHttpRequest(int32_t request);
    // Tasks queued, ended but kept, and handed in but not yet merged; for tests.
    size_t GetActiveTaskCount();
    size_t GetFinishedTaskCount();
    // One service step of the queue; the service thread calls it, tests may too when no
    // thread pumps.
    void RunTasks();
    void PurgeFinishedTasks();
    // The main thread's frame step.
    void Update();

    bool IsPumping() const;
    bool IsConnecting() const { return m_state.load() == ServiceState_Connecting; }
    bool CanLogin() const;
    bool IsLoggedIn() const;
    bool IsFullLogin() const;
    bool IsServiceAvailable() const;
    uint64_t GetProfileId() const;
    uint64_t GetLocalUniqueId() const { return m_data->localUniqueId; }
    static bool IsLocalId(uint64_t id) { return (id >> 32) & 1; }
    const uint8_t* GetCertificate() const;
    const uint8_t* GetPrivateData() const;
    void GetLastError(SGS_Error& out) const { out = m_data->LastError(); }
    // Where the last failed login stopped and why ("the presence login: wrong password"),
    // with the reason a configured service address was refused; empty when none failed.
    std::string DescribeLoginFailure() const;
    uint32_t GetGameVersion() const { return m_data->versionWord; }
    int32_t GetState() const { return m_state.load(); }
    // Whether the usage report went out (once a process).
    bool UsageReportSent() const { return m_usageReportSent.load(); }

    // Reported keys of a hosted match.
    void AddReportKeyWithId(int32_t id, const char* name, int32_t type);
    void AddReportKey(const char* name, int32_t type);
    // False for a name never registered (nothing is stored then).
    bool SetReportInt(const char* name, int32_t value);
    bool SetReportInt64(const char* name, int64_t value);
    bool SetReportString(const char* name, const char* text);
    // The key id of a registered name, -1 when none.
    int32_t GetReportKeyId(const char* name) const;
    // Whether a value changed since the last announcement.
    bool KeysChanged();
    void StartReporting(uint16_t port);
    void StopReporting();
    int32_t GetReportingState() const { return m_reporting.load(); }
    // A key's answer to the master server: integers in decimal, texts as they are, 64-bit
    // integers in lower-case hexadecimal without leading zeros; false for no answer.
    bool AnswerServerKey(int32_t id, std::string& answer);

    // The session record as it stands (read-only; for the online layer's diagnostics
    // and tests).
    const SGS_ServiceData& GetServiceData() const { return *m_data; }

    // For tests: the error path as a failure of the kit would take it.
    void RecordError(int32_t category, int32_t code) { m_data->RecordError(category, code); }

private:
    static uint32_t ServiceThreadMain(void* self);
    void ServiceLoop();
    void SendUsageReport();
    void ResetSession();
    void StopServiceThread();
    void ReportingStep();
    bool SetReportValue(const char* name, const SGS_ReportValue& value);
    void MergePendingTasks();
    void CancelAllTasks();
    void NotifyTasksOfServiceError();
    void SendPresenceStatus();
    // The helpers that are still listed, at the moment of the call.
    bool IsHelperListed(IGS_Task* helper) const;

    std::atomic<int32_t> m_state{ServiceState_Idle};
    std::unique_ptr<SGS_ServiceData> m_data;
    std::unique_ptr<OnlineKit::OnlineKit> m_kit;
    std::string m_sAddressError;
    std::unique_ptr<CGS_LoginHelper> m_login;
    std::unique_ptr<CGS_LogoutHelper> m_logout;
    std::unique_ptr<CGS_BrowserHelper> m_browser;
    std::unique_ptr<CGS_NatCookieHelper> m_natCookie;
    SGS_ServerList* m_searchResults = nullptr;
    ZUN::CThread m_thread;
    ZUN::CEvent m_wake;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_usageReportRequested{false};
    std::atomic<bool> m_usageReportSent{false};
    // 0 off, 1 start requested, 2 running, 3 stop requested, 4 set by a service error.
    std::atomic<int32_t> m_reporting{0};

    // Guards the three task lists and the next id.
    ZUN::CRITICAL_SECTION m_taskLock;
    std::vector<SharedHandle<IGS_Task>> m_activeTasks;
    std::vector<SharedHandle<IGS_Task>> m_finishedTasks;
    std::vector<SharedHandle<IGS_Task>> m_pendingTasks;
    int32_t m_iNextTaskId = 1;

    // Guards the helper list; held while a helper is stepped or told of an error.
    mutable ZUN::CRITICAL_SECTION m_helperLock;
    std::vector<IGS_Task*> m_helpers;

    // The latest presence status waiting for "GSThread", under its own lock.
    ZUN::CRITICAL_SECTION m_presenceLock;
    bool m_bPresencePending = false;
    int32_t m_iPresenceStatus = 0;
    std::string m_sPresenceText;
    std::string m_sPresenceLocation;
};

// Makes the process-wide instance (the application passes "Qel2011pc", no secret key, 3712,
// 13677, 0x63000500 and 0: our service checks no key); null when it cannot be made.
CGS_System* CreateOnlineServiceSystem(const char* gameName, const char* secretKey, int32_t gameId, int32_t productId,
                                      uint32_t versionWord, int32_t distributionId);

} // namespace GameSpy
