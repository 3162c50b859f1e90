// Accounts of the local online service.
#include "platform/onlineservice/AccountStore.h"

#include <crypt.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/SecureWipe.h"

namespace OnlineService {

namespace {

// A prepared statement released on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_ok = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(m_stmt); }
    bool Ok() const { return m_ok; }
    sqlite3_stmt* Get() { return m_stmt; }
    bool BindText(int index, const std::string& text)
    {
        return sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_ok = false;
};

// yescrypt, the system's default strong hash.
bool HashPassword(const std::string& password, std::string& hash)
{
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt)) return false;
    crypt_data data;
    std::memset(&data, 0, sizeof data);
    const char* out = crypt_rn(password.c_str(), salt, &data, sizeof data);
    const bool ok = out && out[0] != '*';
    if (ok) hash = out;
    ZUN::SecureWipe(&data, sizeof data);
    return ok;
}

bool PasswordMatches(const std::string& password, const std::string& hash)
{
    crypt_data data;
    std::memset(&data, 0, sizeof data);
    const char* out = crypt_rn(password.c_str(), hash.c_str(), &data, sizeof data);
    const bool ok = out && out[0] != '*' && hash == out;
    ZUN::SecureWipe(&data, sizeof data);
    return ok;
}

} // namespace

bool FillRandom(void* out, size_t size)
{
    auto* p = static_cast<uint8_t*>(out);
    while (size > 0) {
        const ssize_t n = getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

AccountStore::~AccountStore()
{
    Close();
}

void AccountStore::Close()
{
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

bool AccountStore::Open(const std::string& path, std::string& error)
{
    Close();
    // Make the file first with the owner's permissions only, so it is never readable by
    // others, not even for the moment before SQLite writes into it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = path + ": " + (m_db ? sqlite3_errmsg(m_db) : "cannot open the database");
        Close();
        return false;
    }
    Statement create(m_db,
                     "CREATE TABLE IF NOT EXISTS accounts (profile_id INTEGER PRIMARY KEY, nick TEXT NOT NULL UNIQUE, "
                     "email TEXT NOT NULL, password_hash TEXT NOT NULL)");
    if (!create.Ok() || sqlite3_step(create.Get()) != SQLITE_DONE) {
        error = path + ": " + sqlite3_errmsg(m_db);
        Close();
        return false;
    }
    return true;
}

bool AccountStore::AddAccount(const std::string& nick, const std::string& email, const std::string& password,
                              int32_t& profileId, std::string& error)
{
    if (!m_db) {
        error = "no database open";
        return false;
    }
    if (nick.empty() || email.empty() || password.empty() || nick.size() > 30 || email.size() > 50 ||
        password.size() > 30) {
        error = "nick and password take 1 to 30 characters, the e-mail 1 to 50";
        return false;
    }
    std::string hash;
    if (!HashPassword(password, hash)) {
        error = "cannot hash the password";
        return false;
    }
    // Profile ids are 1 to 2^31 - 1; a drawn id already taken is drawn again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        uint32_t id = 0;
        if (!FillRandom(&id, sizeof id)) {
            error = "no random numbers from the system";
            return false;
        }
        id &= 0x7FFFFFFFu;
        if (id == 0) continue;
        Statement insert(m_db, "INSERT INTO accounts (profile_id, nick, email, password_hash) VALUES (?1, ?2, ?3, ?4)");
        if (!insert.Ok()) break;
        sqlite3_bind_int64(insert.Get(), 1, id);
        insert.BindText(2, nick);
        insert.BindText(3, email);
        insert.BindText(4, hash);
        const int rc = sqlite3_step(insert.Get());
        if (rc == SQLITE_DONE) {
            profileId = int32_t(id);
            return true;
        }
        if (rc != SQLITE_CONSTRAINT) break;
        Statement taken(m_db, "SELECT 1 FROM accounts WHERE nick = ?1");
        taken.BindText(1, nick);
        if (taken.Ok() && sqlite3_step(taken.Get()) == SQLITE_ROW) {
            error = "the nick \"" + nick + "\" is taken";
            return false;
        }
    }
    error = std::string("cannot store the account: ") + sqlite3_errmsg(m_db);
    return false;
}

int32_t AccountStore::CheckLogin(const std::string& nick, const std::string& email, const std::string& password,
                                 int32_t& profileId)
{
    if (!m_db) return kLoginServiceFault;
    Statement select(m_db, "SELECT profile_id, email, password_hash FROM accounts WHERE nick = ?1");
    if (!select.Ok() || !select.BindText(1, nick)) return kLoginServiceFault;
    const int rc = sqlite3_step(select.Get());
    if (rc == SQLITE_DONE) return kLoginBadNick;
    if (rc != SQLITE_ROW) return kLoginServiceFault;
    const auto* storedEmail = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 1));
    const auto* storedHash = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 2));
    if (!storedEmail || email != storedEmail) return kLoginBadEmail;
    if (!storedHash || !PasswordMatches(password, storedHash)) return kLoginBadPassword;
    profileId = int32_t(sqlite3_column_int64(select.Get(), 0));
    return kLoginOk;
}

} // namespace OnlineService
