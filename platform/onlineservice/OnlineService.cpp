// The local online service: a poll loop over the listening socket and its connections.
#include "platform/onlineservice/OnlineService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <vector>

#include "platform/engine/SecureWipe.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/CompetitionReport.h"
#include "platform/onlineservice/RecordFrame.h"
#include "platform/onlineservice/ServerFilter.h"
#include "platform/onlineservice/SqliteRecordStore.h"
#include "platform/onlineservice/ServiceFrame.h"

namespace OnlineService {

namespace {

// Bytes read from a connection at a time.
constexpr size_t kReadChunk = 16384;
// A client that leaves this much unread is dropped rather than held in memory.
constexpr size_t kMaxQueuedOutput = 8u * 1024u * 1024u;

} // namespace

// One client's connection and what the service knows of it.
struct ClientLink {
    int fd = -1;
    FrameAssembler input;
    std::vector<uint8_t> output;
    bool closing = false;
    int32_t profileId = 0; // logged-in account, 0 none
    std::string nick;
    int32_t status = 0;
    bool reporting = false;
    uint16_t gamePort = 0;
    std::map<uint32_t, std::string> keyNames;  // key id -> name
    std::map<std::string, std::string> values; // key name -> value text
    std::map<uint32_t, std::string> byId;      // key id -> value text
    std::string competition;                   // the competition session made or set, empty none
};

// A competition session: the race arbitration registers with it, and each machine's
// reported intention gets a connection id bound to the machine's account.
struct CompetitionSession {
    std::string id;
    int32_t creator = 0;
    std::vector<std::pair<std::string, int32_t>> connections; // connection id, account
    size_t reports = 0;
};

namespace {

// An id of kCompetitionIdSize characters of [A-Za-z0-9] from the system's random numbers,
// each character equally likely; false when the system gives none.
bool RandomIdText(std::string& out)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    out.clear();
    uint8_t random[64];
    while (out.size() < kCompetitionIdSize) {
        if (!FillRandom(random, sizeof random)) return false;
        for (uint8_t r : random)
            // 248 = 4 x 62: bytes above it would make the first characters likelier.
            if (r < 248 && out.size() < kCompetitionIdSize) out += kChars[r % 62];
    }
    return true;
}

void WipeText(std::string& text)
{
    if (!text.empty()) ZUN::SecureWipe(text.data(), text.size());
    text.clear();
}

} // namespace

struct OnlineService::State {
    Settings settings;
    AccountStore accounts;
    SqliteRecordStore records;
    int listenFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::list<ClientLink> connections;
    // The latest presence each account set, for the service's callers (tests read it).
    mutable std::mutex presenceLock;
    std::map<int32_t, Presence> presence;
    // Competition sessions, oldest first; the service thread changes them under the lock,
    // the service's callers read them.
    mutable std::mutex competitionLock;
    std::deque<CompetitionSession> competitions;
    // The statistics of accepted reports, under the same lock.
    StatisticsTables statistics;

