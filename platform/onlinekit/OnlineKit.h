// The online kit the game's service thread drives: availability, presence login and
// status, authentication, the server browser's list updates, reporting of a hosted match,
// NAT cookies and the usage report, all answered by the local online service. Requests
// go out at once; their handlers run only inside the think and process call of their
// role (core think: authentication; presence process: connect results and presence
// errors; browser think: listed hosts; reporting think: the key handlers), on the thread
// that calls them.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/onlinekit/RecordStorage.h"
#include "platform/onlinekit/ServiceConnection.h"
#include "platform/onlineservice/CompetitionReport.h"

namespace OnlineKit {

// The availability check's answers.
constexpr int kAvailabilityWaiting = 0;
constexpr int kAvailable = 1;
constexpr int kUnavailable = 2;
constexpr int kTemporarilyUnavailable = 3;
// How long the check waits for the service's answer before it answers unavailable.
constexpr int kAvailabilityWaitMs = 2000;

// The key ids a reporting answer may list.
constexpr uint32_t kMaxReportKeyId = 254;

// One key's answer, filled by the game's server-key handler.
class ReplyBuffer {
public:
    void AddInt(int32_t value) { m_text = std::to_string(value); m_set = true; }
    void AddText(const std::string& text) { m_text = text; m_set = true; }
    bool IsSet() const { return m_set; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    bool m_set = false;
};

// The keys the game's key-list handler names: ids 1 to 254, at most 254 of them.
class KeyBuffer {
public:
    bool AddKey(uint32_t id);
    const std::vector<uint32_t>& Keys() const { return m_keys; }

private:
    std::vector<uint32_t> m_keys;
};

// Host-name resolution as the login needs it: the first IPv4 address of a name as
// dotted text. Tests replace it to make a name fail.
using HostResolver = std::function<bool(const std::string& name, std::string& dotted)>;
bool ResolveHostName(const std::string& name, std::string& dotted);
void SetHostResolver(HostResolver resolver); // empty: the system's resolver

class OnlineKit : public RecordStorage {
public:
    using ConnectHandler = std::function<void(int32_t result, int32_t profileId, uint32_t tag)>;
    using PresenceErrorHandler = std::function<void(int32_t code)>;
    using AuthHandler = std::function<void(int32_t transferResult, int32_t loginResult, const uint8_t* certificate,
                                           const uint8_t* privateData, uint32_t tag)>;
    using ServerAddedHandler = std::function<void(const ListedServer& server)>;
    // Browser ends: completed true after the last host, false on a query error (reason).
    using BrowserDoneHandler = std::function<void(bool completed, const std::string& reason)>;
    using ServerKeyHandler = std::function<void(uint32_t keyId, ReplyBuffer& reply)>;
    using KeyListHandler = std::function<void(KeyBuffer& keys)>;
    using ReportingErrorHandler = std::function<void(int32_t error, const std::string& message)>;
    // A competition answer: the 40-character id, or empty when the service refused.
    using CompetitionHandler = std::function<void(const std::string& id)>;
    // A report's answer: 0 accepted, else refused (or the connection lost).
    using ReportHandler = std::function<void(int32_t result)>;

    // The service at this loopback address (host order) and port, plain TCP.
    OnlineKit(uint32_t address, uint16_t port);
    // The service where the endpoint says, its host resolved at each connection.
    explicit OnlineKit(ServiceEndpoint endpoint) : m_endpoint(std::move(endpoint)) {}
    const ServiceEndpoint& Endpoint() const { return m_endpoint; }

    // Core think: reads what arrived and runs the authentication handler.
    void CoreThink();
    // Closes the connection; pending requests are forgotten.
    void CoreShutdown();

    // Availability: start, then think until it stops answering kAvailabilityWaiting.
    void AvailabilityStart(const std::string& gameName);
    int AvailabilityThink();

