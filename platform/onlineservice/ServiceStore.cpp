// The online service's one database of everything it keeps.
#include "platform/onlineservice/ServiceStore.h"

#include <algorithm>

#include "platform/onlineservice/ServerFilter.h"

namespace OnlineService {

namespace {

RecordValue Int(int64_t value)
{
    RecordValue v;
    v.type = kRecordValueInt64;
    v.integer = value;
    return v;
}

RecordValue Text(const std::string& text)
{
    RecordValue v;
    v.type = kRecordValueText;
    v.text = text;
    return v;
}

void BindAll(SqlStatement* statement, const std::vector<RecordValue>& values)
{
    int index = 1;
    for (const RecordValue& v : values) {
        if (v.type == kRecordValueText) statement->BindText(index++, v.text);
        else statement->BindInt(index++, v.integer);
    }
}

} // namespace

ServiceStore::~ServiceStore()
{
    Close();
}

void ServiceStore::Close()
{
    m_accounts.Close();
    m_records.Close();
    m_db.reset();
}

int32_t ServiceStore::Fault()
{
    m_lastError = std::string("database: ") + (m_db ? m_db->Error() : "not open");
    return kRecordDatabaseUnavailable;
}

int32_t ServiceStore::Refuse(int32_t result, std::string reason)
{
    m_lastError = std::move(reason);
    return result;
}

bool ServiceStore::Open(const std::string& location, std::string& error)
{
    Close();
    m_db = SqlDatabase::Open(location, error);
    if (!m_db) return false;
    uint64_t instance = 0;
    if (!FillRandom(&instance, sizeof instance)) {
        error = "no random numbers from the system";
        Close();
        return false;
    }
    m_instance = int64_t(instance >> 1) | 1; // positive, never 0
    if (!m_accounts.Attach(m_db.get(), error) || !m_records.Attach(m_db.get(), error) || !MakeTables(error)) {
        error = location + ": " + error;
        Close();
        return false;
    }
    return true;
}

bool ServiceStore::MakeTables(std::string& error)
{
    const std::string integer = m_db->TypeName(SqlType::Integer);
    const char* statements[] = {
        "CREATE TABLE IF NOT EXISTS service_instances (instance $I PRIMARY KEY, seen $I NOT NULL)",
        "CREATE TABLE IF NOT EXISTS service_counters (name TEXT PRIMARY KEY, value $I NOT NULL)",
        "INSERT INTO service_counters (name, value) VALUES ('logins', 0) ON CONFLICT (name) DO NOTHING",
        // count_share: the share of the live sessions' count the session is in (-1: none).
        "CREATE TABLE IF NOT EXISTS competitions (id TEXT PRIMARY KEY, creator $I NOT NULL, created $I NOT NULL, "
        "count_share $I NOT NULL DEFAULT -1)",
        "CREATE INDEX IF NOT EXISTS competitions_creator ON competitions (creator, created)",
        "CREATE INDEX IF NOT EXISTS competitions_created ON competitions (created)",
        "CREATE TABLE IF NOT EXISTS competition_connections (connection TEXT PRIMARY KEY, session TEXT NOT NULL, "
        "account $I NOT NULL)",
        "CREATE INDEX IF NOT EXISTS competition_connections_session ON competition_connections (session, account)",
        // A taken report (one per account and session), its word kept until its session
        // settles: the result, the racing time and the changes it asks (StatisticsLines).
        "CREATE TABLE IF NOT EXISTS competition_results (session TEXT NOT NULL, account $I NOT NULL, "
        "result $I NOT NULL, race_time $I NOT NULL, nick TEXT NOT NULL, changes TEXT NOT NULL, "
        "PRIMARY KEY (session, account))",
        // When a session last counted for each account.
        "CREATE TABLE IF NOT EXISTS competition_counted (account $I PRIMARY KEY, counted $I NOT NULL)",
        "CREATE TABLE IF NOT EXISTS listings (owner $I PRIMARY KEY, instance $I NOT NULL, connection $I NOT NULL, "
        "port $I NOT NULL, made $I NOT NULL)",
        "CREATE INDEX IF NOT EXISTS listings_connection ON listings (instance, connection)",
        // Where each account's listed game is reached (a row stays for an account that listed
        // once; only a listing's own is read).
        "CREATE TABLE IF NOT EXISTS listing_addresses (owner $I PRIMARY KEY, public_ip $I NOT NULL, private_ip $I NOT NULL)",
        "CREATE TABLE IF NOT EXISTS listing_keys (owner $I NOT NULL, position $I NOT NULL, id $I NOT NULL, "
        "name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (owner, position))",
        "INSERT INTO service_counters (name, value) VALUES ('listings', 0) ON CONFLICT (name) DO NOTHING",
        "CREATE TABLE IF NOT EXISTS presence (profile $I PRIMARY KEY, status $I NOT NULL, text TEXT NOT NULL, "
        "location TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS logins (profile $I PRIMARY KEY, instance $I NOT NULL, connection $I NOT NULL, "
        "generation $I NOT NULL)",
        "CREATE INDEX IF NOT EXISTS logins_generation ON logins (generation)",
    };
    SqlTransaction transaction(m_db.get());
    bool ok = transaction.Open();
    for (const char* s : statements) {
        if (!ok) break;
        std::string sql = s;
        for (size_t at; (at = sql.find("$I")) != std::string::npos;) sql.replace(at, 2, integer);
        ok = m_db->Execute(sql);
    }
    if (!ok || !transaction.Commit()) {
        error = m_db->Error();
        return false;
    }
    // A database made before the sessions' count had shares gets the column (its sessions
    // in none, counted by the whole count until they close); another process starting
    // beside this one may add it first.
    if (!m_db->Prepare("SELECT count_share FROM competitions WHERE id = ''")) {
        SqlTransaction adding(m_db.get());
        if (!adding.Open() || !m_db->Execute("ALTER TABLE competitions ADD COLUMN count_share " + integer + " NOT NULL DEFAULT -1") ||
            !adding.Commit()) {
            if (!m_db->Prepare("SELECT count_share FROM competitions WHERE id = ''")) {
                error = m_db->Error();
                return false;
            }
        }
    }
    SqlTransaction indexing(m_db.get());
    if (!indexing.Open() ||
        !m_db->Execute("CREATE INDEX IF NOT EXISTS competitions_count_share ON competitions (count_share, created)") ||
        !indexing.Commit()) {
        error = m_db->Error();
        return false;
    }
    return true;
}

bool ServiceStore::Run(const std::string& sql, const std::vector<RecordValue>& values, int64_t* changes)
{
    SqlUse statement(m_db ? m_db->Prepare(sql) : nullptr);
    if (!statement) return false;
    BindAll(statement.operator->(), values);
    SqlStep step;
    while ((step = statement->Step()) == SqlStep::Row) {
    }
    if (changes) *changes = statement->Changes();
    return step == SqlStep::Done;
}

bool ServiceStore::RunAll(const std::vector<std::pair<std::string, std::vector<RecordValue>>>& statements,
                          int64_t* changes)
{
    if (!m_db) return false;
    // An empty text is the database's statement that takes a key (PrepareLock). Prepared
    // twice: a prepare may let go of the database's kept statements (it keeps a bounded
    // number), so the pointers are taken once every one is kept.
    const auto prepare = [this](const std::string& sql) { return sql.empty() ? m_db->PrepareLock() : m_db->Prepare(sql); };
    for (const auto& [sql, values] : statements)
        if (!prepare(sql)) return false;
    std::vector<SqlStatement*> batch;
    std::vector<std::unique_ptr<SqlUse>> uses;
    for (const auto& [sql, values] : statements) {
        batch.push_back(prepare(sql));
        if (!batch.back()) return false;
        uses.push_back(std::make_unique<SqlUse>(batch.back()));
        BindAll(batch.back(), values);
    }
    if (!m_db->RunEach(batch)) return false;
    SqlStep step;
    while ((step = batch.back()->Step()) == SqlStep::Row) {
    }
    if (changes) *changes = batch.back()->Changes();
    return step == SqlStep::Done;
}

int32_t ServiceStore::Heartbeat(int64_t now)
{
    if (!m_db) return Fault();
    // This process's own row, and the rows of processes gone: nothing another holds.
    SqlTransaction transaction(m_db.get(), SqlTransaction::kKeyed);
    const int64_t gone = now - kInstanceTimeoutSeconds;
    if (!transaction.Open() ||
        !RunAll({{"INSERT INTO service_instances (instance, seen) VALUES (?, ?) ON CONFLICT (instance) DO UPDATE SET seen = "
                  "excluded.seen",
                  {Int(m_instance), Int(now)}},
                 {"DELETE FROM listing_keys WHERE owner IN (SELECT owner FROM listings WHERE instance IN (SELECT instance "
                  "FROM service_instances WHERE seen < ?))",
                  {Int(gone)}},
                 {"DELETE FROM listings WHERE instance IN (SELECT instance FROM service_instances WHERE seen < ?)",
                  {Int(gone)}},
                 {"DELETE FROM logins WHERE instance IN (SELECT instance FROM service_instances WHERE seen < ?)",
                  {Int(gone)}},
                 {"DELETE FROM service_instances WHERE seen < ?", {Int(gone)}}}) ||
        !transaction.Commit())
        return Fault();
    return kRecordOk;
}

int32_t ServiceStore::ForgetInstance()
{
    if (!m_db) return Fault();
    SqlTransaction transaction(m_db.get());
    if (!transaction.Open() ||
        !Run("DELETE FROM listing_keys WHERE owner IN (SELECT owner FROM listings WHERE instance = ?)", {Int(m_instance)}) ||
        !Run("DELETE FROM listings WHERE instance = ?", {Int(m_instance)}) ||
        !Run("DELETE FROM logins WHERE instance = ?", {Int(m_instance)}) ||
        !Run("DELETE FROM service_instances WHERE instance = ?", {Int(m_instance)}) || !transaction.Commit())
        return Fault();
    return kRecordOk;
}

bool ServiceStore::CloseExpired(int64_t now, const CompetitionRules& rules)
{
    const int64_t oldest = now - rules.maxAgeSeconds;
    return RunAll(
        {{"DELETE FROM competition_connections WHERE session IN (SELECT id FROM competitions WHERE created < ?)",
          {Int(oldest)}},
         {"DELETE FROM competition_results WHERE session IN (SELECT id FROM competitions WHERE created < ?)", {Int(oldest)}},
         {"DELETE FROM competitions WHERE created < ?", {Int(oldest)}}});
}

namespace {

// The live sessions' count is kept in shares, each with a key of its own, so that creates in
// different shares go on beside each other: at most this many shares, each holding its part
// of the table's most (the first ones one more where it does not divide).
constexpr uint32_t kCountShares = 64;

uint32_t CountShares(const ServiceStore::CompetitionRules& rules)
{
    return uint32_t(std::clamp<size_t>(rules.maxSessions, 1, kCountShares));
}

int64_t ShareMost(const ServiceStore::CompetitionRules& rules, uint32_t share)
{
    const uint32_t shares = CountShares(rules);
    return int64_t(rules.maxSessions / shares + (share < rules.maxSessions % shares ? 1 : 0));
}

} // namespace

uint32_t ServiceStore::CountShare(const std::string& id, const CompetitionRules& rules)
{
    return SqlLockKey(id) % CountShares(rules);
}

int32_t ServiceStore::CreateCompetition(const std::string& id, int32_t creator, int64_t now, const CompetitionRules& rules)
{
    if (!m_db) return Fault();
    // A create counts the session's own share under its key; one that finds the share full
    // (or sessions kept outside the shares) is made again counting them all.
    bool wholeCount = false;
    const int32_t result = TryCreateCompetition(id, creator, now, rules, false, wholeCount);
    return wholeCount ? TryCreateCompetition(id, creator, now, rules, true, wholeCount) : result;
}

int32_t ServiceStore::TryCreateCompetition(const std::string& id, int32_t creator, int64_t now,
                                           const CompetitionRules& rules, bool countAll, bool& countAllNeeded)
{
    countAllNeeded = false;
    // The creator's sessions are his key's. Sessions past their age go now and then (they
    // count for nothing meanwhile), outside the count's keys.
    SqlTransaction transaction(m_db.get(), SqlTransaction::kKeyed);
    if (!transaction.Open() || !transaction.Lock(SqlLock::Account, uint32_t(creator))) return Fault();
    if (!m_expiryRun || now - m_expiredAt >= kExpirySpacingSeconds || now < m_expiredAt) {
        if (!CloseExpired(now, rules)) return Fault();
        m_expiryRun = true;
        m_expiredAt = now;
    }
    // The creator's own oldest sessions give way, so that a host's next race always has one;
    // nobody else's session is touched.
    const int64_t kept = rules.perAccount > 0 ? int64_t(rules.perAccount) - 1 : 0;
    const char* const ownOldest =
        "SELECT id FROM competitions WHERE creator = ?1 ORDER BY created DESC, id LIMIT 1000000000 OFFSET ?2";
    const std::vector<std::pair<std::string, std::vector<RecordValue>>> giveWay = {
        {std::string("DELETE FROM competition_connections WHERE session IN (") + ownOldest + ")", {Int(creator), Int(kept)}},
        {std::string("DELETE FROM competition_results WHERE session IN (") + ownOldest + ")", {Int(creator), Int(kept)}},
        {std::string("DELETE FROM competitions WHERE id IN (") + ownOldest + ")", {Int(creator), Int(kept)}}};
    // Every live session is in one share, none holding more than its part of the most: a
    // create that finds room in its share under the share's key keeps the whole count within
    // the most while the creates of other shares go on beside it. Creates in other processes
    // count the share after this one has committed.
    const int64_t oldest = now - rules.maxAgeSeconds;
    uint32_t share = CountShare(id, rules);
    int64_t changes = 0;
    if (!countAll) {
        // The own oldest sessions' going, the share's key and the count with the insert go in
        // one round trip (the count and the insert one statement), so that the key is held for
        // little more than the commit. Sessions outside the shares (kept before the count had
        // them) are counted only by the whole count.
        std::vector<std::pair<std::string, std::vector<RecordValue>>> batch = giveWay;
        batch.push_back({"", {Int(int32_t(SqlLock::SessionCount)), Int(int32_t(share))}});
        batch.push_back({"INSERT INTO competitions (id, creator, created, count_share) SELECT CAST(?1 AS TEXT), CAST(?2 AS "
                         "BIGINT), CAST(?3 AS BIGINT), CAST(?4 AS BIGINT) WHERE (SELECT COUNT(*) FROM competitions WHERE "
                         "count_share = ?4 AND created >= ?5) < ?6 AND NOT EXISTS (SELECT 1 FROM competitions WHERE "
                         "count_share < 0 AND created >= ?5) ON CONFLICT (id) DO NOTHING",
                         {Text(id), Int(creator), Int(now), Int(share), Int(oldest), Int(ShareMost(rules, share))}});
        if (!RunAll(batch, &changes)) return Fault();
    } else {
        if (!RunAll(giveWay)) return Fault();
        // Every share's key, in their order, then a share with room (the session's own first).
        std::vector<uint32_t> keys(CountShares(rules));
        for (uint32_t k = 0; k < keys.size(); ++k) keys[k] = k;
        if (!transaction.LockEach(SqlLock::SessionCount, keys)) return Fault();
        std::vector<int64_t> held(keys.size(), 0);
        int64_t live = 0;
        {
            SqlUse select(m_db->Prepare("SELECT count_share, COUNT(*) FROM competitions WHERE created >= ? GROUP BY count_share"));
            if (!select) return Fault();
            select->BindInt(1, oldest);
            SqlStep step;
            while ((step = select->Step()) == SqlStep::Row) {
                const int64_t at = select->Int(0);
                live += select->Int(1);
                if (at >= 0 && at < int64_t(held.size())) held[size_t(at)] = select->Int(1);
            }
            if (step != SqlStep::Done) return Fault();
        }
        bool room = false;
        for (uint32_t i = 0; i < keys.size() && !room; ++i) {
            const uint32_t k = (share + i) % uint32_t(keys.size());
            if (held[k] < ShareMost(rules, k)) {
                share = k;
                room = true;
            }
        }
        if (room && live < int64_t(rules.maxSessions) &&
            !Run("INSERT INTO competitions (id, creator, created, count_share) VALUES (?, ?, ?, ?) ON CONFLICT (id) DO NOTHING",
                 {Text(id), Int(creator), Int(now), Int(share)}, &changes))
            return Fault();
    }
    if (changes != 1) {
        SqlUse select(m_db->Prepare("SELECT COUNT(*) FROM competitions WHERE id = ?"));
        if (!select) return Fault();
        select->BindText(1, id);
        if (select->Step() != SqlStep::Row) return Fault();
        // 62^40 ids: a repeat is practically impossible, but it must never merge two races.
        if (select->Int(0) > 0) return Refuse(kRecordBadRequest, "that session id is taken");
        if (!countAll) {
            countAllNeeded = true;
            return kRecordOk;
        }
        return Refuse(kRecordLimitReached, "the competition sessions are full (" + std::to_string(rules.maxSessions) + ")");
    }
    return transaction.Commit() ? kRecordOk : Fault();
}

int32_t ServiceStore::CompetitionExists(const std::string& id, int64_t now, const CompetitionRules& rules, bool& exists)
{
    exists = false;
    SqlUse select(m_db ? m_db->Prepare("SELECT created FROM competitions WHERE id = ?") : nullptr);
    if (!select) return Fault();
    select->BindText(1, id);
    const SqlStep step = select->Step();
    if (step == SqlStep::Row) exists = select->Int(0) >= now - rules.maxAgeSeconds;
    else if (step != SqlStep::Done) return Fault();
    return kRecordOk;
}

int32_t ServiceStore::AddCompetitionConnection(const std::string& session, const std::string& connection,
                                               int32_t account, int64_t now, const CompetitionRules& rules)
{
    if (!m_db) return Fault();
    // A session's intentions are counted under its key.
    SqlTransaction transaction(m_db.get(), SqlTransaction::kKeyed);
    if (!transaction.Open() || !transaction.Lock(SqlLock::Competition, SqlLockKey(session))) return Fault();
    // What the checks read, in one round trip: whether the session is live, the account's
    // intentions there, the players the creator's listing takes and the intentions taken.
    int64_t most = int64_t(rules.maxConnections);
    {
        SqlUse read(m_db->Prepare(
            "SELECT (SELECT COUNT(*) FROM competitions WHERE id = ?1 AND created >= ?2), (SELECT COUNT(*) FROM "
            "competition_connections WHERE session = ?1 AND account = ?3), (SELECT value FROM listing_keys WHERE name = "
            "'maxplayers' AND owner = (SELECT creator FROM competitions WHERE id = ?1) ORDER BY position LIMIT 1), "
            "(SELECT COUNT(*) FROM competition_connections WHERE session = ?1)"));
        if (!read) return Fault();
        read->BindText(1, session);
        read->BindInt(2, now - rules.maxAgeSeconds);
        read->BindInt(3, account);
        if (read->Step() != SqlStep::Row) return Fault();
        if (read->Int(0) == 0) return Refuse(kRecordNotFound, "no live competition session");
        // One intention per account: nobody holding the session id takes others' places.
        if (read->Int(1) > 0) return Refuse(kRecordLimitReached, "the account holds an intention in the session");
        // No more intentions than the players the creator's listing takes, when it lists one.
        int64_t listed = 0;
        if (ReadDecimal(read->Text(2), listed) && listed >= 1 && listed < most) most = listed;
        if (read->Int(3) >= most) return Refuse(kRecordLimitReached, "the session took its most intentions");
    }
    int64_t changes = 0;
    if (!Run("INSERT INTO competition_connections (connection, session, account) VALUES (?, ?, ?) ON CONFLICT "
             "(connection) DO NOTHING",
             {Text(connection), Text(session), Int(account)}, &changes))
        return Fault();
    if (changes != 1) return Refuse(kRecordBadRequest, "that connection id is taken");
    return transaction.Commit() ? kRecordOk : Fault();
}

int32_t ServiceStore::FindCompetitionConnection(const std::string& connection, int32_t& account, std::string& session)
{
    SqlUse select(m_db ? m_db->Prepare("SELECT account, session FROM competition_connections WHERE connection = ?")
                       : nullptr);
    if (!select) return Fault();
    select->BindText(1, connection);
    const SqlStep step = select->Step();
    if (step == SqlStep::Done) return Refuse(kRecordNotFound, "no such connection id");
    if (step != SqlStep::Row) return Fault();
    account = int32_t(select->Int(0));
    session = select->Text(1);
    return kRecordOk;
}

int32_t ServiceStore::CountCompetitions(int64_t now, const CompetitionRules& rules, size_t& count)
{
    SqlUse select(m_db ? m_db->Prepare("SELECT COUNT(*) FROM competitions WHERE created >= ?") : nullptr);
    if (!select) return Fault();
    select->BindInt(1, now - rules.maxAgeSeconds);
    if (select->Step() != SqlStep::Row) return Fault();
    count = size_t(select->Int(0));
    return kRecordOk;
}

int32_t ServiceStore::CountCompetitionReports(const std::string& session, size_t& count)
{
    SqlUse select(m_db ? m_db->Prepare("SELECT COUNT(*) FROM competition_results WHERE session = ?") : nullptr);
    if (!select) return Fault();
    select->BindText(1, session);
    if (select->Step() != SqlStep::Row) return Fault();
    count = size_t(select->Int(0));
    return kRecordOk;
}

namespace {

// The changes of a report as kept until its session settles: a line each, "p" (the player
// table) or "g" (the game table), the field, the value and 1 when the larger is kept. The
// fields are the service's own names ("STAT_..."): no spaces.
std::string StatisticsLines(const StatisticsTables::Changes& changes)
{
    std::string lines;
    for (const auto& [table, list] : {std::make_pair('p', &changes.player), std::make_pair('g', &changes.game)})
        for (const StatisticChange& c : *list)
            lines += std::string(1, table) + " " + c.field + " " + std::to_string(c.value) + " " +
                     (c.keepLarger ? "1" : "0") + "\n";
    return lines;
}

bool ReadStatisticsLines(const std::string& lines, StatisticsTables::Changes& out)
{
    size_t at = 0;
    while (at < lines.size()) {
        const size_t end = lines.find('\n', at);
        if (end == std::string::npos) return false;
        const std::string line = lines.substr(at, end - at);
        at = end + 1;
        const size_t first = line.find(' ');
        const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        const size_t third = second == std::string::npos ? second : line.find(' ', second + 1);
        if (third == std::string::npos || first != 1) return false;
        StatisticChange c;
        c.field = line.substr(2, second - 2);
        if (!ReadDecimal(line.substr(second + 1, third - second - 1), c.value)) return false;
        c.keepLarger = line.substr(third + 1) == "1";
        (line[0] == 'p' ? out.player : out.game).push_back(std::move(c));
    }
    return true;
}

} // namespace

int32_t ServiceStore::SubmitCompetitionReport(const std::string& session, int32_t account, const std::string& connection,
                                              const std::string& nick, int64_t now, const CompetitionRules& rules,
                                              const StatisticsTables::Description& tables,
                                              const StatisticsTables::Changes& changes, std::string* outcome)
{
    if (!m_db) return Fault();
    // A session's reports are taken under its key; the settling takes its accounts' keys
    // after it, always in that order (sessions, then accounts by number).
    SqlTransaction transaction(m_db.get(), SqlTransaction::kKeyed);
    if (!transaction.Open() || !transaction.Lock(SqlLock::Competition, SqlLockKey(session))) return Fault();
    // What the checks read, in one round trip: whether the session is live, whose the
    // entry's connection id is there, the accounts that declared their intentions, the
    // reports taken and whether the account's is one of them.
    int64_t racers = 0;
    int64_t reported = 0;
    {
        SqlUse read(m_db->Prepare(
            "SELECT (SELECT COUNT(*) FROM competitions WHERE id = ?1 AND created >= ?2), (SELECT account FROM "
            "competition_connections WHERE connection = ?3 AND session = ?1), (SELECT COUNT(DISTINCT account) FROM "
            "competition_connections WHERE session = ?1), (SELECT COUNT(*) FROM competition_results WHERE session = ?1), "
            "(SELECT COUNT(*) FROM competition_results WHERE session = ?1 AND account = ?4)"));
        if (!read) return Fault();
        read->BindText(1, session);
        read->BindInt(2, now - rules.maxAgeSeconds);
        read->BindText(3, connection);
        read->BindInt(4, account);
        if (read->Step() != SqlStep::Row) return Fault();
        if (read->Int(0) == 0) return Refuse(kRecordNoPermission, "no live competition session");
        if (read->Int(1) != account)
            return Refuse(kRecordNoPermission, "the entry's connection id is not the reporter's in this session");
        racers = read->Int(2);
        if (racers < 2) return Refuse(kRecordNoPermission, "a race needs the intentions of two accounts");
        if (read->Int(4) > 0) return Refuse(kRecordNoPermission, "the account reported this race already");
        reported = read->Int(3);
    }
    // The session's key is held: nobody takes a report of it between the count and this.
    int64_t taken = 0;
    if (!Run("INSERT INTO competition_results (session, account, result, race_time, nick, changes) VALUES (?, ?, ?, ?, "
             "?, ?) ON CONFLICT (session, account) DO NOTHING",
             {Text(session), Int(account), Int(changes.result), Int(changes.raceTime), Text(nick),
              Text(StatisticsLines(changes))},
             &taken))
        return Fault();
    if (taken != 1) return Refuse(kRecordNoPermission, "the account reported this race already");
    ++reported;
    std::string settled = "waiting for " + std::to_string(racers - reported) + " more report(s)";
    if (reported >= racers) {
        if (const int32_t result = SettleSession(session, now, rules, tables, settled); result != kRecordOk)
            return result;
    }
    if (!transaction.Commit()) return Fault();
    if (outcome) *outcome = settled;
    return kRecordOk;
}

int32_t ServiceStore::SettleSession(const std::string& session, int64_t now, const CompetitionRules& rules,
                                    const StatisticsTables::Description& tables, std::string& outcome)
{
    struct Word {
        int32_t account = 0;
        int32_t result = 0;
        int64_t raceTime = -1;
        std::string nick;
        StatisticsTables::Changes changes;
    };
    std::vector<Word> words;
    {
        SqlUse select(m_db->Prepare(
            "SELECT account, result, race_time, nick, changes FROM competition_results WHERE session = ? ORDER BY account"));
        if (!select) return Fault();
        select->BindText(1, session);
        SqlStep step;
        while ((step = select->Step()) == SqlStep::Row) {
            Word w;
            w.account = int32_t(select->Int(0));
            w.result = int32_t(select->Int(1));
            w.raceTime = select->Int(2);
            w.nick = select->Text(3);
            if (!ReadStatisticsLines(select->Text(4), w.changes))
                return Refuse(kRecordDatabaseUnavailable, "a kept report of the session does not read back");
            words.push_back(std::move(w));
        }
        if (step != SqlStep::Done) return Fault();
    }
    // The reports agree: exactly one winner, and nobody placed behind him raced faster.
    const Word* winner = nullptr;
    for (const Word& w : words) {
        if (w.result != StatisticsTables::kResultFirst) continue;
        if (winner) {
            outcome = "left off the board: two reports claim the first place";
            return kRecordOk;
        }
        winner = &w;
    }
    if (!winner) {
        outcome = "left off the board: no report claims the first place";
        return kRecordOk;
    }
    for (const Word& w : words)
        if (w.result == StatisticsTables::kResultPlaced && winner->raceTime >= 0 && w.raceTime >= 0 &&
            w.raceTime < winner->raceTime) {
            outcome = "left off the board: profile " + std::to_string(w.account) + " placed behind the winner raced " +
                      std::to_string(w.raceTime) + " s, faster than his " + std::to_string(winner->raceTime) + " s";
            return kRecordOk;
        }
    // The accounts' counts and boards are theirs: their keys are held (by account number, as
    // the words are read) before any is looked at.
    std::vector<uint32_t> accounts;
    for (const Word& w : words) accounts.push_back(uint32_t(w.account));
    if (!m_db->LockEach(SqlLock::Account, accounts)) return Fault();
    // One counted session a spacing per account: a race takes minutes. Every account's last
    // count is read at once, the first by number that counted too lately named.
    {
        std::string sql = "SELECT account, counted FROM competition_counted WHERE account IN (";
        for (size_t i = 0; i < words.size(); ++i) sql += i ? ", ?" : "?";
        sql += ") ORDER BY account";
        SqlUse select(m_db->Prepare(sql));
        if (!select) return Fault();
        for (size_t i = 0; i < words.size(); ++i) select->BindInt(int(i) + 1, words[i].account);
        SqlStep step;
        while ((step = select->Step()) == SqlStep::Row)
            if (select->Int(1) > now - rules.countSpacingSeconds) {
                outcome = "left off the board: profile " + std::to_string(select->Int(0)) + " counted a session " +
                          std::to_string(now - select->Int(1)) + " s ago";
                return kRecordOk;
            }
        if (step != SqlStep::Done) return Fault();
    }
    for (const Word& w : words) {
        if (!tables.playerTable.empty()) {
            if (const int32_t result = m_records.ChangeOwnerStatistics(tables.playerTable, w.account, w.changes.player, &w.nick);
                result != kRecordOk)
                return Refuse(result, m_records.GetLastError());
        }
        if (!tables.gameTable.empty() && !w.changes.game.empty()) {
            if (const int32_t result = m_records.ChangeOwnerStatistics(tables.gameTable, w.account, w.changes.game, nullptr);
                result != kRecordOk)
                return Refuse(result, m_records.GetLastError());
        }
    }
    {
        std::string sql = "INSERT INTO competition_counted (account, counted) VALUES ";
        std::vector<RecordValue> values;
        for (const Word& w : words) {
            sql += values.empty() ? "(?, ?)" : ", (?, ?)";
            values.push_back(Int(w.account));
            values.push_back(Int(now));
        }
        if (!Run(sql + " ON CONFLICT (account) DO UPDATE SET counted = excluded.counted", values)) return Fault();
    }
    outcome = "counted for " + std::to_string(words.size()) + " account(s)";
    return kRecordOk;
}

int32_t ServiceStore::ReadStatistic(const std::string& table, int32_t owner, const std::string& field, int64_t& value)
{
    RecordValue v;
    const int32_t result = m_records.ReadOwnerValue(table, owner, field, v);
    if (result != kRecordOk) return Refuse(result, m_records.GetLastError());
    value = v.integer;
    return kRecordOk;
}

int32_t ServiceStore::ReadStatisticsNick(const std::string& table, int32_t owner, std::string& nick)
{
    RecordValue v;
    const int32_t result = m_records.ReadOwnerValue(table, owner, kStatisticsNickField, v);
    if (result != kRecordOk) return Refuse(result, m_records.GetLastError());
    nick = v.text;
    return kRecordOk;
}

int32_t ServiceStore::SetListing(int64_t connection, const Listing& listing)
{
    if (!m_db) return Fault();
    SqlTransaction transaction(m_db.get(), SqlTransaction::kKeyed);
    if (!transaction.Open() || !transaction.Lock(SqlLock::Account, uint32_t(listing.owner))) return Fault();
    // What this connection listed before, and the account's listing anywhere, give way.
    if (!Run("DELETE FROM listing_keys WHERE owner IN (SELECT owner FROM listings WHERE instance = ? AND connection = ?)",
             {Int(m_instance), Int(connection)}) ||
        !Run("DELETE FROM listings WHERE instance = ? AND connection = ?", {Int(m_instance), Int(connection)}) ||
        !Run("DELETE FROM listing_keys WHERE owner = ?", {Int(listing.owner)}))
        return Fault();
    int64_t made = 0;
    {
        SqlUse counter(m_db->Prepare("UPDATE service_counters SET value = value + 1 WHERE name = 'listings' RETURNING value"));
        if (!counter || counter->Step() != SqlStep::Row) return Fault();
        made = counter->Int(0);
    }
    if (!Run("INSERT INTO listings (owner, instance, connection, port, made) VALUES (?, ?, ?, ?, ?) ON CONFLICT (owner) "
             "DO UPDATE SET instance = excluded.instance, connection = excluded.connection, port = excluded.port, made = "
             "excluded.made",
             {Int(listing.owner), Int(m_instance), Int(connection), Int(listing.gamePort), Int(made)}) ||
        !Run("INSERT INTO listing_addresses (owner, public_ip, private_ip) VALUES (?, ?, ?) ON CONFLICT (owner) DO UPDATE "
             "SET public_ip = excluded.public_ip, private_ip = excluded.private_ip",
             {Int(listing.owner), Int(listing.publicIp), Int(listing.privateIp)}))
        return Fault();
    for (size_t i = 0; i < listing.keys.size(); ++i) {
        const ListingKey& k = listing.keys[i];
        if (!Run("INSERT INTO listing_keys (owner, position, id, name, value) VALUES (?, ?, ?, ?, ?)",
                 {Int(listing.owner), Int(int64_t(i)), Int(k.id), Text(k.name), Text(k.value)}))
            return Fault();
    }
    return transaction.Commit() ? kRecordOk : Fault();
}

int32_t ServiceStore::RemoveListing(int64_t connection)
{
    if (!m_db) return Fault();
    // Only this process's own connection's rows.
    SqlTransaction transaction(m_db.get(), SqlTransaction::kKeyed);
    if (!transaction.Open() ||
        !Run("DELETE FROM listing_keys WHERE owner IN (SELECT owner FROM listings WHERE instance = ? AND connection = ?)",
             {Int(m_instance), Int(connection)}) ||
        !Run("DELETE FROM listings WHERE instance = ? AND connection = ?", {Int(m_instance), Int(connection)}) ||
        !transaction.Commit())
        return Fault();
    return kRecordOk;
}

int32_t ServiceStore::ReadListings(int64_t now, std::vector<Listing>& out)
{
    out.clear();
    SqlUse select(m_db ? m_db->Prepare(
                             "SELECT l.owner, l.port, k.id, k.name, k.value, a.public_ip, a.private_ip FROM listings l "
                             "JOIN service_instances i ON i.instance = l.instance LEFT JOIN listing_keys k ON k.owner = "
                             "l.owner LEFT JOIN listing_addresses a ON a.owner = l.owner WHERE i.seen >= ? "
                             "ORDER BY l.made, k.position")
                       : nullptr);
    if (!select) return Fault();
    select->BindInt(1, now - kInstanceTimeoutSeconds);
    SqlStep step;
    while ((step = select->Step()) == SqlStep::Row) {
        const int32_t owner = int32_t(select->Int(0));
        if (out.empty() || out.back().owner != owner) {
            out.emplace_back();
            out.back().owner = owner;
            out.back().gamePort = uint16_t(select->Int(1));
            out.back().publicIp = uint32_t(select->Int(5));
            out.back().privateIp = uint32_t(select->Int(6));
        }
        const std::string name = select->Text(3);
        if (!name.empty()) out.back().keys.push_back({uint32_t(select->Int(2)), name, select->Text(4)});
    }
    return step == SqlStep::Done ? kRecordOk : Fault();
}

int32_t ServiceStore::SetPresence(int32_t profileId, const Presence& presence)
{
    if (!Run("INSERT INTO presence (profile, status, text, location) VALUES (?, ?, ?, ?) ON CONFLICT (profile) DO UPDATE "
             "SET status = excluded.status, text = excluded.text, location = excluded.location",
             {Int(profileId), Int(presence.status), Text(presence.text), Text(presence.location)}))
        return Fault();
    return kRecordOk;
}

int32_t ServiceStore::GetPresence(int32_t profileId, Presence& out)
{
    SqlUse select(m_db ? m_db->Prepare("SELECT status, text, location FROM presence WHERE profile = ?") : nullptr);
    if (!select) return Fault();
    select->BindInt(1, profileId);
    const SqlStep step = select->Step();
    if (step == SqlStep::Done) return Refuse(kRecordNotFound, "no presence");
    if (step != SqlStep::Row) return Fault();
    out.status = int32_t(select->Int(0));
    out.text = select->Text(1);
    out.location = select->Text(2);
    return kRecordOk;
}

int32_t ServiceStore::ClaimLogin(int32_t profileId, int64_t connection, int64_t& generation)
{
    if (!m_db) return Fault();
    SqlTransaction transaction(m_db.get(), SqlTransaction::kKeyed);
    if (!transaction.Open() || !transaction.Lock(SqlLock::Account, uint32_t(profileId))) return Fault();
    {
        SqlUse counter(m_db->Prepare("UPDATE service_counters SET value = value + 1 WHERE name = 'logins' RETURNING value"));
        if (!counter || counter->Step() != SqlStep::Row) return Fault();
        generation = counter->Int(0);
    }
    if (!Run("INSERT INTO logins (profile, instance, connection, generation) VALUES (?, ?, ?, ?) ON CONFLICT (profile) "
             "DO UPDATE SET instance = excluded.instance, connection = excluded.connection, generation = "
             "excluded.generation",
             {Int(profileId), Int(m_instance), Int(connection), Int(generation)}) ||
        !transaction.Commit())
        return Fault();
    return kRecordOk;
}

int32_t ServiceStore::ReleaseLogin(int32_t profileId, int64_t connection)
{
    if (!Run("DELETE FROM logins WHERE profile = ? AND instance = ? AND connection = ?",
             {Int(profileId), Int(m_instance), Int(connection)}))
        return Fault();
    return kRecordOk;
}

int32_t ServiceStore::ReadLoginsSince(int64_t generation, std::vector<LoginClaim>& out)
{
    out.clear();
    SqlUse select(m_db ? m_db->Prepare("SELECT profile, instance, connection, generation FROM logins WHERE generation > ? "
                                       "ORDER BY generation")
                       : nullptr);
    if (!select) return Fault();
    select->BindInt(1, generation);
    SqlStep step;
    while ((step = select->Step()) == SqlStep::Row)
        out.push_back({int32_t(select->Int(0)), select->Int(1), select->Int(2), select->Int(3)});
    return step == SqlStep::Done ? kRecordOk : Fault();
}

} // namespace OnlineService