    CompetitionSession* FindCompetition(const std::string& id)
    {
        for (CompetitionSession& s : competitions)
            if (s.id == id) return &s;
        return nullptr;
    }
    const CompetitionSession* FindCompetition(const std::string& id) const
    {
        for (const CompetitionSession& s : competitions)
            if (s.id == id) return &s;
        return nullptr;
    }
    // The records a report changed go to the record storage, where the game's statistics reads
    // search them: one record per account and table, its "STAT_" fields and, in the player
    // table, "STAT_NICK". Called under the competition lock.
    void KeepStatistics(const CompetitionReport& report, uint32_t reporter)
    {
        const StatisticsTables::Description& description = statistics.GetDescription();
        if (!description.gameTable.empty()) KeepRecord(description.gameTable, reporter, false);
        if (description.playerTable.empty()) return;
        for (const CompetitionPlayer& p : report.players) KeepRecord(description.playerTable, p.profileId, true);
    }
    void KeepRecord(const std::string& table, uint32_t owner, bool withNick)
    {
        const StatisticsTables::Record* record = statistics.FindRecord(table, owner);
        if (!record || owner == 0 || owner > uint32_t(INT32_MAX)) return;
        RecordValues values;
        for (const auto& [field, number] : record->fields) {
            RecordValue v;
            v.name = field;
            v.type = kRecordValueInt64;
            v.integer = number;
            values.push_back(std::move(v));
        }
        if (withNick) {
            RecordValue nick;
            nick.name = kStatisticsNickField;
            nick.type = kRecordValueText;
            nick.text = record->nick;
            values.push_back(std::move(nick));
        }
        if (values.empty()) return;
        if (records.PublishOwnerRecord(table, int32_t(owner), values) != kRecordOk)
            std::fprintf(stderr, "olservice: statistics of profile %u in \"%s\" not kept: %s\n", owner, table.c_str(),
                         records.GetLastError().c_str());
    }
    // What earlier runs kept of the statistics tables, so that reports keep adding to it.
    bool RestoreStatistics(std::string& error)
    {
        const StatisticsTables::Description& description = statistics.GetDescription();
        for (const std::string* table : {&description.playerTable, &description.gameTable}) {
            if (table->empty()) continue;
            std::vector<std::pair<int32_t, RecordValues>> kept;
            if (records.ReadWholeTable(*table, kept) != kRecordOk) {
                error = "statistics table \"" + *table + "\": " + records.GetLastError();
                return false;
            }
            for (const auto& [owner, values] : kept) {
                if (owner <= 0) continue;
                StatisticsTables::Record record;
                record.owner = uint32_t(owner);
                for (const RecordValue& v : values) {
                    if (v.name == kStatisticsNickField) record.nick = v.text;
                    else if (IsIntegerRecordValueType(v.type)) record.fields[v.name] = v.integer;
                }
                statistics.RestoreRecord(*table, std::move(record));
            }
        }
        return true;
    }
    // The statistics tables are the service's: accounts read them but never write them.
    bool IsStatisticsTable(const std::string& table) const
    {
        const StatisticsTables::Description& description = statistics.GetDescription();
        return !table.empty() && (table == description.playerTable || table == description.gameTable);
    }

    void CompetitionReply(ClientLink& c, uint32_t id, const std::string* competitionId)
    {
        FrameWriter w(FrameKind::CompetitionReply, id);
        w.I32(competitionId ? 0 : 1);
        if (competitionId) w.Bytes(competitionId->data(), kCompetitionIdSize);
        Send(c, w.Finish());
    }

    void Send(ClientLink& c, std::vector<uint8_t> bytes)
    {
        if (c.output.size() + bytes.size() > kMaxQueuedOutput) {
            c.closing = true;
            return;
        }
        c.output.insert(c.output.end(), bytes.begin(), bytes.end());
    }
    void Done(ClientLink& c, uint32_t id, int32_t result) { Send(c, FrameWriter(FrameKind::Done, id).I32(result).Finish()); }

    // Handles one frame; false when it is damaged (unknown kind, fields that do not read).
    bool Handle(ClientLink& c, const Frame& frame);
    // The record storage's and the file server's requests.
    bool HandleRecords(ClientLink& c, const Frame& frame);
    bool HandleFiles(ClientLink& c, const Frame& frame);
    void RecordReply(ClientLink& c, uint32_t id, int32_t result, int32_t first = 0, int32_t second = 0);
    void RecordsReply(ClientLink& c, uint32_t id, int32_t result, const std::vector<RecordValues>& found);
    void LogRefusal(const ClientLink& c, const char* what, int32_t result);
    bool ReadKeys(FieldReader& in, ClientLink& c);
};

bool OnlineService::State::ReadKeys(FieldReader& in, ClientLink& c)
{
    const uint32_t count = in.U32();
    if (!in.Ok() || count > kMaxKeys) return false;
    std::vector<std::tuple<uint32_t, std::string, std::string>> keys;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = in.U32();
        std::string name = in.Text();
        std::string value = in.Text();
        if (!in.Ok()) return false;
        keys.emplace_back(id, std::move(name), std::move(value));
    }
    if (!in.Done()) return false;
    for (auto& [id, name, value] : keys) {
        c.keyNames[id] = name;
        c.values[name] = value;
        c.byId[id] = value;
    }
    return true;
}