    // Presence: 0 started, else refused (no connection to the service).
    int PresenceConnect(const std::string& nick, const std::string& email, const std::string& password,
                        ConnectHandler handler, uint32_t tag);
    void SetPresenceErrorHandler(PresenceErrorHandler handler) { m_presenceError = std::move(handler); }
    // Runs connect results and presence errors that have arrived.
    void PresenceProcess();
    // The ticket of the last login (24 characters), empty when none.
    const std::string& LoginTicket() const { return m_ticket; }
    int PresenceStatus(int32_t status, const std::string& statusText, const std::string& location);
    void PresenceDisconnect();

    int AuthenticationLogin(AuthHandler handler, uint32_t tag);

    // The account check of the launcher, on a presence connection of its own: initialise
    // (0 connected, else refused), check a user and destroy. The check is blocking: it
    // waits at most waitMs for the service and runs the handler with the answer
    // (OnlineService::kCheckUser...) before it returns 0; 1 when no answer came (the
    // handler never runs).
    using CheckUserHandler = std::function<void(int32_t result)>;
    int PresenceInitialise(int32_t productId, int32_t namespaceId, int32_t partnerId);
    int PresenceCheckUser(const std::string& nick, const std::string& email, const std::string& password,
                          CheckUserHandler handler, int waitMs = kAvailabilityWaitMs);
    void PresenceDestroy() { CoreShutdown(); }

    // Server browser: asks for the hosts passing the filter with these keys.
    int ListUpdate(const std::vector<uint32_t>& keys, const std::string& filter, ServerAddedHandler added,
                   BrowserDoneHandler done);
    void BrowserThink();
    void BrowserHalt();
    // This machine's address as the master server reported it (network order), 0 before.
    uint32_t PublicAddress() const { return m_publicAddress.load(); }
    // This machine's own address on the way to the service (host order), as the last
    // connection to it went out; 0 before the first. Other threads may read both.
    uint32_t OwnAddress() const { return m_ownAddress.load(); }

    // Reporting of a hosted match on the game's port.
    void RegisterKey(uint32_t id, const std::string& name) { m_keyNames[id] = name; }
    int ReportingStart(uint16_t gamePort, ServerKeyHandler serverKey, KeyListHandler keyList,
                       ReportingErrorHandler error);
    void StateChanged() { m_stateChanged = true; }
    // Sends the start or a changed state, gathering the values through the handlers.
    void ReportingThink();
    void ReportingShutdown();

    int SendNatCookie(uint32_t address, uint16_t port, int32_t cookie);
    // 1 sent.
    int UsageReport(uint32_t userId, int32_t productId, const std::string& version, int32_t distributionId);

    // Competition sessions of race arbitration. Create and intention: 0 started, the
    // handler runs inside CompetitionThink; else refused and the handler never runs.
    int CompetitionCreateSession(CompetitionHandler handler);
    int CompetitionReportIntention(bool authoritative, CompetitionHandler handler);
    // Makes an existing session this connection's, waiting at most waitMs for the
    // service: 0 done, 1 refused (unknown id, no login, no answer).
    int CompetitionSetSessionId(const std::string& id, int waitMs);
    // Submits a race's report in the session taken: 0 started (the handler runs inside
    // CompetitionThink), else refused.
    int CompetitionSubmitReport(const OnlineService::CompetitionReport& report, ReportHandler handler);
    void CompetitionThink();

    // The record storage and its file server (RecordStorage.h), over the logged-in
    // connection. Their handlers run inside StorageThink.
    uint32_t SearchForRecords(const RecordSearchInput& input, SearchHandler handler) override;
    uint32_t GetRecordCount(const RecordCountInput& input, CountHandler handler) override;
    uint32_t CreateRecord(const RecordWriteInput& input, CreateHandler handler) override;
    uint32_t UpdateRecord(const RecordWriteInput& input, DoneHandler handler) override;
    uint32_t DeleteRecord(const std::string& table, int32_t recordId, DoneHandler handler) override;
    uint32_t GetMyRecords(const RecordGetInput& input, SearchHandler handler) override;
    uint32_t GetSpecificRecords(const RecordGetInput& input, SearchHandler handler) override;
    uint32_t GetRecordLimit(const std::string& table, LimitHandler handler) override;
    // The addresses carry the game's id and the player's profile id (SetFileIdentity).
    bool GetFileDownloadUrl(int32_t fileId, std::string& url) override;
    bool GetFileUploadUrl(std::string& url) override;
    int32_t HttpGetFile(const std::string& url, uint8_t* buffer, uint32_t size, ProgressHandler progress,
                        CompletedHandler completed) override;
    int32_t HttpPostFile(const std::string& url, const FilePost& file, CompletedHandler completed) override;
    void HttpCancel(int32_t request) override;
    std::string GetReplyHeaders(int32_t request) override;
    void SetFileIdentity(int32_t gameId, int32_t profileId)
    {
        m_gameId = gameId;
        m_profileId = profileId;
    }
    void StorageThink();
    // The file id a download address names; false for an address not of this kit's file server.
    bool ReadDownloadUrl(const std::string& url, int32_t& fileId) const;