bool OnlineService::State::Handle(ClientLink& c, const Frame& frame)
{
    FieldReader in(frame);
    const uint32_t id = frame.requestId;
    switch (frame.kind) {
    case FrameKind::Availability: {
        in.Text();
        if (!in.Done()) return false;
        Send(c, FrameWriter(FrameKind::AvailabilityReply, id).I32(settings.availability).Finish());
        return true;
    }
    case FrameKind::PresenceConnect: {
        std::string nick = in.Text();
        std::string email = in.Text();
        std::string password = in.Text();
        if (!in.Done()) {
            WipeText(password);
            return false;
        }
        int32_t profileId = 0;
        const int32_t result = accounts.CheckLogin(nick, email, password, profileId);
        WipeText(password);
        if (result != kLoginOk) {
            Send(c, FrameWriter(FrameKind::ConnectReply, id).I32(result).I32(0).Text("").Finish());
            return true;
        }
        // One login per account: the earlier one is told it logged in elsewhere.
        for (ClientLink& other : connections)
            if (&other != &c && other.profileId == profileId) {
                other.profileId = 0;
                other.reporting = false;
                Send(other, FrameWriter(FrameKind::PresenceError, 0).I32(6).Finish());
            }
        static const char kTicketChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        uint8_t random[24];
        if (!FillRandom(random, sizeof random)) {
            Send(c, FrameWriter(FrameKind::ConnectReply, id).I32(kLoginServiceFault).I32(0).Text("").Finish());
            return true;
        }
        std::string ticket;
        for (uint8_t r : random) ticket += kTicketChars[r % 62];
        c.profileId = profileId;
        c.nick = nick;
        Send(c, FrameWriter(FrameKind::ConnectReply, id).I32(kLoginOk).I32(profileId).Text(ticket).Finish());
        return true;
    }
    case FrameKind::PresenceCheckUser: {
        // Checks an account without logging in; the texts are wiped once checked.
        std::string nick = in.Text();
        std::string email = in.Text();
        std::string password = in.Text();
        const bool whole = in.Done();
        int32_t profileId = 0;
        const int32_t result = whole ? accounts.CheckLogin(nick, email, password, profileId) : kLoginServiceFault;
        WipeText(password);
        WipeText(email);
        if (!whole) return false;
        const int32_t answer = result == kLoginOk           ? kCheckUserOk
                               : result == kLoginBadEmail    ? kCheckUserBadEmail
                               : result == kLoginBadNick     ? kCheckUserBadNick
                               : result == kLoginBadPassword ? kCheckUserBadPassword
                                                             : result;
        Send(c, FrameWriter(FrameKind::Done, id).I32(answer).Finish());
        return true;
    }
    case FrameKind::AuthLogin: {
        if (!in.Done()) return false;
        if (c.profileId == 0) {
            Send(c, FrameWriter(FrameKind::AuthReply, id).I32(1).Finish());
            return true;
        }
        uint8_t certificate[kCertificateSize] = {};
        uint8_t privateData[kPrivateDataSize];
        ZUN::StoreLittleEndian<uint32_t>(certificate, 1);
        ZUN::StoreLittleEndian<uint32_t>(certificate + 4, uint32_t(c.profileId));
        std::memcpy(certificate + 8, c.nick.data(), c.nick.size() < 30 ? c.nick.size() : 30);
        if (!FillRandom(privateData, sizeof privateData)) {
            Send(c, FrameWriter(FrameKind::AuthReply, id).I32(1).Finish());
            return true;
        }
        Send(c, FrameWriter(FrameKind::AuthReply, id)
                    .I32(0)
                    .Bytes(certificate, sizeof certificate)
                    .Bytes(privateData, sizeof privateData)
                    .Finish());
        ZUN::SecureWipe(privateData, sizeof privateData);
        return true;
    }
    case FrameKind::PresenceStatus: {
        const int32_t status = in.I32();
        std::string text = in.Text();
        std::string location = in.Text();
        if (!in.Done()) return false;
        c.status = status;
        if (c.profileId) {
            std::lock_guard<std::mutex> lock(presenceLock);
            presence[c.profileId] = {status, std::move(text), std::move(location)};
        }
        Done(c, id, c.profileId ? 0 : 1);
        return true;
    }
    case FrameKind::PresenceDisconnect:
        if (!in.Done()) return false;
        c.profileId = 0;
        c.reporting = false;
        Done(c, id, 0);
        return true;
    case FrameKind::ReportStart: {
        const uint16_t port = in.U16();
        if (!ReadKeys(in, c)) return false;
        c.gamePort = port;
        c.reporting = true;
        Done(c, id, 0);
        return true;
    }
    case FrameKind::ReportUpdate:
        if (!ReadKeys(in, c)) return false;
        Done(c, id, c.reporting ? 0 : 1);
        return true;
    case FrameKind::ReportStop:
        if (!in.Done()) return false;
        c.reporting = false;
        Done(c, id, 0);
        return true;
    case FrameKind::ListUpdate: {
        const uint32_t count = in.U32();
        if (!in.Ok() || count > kMaxKeys) return false;
        std::vector<uint32_t> keys(count);
        for (uint32_t& k : keys) k = in.U32();
        const std::string filterText = in.Text();
        if (!in.Done()) return false;
        ServerFilter filter;
        std::string error;
        if (!filter.Parse(filterText, error)) {
            Send(c, FrameWriter(FrameKind::QueryError, id).Text(error).Finish());
            return true;
        }
        for (ClientLink& host : connections) {
            if (!host.reporting || host.closing || !filter.Matches(host.values)) continue;
            FrameWriter w(FrameKind::ServerAdded, id);
            w.Text("127.0.0.1").U16(host.gamePort).Text("127.0.0.1").U16(host.gamePort).U8(1);
            std::vector<std::pair<uint32_t, const std::string*>> found;
            for (uint32_t k : keys) {
                const auto it = host.byId.find(k);
                if (it != host.byId.end()) found.emplace_back(k, &it->second);
            }
            w.U32(uint32_t(found.size()));
            for (auto& [k, v] : found) w.U32(k).Text(*v);
            Send(c, w.Finish());
        }
        // The asker's public address as the master server sees it: this machine.
        Send(c, FrameWriter(FrameKind::UpdateComplete, id).U32(htonl(INADDR_LOOPBACK)).Finish());
        return true;
    }
    case FrameKind::NatCookie:
        in.U32();
        in.U16();
        in.I32();
        if (!in.Done()) return false;
        Done(c, id, 0);
        return true;
    case FrameKind::CompetitionCreate: {
        if (!in.Done()) return false;
        std::string made;
        if (c.profileId == 0 || !RandomIdText(made)) {
            CompetitionReply(c, id, nullptr);
            return true;
        }
        {
            std::lock_guard<std::mutex> lock(competitionLock);
            // 62^40 ids: a repeat is practically impossible, but it must never merge two races.
            if (FindCompetition(made)) {
                CompetitionReply(c, id, nullptr);
                return true;
            }
            if (competitions.size() >= kMaxCompetitionSessions) competitions.pop_front();
            competitions.push_back({made, c.profileId, {}});
        }
        c.competition = made;
        CompetitionReply(c, id, &made);
        return true;
    }
    case FrameKind::CompetitionSetSession: {
        std::string wanted(kCompetitionIdSize, '\0');
        in.Bytes(wanted.data(), wanted.size());
        if (!in.Done()) return false;
        bool known = false;
        {
            std::lock_guard<std::mutex> lock(competitionLock);
            known = c.profileId != 0 && FindCompetition(wanted) != nullptr;
        }
        if (known) c.competition = wanted;
        Done(c, id, known ? 0 : 1);
        return true;
    }
    case FrameKind::CompetitionIntention: {
        in.U8(); // authoritative or not: every intention is recorded alike
        if (!in.Done()) return false;
        std::string connection;
        std::lock_guard<std::mutex> lock(competitionLock);
        CompetitionSession* session = c.profileId ? FindCompetition(c.competition) : nullptr;
        if (!session || session->connections.size() >= kMaxCompetitionConnections || !RandomIdText(connection)) {
            CompetitionReply(c, id, nullptr);
            return true;
        }
        session->connections.emplace_back(connection, c.profileId);
        CompetitionReply(c, id, &connection);
        return true;
    }
    case FrameKind::CompetitionReport: {
        CompetitionReport report;
        std::string error;
        if (!ReadCompetitionReport(in, report, error)) {
            std::fprintf(stderr, "olservice: %s\n", error.c_str());
            return false;
        }
        // The sender must hold a connection id of the caller's session, and every reported
        // player must be one whose machine reported its intention there, under the account
        // the report names.
        std::lock_guard<std::mutex> lock(competitionLock);
        CompetitionSession* session = c.profileId ? FindCompetition(c.competition) : nullptr;
        bool accepted = false;
        if (session)
            for (const auto& [connection, account] : session->connections) accepted = accepted || account == c.profileId;
        for (const CompetitionPlayer& p : report.players) {
            bool known = false;
            if (session)
                for (const auto& [connection, account] : session->connections)
                    known = known || (connection == p.connectionId && uint32_t(account) == p.profileId);
            accepted = accepted && known;
        }
        if (accepted) {
            ++session->reports;
            statistics.AddReport(report, uint32_t(c.profileId));
            KeepStatistics(report, uint32_t(c.profileId));
        }
        Done(c, id, accepted ? 0 : 1);
        return true;
    }
    case FrameKind::RecordCreate:
    case FrameKind::RecordUpdate:
    case FrameKind::RecordDelete:
    case FrameKind::RecordSearch:
    case FrameKind::RecordOwn:
    case FrameKind::RecordSpecific:
    case FrameKind::RecordCount:
    case FrameKind::RecordLimit:
        return HandleRecords(c, frame);
    case FrameKind::FileUpload:
    case FrameKind::FileDownload:
        return HandleFiles(c, frame);
    case FrameKind::UsageReport:
        in.U32();
        in.I32();
        in.Text();
        in.I32();
        if (!in.Done()) return false;
        Done(c, id, 1);
        return true;
    default:
        return false;
    }
}

void OnlineService::State::RecordReply(ClientLink& c, uint32_t id, int32_t result, int32_t first, int32_t second)
{
    Send(c, FrameWriter(FrameKind::RecordReply, id).I32(result).I32(first).I32(second).Finish());
}

void OnlineService::State::RecordsReply(ClientLink& c, uint32_t id, int32_t result,
                                        const std::vector<RecordValues>& found)
{
    FrameWriter w(FrameKind::RecordsReply, id);
    w.I32(result);
    WriteRecords(w, found);
    std::vector<uint8_t> bytes = w.Finish();
    // A page of long texts may outgrow a frame: the asker gets a refusal, not a cut reply.
    if (bytes.size() - 4 > kMaxFrameLength) {
        LogRefusal(c, "search reply beyond a frame", kRecordBadRequest);
        FrameWriter refusal(FrameKind::RecordsReply, id);
        refusal.I32(kRecordBadRequest).U32(0);
        bytes = refusal.Finish();
    }
    Send(c, std::move(bytes));
}

void OnlineService::State::LogRefusal(const ClientLink& c, const char* what, int32_t result)
{
    std::fprintf(stderr, "olservice: %s of profile %d refused (%d): %s\n", what, c.profileId, result,
                 records.GetLastError().c_str());
}

bool OnlineService::State::HandleRecords(ClientLink& c, const Frame& frame)
{
    FieldReader in(frame);
    const uint32_t id = frame.requestId;
    const std::string table = in.Text();
    // Records are the logged-in account's; the kit asks nothing of the storage without a login.
    const bool account = c.profileId > 0;
    if ((frame.kind == FrameKind::RecordCreate || frame.kind == FrameKind::RecordUpdate ||
         frame.kind == FrameKind::RecordDelete) &&
        IsStatisticsTable(table)) {
        LogRefusal(c, "write to a statistics table", kRecordNoPermission);
        RecordReply(c, id, kRecordNoPermission);
        return true;
    }
    switch (frame.kind) {
    case FrameKind::RecordCreate: {
        RecordValues fields;
        if (!ReadRecordValues(in, fields) || !in.Done()) return false;
        int32_t recordId = -1;
        const int32_t result = account ? records.Create(table, c.profileId, fields, recordId) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "record create", result);
        RecordReply(c, id, result, recordId);
        return true;
    }
    case FrameKind::RecordUpdate: {
        const int32_t recordId = in.I32();
        RecordValues fields;
        if (!ReadRecordValues(in, fields) || !in.Done()) return false;
        const int32_t result = account ? records.Update(table, c.profileId, recordId, fields) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "record update", result);
        RecordReply(c, id, result);
        return true;
    }
    case FrameKind::RecordDelete: {
        const int32_t recordId = in.I32();
        if (!in.Done()) return false;
        const int32_t result = account ? records.Delete(table, c.profileId, recordId) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "record delete", result);
        RecordReply(c, id, result);
        return true;
    }
    case FrameKind::RecordSearch: {
        RecordSearch search;
        search.table = table;
        if (!ReadFieldNames(in, search.fieldNames)) return false;
        search.filter = in.Text();
        search.sort = in.Text();
        search.offset = in.I32();
        search.maxRecords = in.I32();
        search.targetFilter = in.Text();
        search.surroundingCount = in.I32();
        const uint32_t owners = in.U32();
        if (!in.Ok() || owners > kMaxSearchOwners) return false;
        for (uint32_t i = 0; i < owners; ++i) search.ownerIds.push_back(in.I32());
        in.U8(); // the cache flag: every search reads the storage
        if (!in.Done()) return false;
        std::vector<RecordValues> found;
        const int32_t result = account ? records.Search(search, found) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "record search", result);
        RecordsReply(c, id, result, found);
        return true;
    }
    case FrameKind::RecordOwn: {
        std::vector<std::string> names;
        if (!ReadFieldNames(in, names) || !in.Done()) return false;
        std::vector<RecordValues> found;
        const int32_t result = account ? records.GetOwnRecords(table, c.profileId, names, found) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "own records", result);
        RecordsReply(c, id, result, found);
        return true;
    }
    case FrameKind::RecordSpecific: {
        const uint32_t count = in.U32();
        if (!in.Ok() || count > kMaxSpecificRecords) return false;
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < count; ++i) ids.push_back(in.I32());
        std::vector<std::string> names;
        if (!ReadFieldNames(in, names) || !in.Done()) return false;
        std::vector<RecordValues> found;
        const int32_t result = account ? records.GetSpecificRecords(table, ids, names, found) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "specific records", result);
        RecordsReply(c, id, result, found);
        return true;
    }
    case FrameKind::RecordCount: {
        const std::string filter = in.Text();
        in.U8();
        if (!in.Done()) return false;
        int32_t count = 0;
        const int32_t result = account ? records.Count(table, filter, count) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "record count", result);
        RecordReply(c, id, result, count);
        return true;
    }
    case FrameKind::RecordLimit: {
        if (!in.Done()) return false;
        int32_t limit = 0, owned = 0;
        const int32_t result = account ? records.GetLimit(table, c.profileId, limit, owned) : kRecordNoPermission;
        RecordReply(c, id, result, limit, owned);
        return true;
    }
    default:
        return false;
    }
}