    bool Connected() const { return m_connection.IsOpen(); }
    // A logged-in kit that sent nothing for this long tells the service it is still there
    // (KeepAlive, from CoreThink), well within the service's idle time-out for logins.
    static constexpr int kKeepAliveMs = 20000;
    void SetKeepAliveInterval(int ms) { m_keepAliveMs = ms; }
    // Replies read from the service and waiting for their own role's call to run them.
    size_t WaitingReplyCount() const { return m_arrived.size(); }

private:
    enum class Role { Availability, Presence, Auth, Browser, Reporting, Competition, Storage, Other };
    struct StorageRequest {
        SearchHandler search;
        CountHandler count;
        CreateHandler create;
        DoneHandler done;
        LimitHandler limit;
    };
    struct Transfer {
        uint8_t* buffer = nullptr; // a download's, null for an upload
        uint32_t size = 0;
        ProgressHandler progress;
        CompletedHandler completed;
    };
    uint32_t SendStorage(OnlineService::FrameWriter& frame, uint32_t id, StorageRequest request);
    std::string FileServerBase() const;
    bool EnsureConnected();
    uint32_t Send(OnlineService::FrameWriter& frame, uint32_t id, Role role);
    uint32_t Send(OnlineService::FrameWriter&& frame, uint32_t id, Role role) { return Send(frame, id, role); }
    void Pump();
    std::vector<KitReply> TakeRole(Role role);
    std::vector<std::tuple<uint32_t, std::string, std::string>> GatherKeys();

    ServiceEndpoint m_endpoint;
    ServiceConnection m_connection;
    std::map<uint32_t, Role> m_pending;  // request id -> role
    std::deque<std::pair<Role, KitReply>> m_arrived;
    std::map<uint32_t, ConnectHandler> m_connectHandlers;
    std::map<uint32_t, uint32_t> m_tags;
    std::map<uint32_t, AuthHandler> m_authHandlers;
    PresenceErrorHandler m_presenceError;
    std::string m_ticket;
    int m_keepAliveMs = kKeepAliveMs;
    std::chrono::steady_clock::time_point m_lastSent{};

    int m_availability = kAvailabilityWaiting;
    uint32_t m_availabilityRequest = 0;
    int64_t m_availabilityDeadline = 0;

    uint32_t m_listRequest = 0;
    ServerAddedHandler m_added;
    BrowserDoneHandler m_browserDone;
    std::atomic<uint32_t> m_publicAddress{0};
    std::atomic<uint32_t> m_ownAddress{0};

    std::map<uint32_t, std::string> m_keyNames;
    bool m_reporting = false;
    bool m_reportStarted = false;
    bool m_stateChanged = false;
    uint16_t m_gamePort = 0;
    ServerKeyHandler m_serverKey;
    KeyListHandler m_keyList;
    ReportingErrorHandler m_reportingError;

    std::map<uint32_t, StorageRequest> m_storageRequests;
    std::map<int32_t, Transfer> m_transfers;
    std::map<int32_t, std::string> m_replyHeaders; // of completed transfers, latest few
    int32_t m_gameId = 0;
    int32_t m_profileId = 0;

    std::map<uint32_t, CompetitionHandler> m_competitionHandlers;
    std::map<uint32_t, ReportHandler> m_reportHandlers;
};

} // namespace OnlineKit