namespace {

std::string FileHeaders(int32_t result, int32_t fileId)
{
    std::string headers = "Sake-File-Result: " + std::to_string(result) + "\r\n";
    if (fileId >= 0) headers += "Sake-File-Id: " + std::to_string(fileId) + "\r\n";
    return headers;
}

} // namespace

bool OnlineService::State::HandleFiles(ClientLink& c, const Frame& frame)
{
    FieldReader in(frame);
    const uint32_t id = frame.requestId;
    if (frame.kind == FrameKind::FileUpload) {
        const std::string name = in.Text();
        const std::string contentType = in.Text();
        const uint32_t size = in.U32();
        if (!in.Ok() || size > frame.fields.size()) return false;
        std::vector<uint8_t> data(size);
        if (!in.Bytes(data.data(), size) || !in.Done()) return false;
        int32_t fileId = -1;
        const int32_t result = c.profileId > 0 ? records.StoreFile(c.profileId, name, contentType, data, fileId)
                                               : kRecordNoPermission;
        const int32_t fileResult = result == kRecordOk            ? kFileResultSuccess
                                   : result == kRecordFileTooLarge ? kFileResultTooLarge
                                                                   : kFileResultFailed;
        if (result != kRecordOk) LogRefusal(c, "file upload", result);
        Send(c, FrameWriter(FrameKind::FileReply, id).Text(FileHeaders(fileResult, fileId)).U32(0).Finish());
        return true;
    }
    const int32_t fileId = in.I32();
    const uint32_t most = in.U32();
    if (!in.Done()) return false;
    std::vector<uint8_t> data;
    const int32_t result = c.profileId > 0 ? records.LoadFile(fileId, data) : kRecordNoPermission;
    int32_t fileResult = result == kRecordOk ? kFileResultSuccess
                         : result == kRecordNotFound ? kFileResultNotFound
                                                     : kFileResultFailed;
    // The asker's buffer takes no more than it said: a larger file is refused whole.
    if (fileResult == kFileResultSuccess && data.size() > most) fileResult = kFileResultTooLarge;
    if (fileResult != kFileResultSuccess) data.clear();
    FrameWriter w(FrameKind::FileReply, id);
    w.Text(FileHeaders(fileResult, -1)).U32(uint32_t(data.size()));
    if (!data.empty()) w.Bytes(data.data(), data.size());
    Send(c, w.Finish());
    return true;
}

namespace {

// The "CommonData" record: the folder's content table file, when there is one, and the home
// page, when one is given; false with the reason when the file is there but cannot be read or
// stored. A published record always has both fields, so that the game's searches for either
// find a field (a table without the file has the id 0: the game's fetch stops there).
bool PublishCommonData(const std::string& folder, const std::string& homePage, SqliteRecordStore& records,
                       std::string& error)
{
    RecordValue home;
    home.name = OnlineService::kHomePageField;
    home.type = kRecordValueWideText;
    home.text = homePage;
    const std::string path = folder.empty() ? std::string() : folder + "/" + OnlineService::kContentTableFile;
    std::ifstream file;
    if (!path.empty()) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        if (homePage.empty()) return true; // nothing to publish: the table stays unwritten
        RecordValue noTable;
        noTable.name = OnlineService::kContentTableField;
        noTable.type = kRecordValueInt;
        noTable.integer = 0;
        if (records.PublishServiceRecord(OnlineService::kCommonDataTable, {noTable, home}) != kRecordOk) {
            error = "the home page: " + records.GetLastError();
            return false;
        }
        return true;
    }
    std::vector<uint8_t> bytes;
    char chunk[65536];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
        if (bytes.size() > kMaxStoredFileSize) {
            error = path + ": larger than " + std::to_string(kMaxStoredFileSize) + " bytes";
            return false;
        }
    }
    if (file.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    if (records.PublishServiceFile(OnlineService::kCommonDataTable, OnlineService::kContentTableField,
                                   OnlineService::kContentTableFile, bytes, {home}) != kRecordOk) {
        error = path + ": " + records.GetLastError();
        return false;
    }
    return true;
}

} // namespace

OnlineService::OnlineService() : m_state(std::make_unique<State>()) {}

OnlineService::~OnlineService()
{
    Stop();
}

bool OnlineService::Start(const Settings& settings, std::string& error)
{
    Stop();
    m_state = std::make_unique<State>();
    State& s = *m_state;
    s.settings = settings;
    s.statistics.SetDescription(settings.statistics);
    if (!s.accounts.Open(settings.databasePath, error)) return false;
    if (!s.records.Open(settings.databasePath, error)) return false;
    s.records.SetDefaultRecordLimit(settings.defaultRecordLimit);
    if (!s.RestoreStatistics(error)) return false;
    for (const auto& [table, limit] : settings.recordLimits) s.records.SetRecordLimit(table, limit);
    if (!PublishCommonData(settings.dataFolder, settings.homePage, s.records, error)) return false;
    s.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s.listenFd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    const int one = 1;
    ::setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(settings.port);
    socklen_t length = sizeof address;
    if (::bind(s.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s.listenFd, 64) != 0 ||
        ::getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = "127.0.0.1:" + std::to_string(settings.port) + ": " + std::strerror(errno);
        ::close(s.listenFd);
        s.listenFd = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        ::close(s.listenFd);
        s.listenFd = -1;
        return false;
    }
    s.wakeRead = pipeFds[0];
    s.wakeWrite = pipeFds[1];
    m_thread = std::thread([this] { Run(); });
    return true;
}

bool OnlineService::GetPresence(int32_t profileId, Presence& out) const
{
    if (!m_state) return false;
    std::lock_guard<std::mutex> lock(m_state->presenceLock);
    const auto it = m_state->presence.find(profileId);
    if (it == m_state->presence.end()) return false;
    out = it->second;
    return true;
}

size_t OnlineService::CompetitionSessionCount() const
{
    if (!m_state) return 0;
    std::lock_guard<std::mutex> lock(m_state->competitionLock);
    return m_state->competitions.size();
}

size_t OnlineService::CompetitionReportCount(const std::string& sessionId) const
{
    if (!m_state) return 0;
    std::lock_guard<std::mutex> lock(m_state->competitionLock);
    const CompetitionSession* s = m_state->FindCompetition(sessionId);
    return s ? s->reports : 0;
}

bool OnlineService::GetStatistic(const std::string& table, uint32_t owner, const std::string& field,
                                 int64_t& value) const
{
    if (!m_state) return false;
    std::lock_guard<std::mutex> lock(m_state->competitionLock);
    return m_state->statistics.GetValue(table, owner, field, value);
}

std::string OnlineService::GetStatisticsNick(const std::string& table, uint32_t owner) const
{
    if (!m_state) return std::string();
    std::lock_guard<std::mutex> lock(m_state->competitionLock);
    const StatisticsTables::Record* record = m_state->statistics.FindRecord(table, owner);
    return record ? record->nick : std::string();
}

bool OnlineService::FindCompetitionConnection(const std::string& connectionId, int32_t& profileId,
                                              std::string& sessionId) const
{
    if (!m_state) return false;
    std::lock_guard<std::mutex> lock(m_state->competitionLock);
    for (const CompetitionSession& s : m_state->competitions)
        for (const auto& [connection, account] : s.connections)
            if (connection == connectionId) {
                profileId = account;
                sessionId = s.id;
                return true;
            }
    return false;
}

void OnlineService::Stop()
{
    if (!m_state) return;
    State& s = *m_state;
    if (m_thread.joinable()) {
        const char byte = 1;
        while (::write(s.wakeWrite, &byte, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    for (ClientLink& c : s.connections) ::close(c.fd);
    s.connections.clear();
    m_connectionCount = 0;
    for (int* fd : {&s.listenFd, &s.wakeRead, &s.wakeWrite})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    s.accounts.Close();
    s.records.Close();
}

void OnlineService::Run()
{
    State& s = *m_state;
    std::vector<pollfd> fds;
    std::vector<uint8_t> buffer(kReadChunk);
    for (;;) {
        fds.clear();
        fds.push_back({s.wakeRead, POLLIN, 0});
        fds.push_back({s.listenFd, POLLIN, 0});
        for (ClientLink& c : s.connections)
            fds.push_back({c.fd, short(POLLIN | (c.output.empty() ? 0 : POLLOUT)), 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) {
            for (;;) {
                const int fd = ::accept4(s.listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) break;
                const int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                s.connections.emplace_back();
                s.connections.back().fd = fd;
            }
        }
        size_t index = 2;
        for (ClientLink& c : s.connections) {
            if (index >= fds.size() || fds[index].fd != c.fd) break; // accepted just now
            const short events = fds[index++].revents;
            if (events & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(c.fd, buffer.data(), buffer.size(), 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                    c.closing = true;
                    continue;
                }
                if (n > 0) c.input.Feed(buffer.data(), size_t(n));
                Frame frame;
                while (!c.closing && c.input.Next(frame))
                    if (!s.Handle(c, frame)) {
                        std::fprintf(stderr, "olservice: frame of kind %u at request %u damaged; connection closed\n",
                                     unsigned(frame.kind), frame.requestId);
                        c.closing = true;
                    }
                if (c.input.Damaged()) {
                    std::fprintf(stderr, "olservice: %s; connection closed\n", c.input.Error().c_str());
                    c.closing = true;
                }
            }
        }
        for (ClientLink& c : s.connections) {
            while (!c.closing && !c.output.empty()) {
                const ssize_t n = ::send(c.fd, c.output.data(), c.output.size(), MSG_NOSIGNAL);
                if (n < 0) {
                    if (errno != EAGAIN && errno != EINTR) c.closing = true;
                    break;
                }
                c.output.erase(c.output.begin(), c.output.begin() + n);
            }
        }
        // A closed connection takes its listing with it.
        for (auto it = s.connections.begin(); it != s.connections.end();) {
            if (it->closing) {
                ::close(it->fd);
                it = s.connections.erase(it);
            } else {
                ++it;
            }
        }
        m_connectionCount = int(s.connections.size());
    }
}

namespace {

sigset_t EndSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

void OnlineService::BlockEndSignals()
{
    const sigset_t set = EndSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void OnlineService::WaitForEndSignal()
{
    const sigset_t set = EndSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    int signal = 0;
    sigwait(&set, &signal);
}

} // namespace OnlineService
