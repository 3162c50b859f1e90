// Accounts of the online service.
#include "platform/onlineservice/AccountStore.h"

#include <crypt.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/SecureWipe.h"

namespace OnlineService {

namespace {

// yescrypt, the system's default strong hash.
bool HashPassword(const std::string& password, std::string& hash)
{
    // A count of 0 takes the hash method's default cost, and null random bytes let the library
    // draw the salt from the system, so equal passwords get different hashes.
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt)) return false;
    crypt_data data;
    std::memset(&data, 0, sizeof data);
    const char* out = crypt_rn(password.c_str(), salt, &data, sizeof data);
    // A failure shows as null or as a text beginning with '*'; either leaves hash untouched.
    const bool ok = out && out[0] != '*';
    if (ok) hash = out;
    // The returned text lies inside data, so it is copied out before the wipe; the wipe also
    // clears what crypt_rn kept there of the password.
    ZUN::SecureWipe(&data, sizeof data);
    return ok;
}

// The stored hash doubles as the setting: it carries the method, cost and salt, so hashing the
// same password with it gives the same text again.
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

// Loops because getrandom may give fewer bytes than asked: with 32 wanted and 20 given, p moves on
// by 20 and 12 are asked next. A size of 0 succeeds without a call.
bool FillRandom(void* out, size_t size)
{
    auto* p = static_cast<uint8_t*>(out);
    while (size > 0) {
        const ssize_t n = getrandom(p, size, 0);
        if (n < 0) {
            // A signal arriving during the call is no failure; the same request is made again.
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

// Drops the pointer before the database it may point into. An attached database is only forgotten
// here, since its owner closes it.
void AccountStore::Close()
{
    m_db = nullptr;
    m_own.reset();
}

bool AccountStore::Open(const std::string& location, std::string& error)
{
    return OpenOwnDatabase(*this, m_own, location, error);
}

// Creates the table when it is missing and keeps an existing one. On failure m_db goes back to
// null, so that later calls answer with an error instead of using a half prepared database.
bool AccountStore::Attach(SqlDatabase* database, std::string& error)
{
    m_db = database;
    SqlTransaction transaction(m_db);
    const std::string integer = m_db ? m_db->TypeName(SqlType::Integer) : "";
    if (!transaction.Open() ||
        !m_db->Execute("CREATE TABLE IF NOT EXISTS accounts (profile_id " + integer +
                       " PRIMARY KEY, nick TEXT NOT NULL UNIQUE, email TEXT NOT NULL, password_hash TEXT NOT NULL)") ||
        !transaction.Commit()) {
        error = m_db ? m_db->Error() : "no database";
        m_db = nullptr;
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
    // Lengths are counted in bytes. The nick's 30 is also the most that the service's AuthLogin
    // answer copies into its certificate.
    if (nick.empty() || email.empty() || password.empty() || nick.size() > 30 || email.size() > 50 ||
        password.size() > 30) {
        error = "nick and password take 1 to 30 characters, the e-mail 1 to 50";
        return false;
    }
    std::string hash;
    // Hashed once ahead of the loop: it is slow by design, and a new id needs no new hash.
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
        // Clearing the top bit keeps the id positive as an int32_t: 0x80000005 becomes 5. 0 is
        // skipped because it stands for no account, in the decoy and in a connection without a
        // login.
        id &= 0x7FFFFFFFu;
        if (id == 0) continue;
        SqlStep step;
        {
            // The inner block ends the insert's use before FindAccount below prepares a statement
            // of its own.
            SqlUse insert(m_db->Prepare("INSERT INTO accounts (profile_id, nick, email, password_hash) VALUES (?1, ?2, ?3, ?4)"));
            if (!insert) break;
            insert->BindInt(1, id);
            insert->BindText(2, nick);
            insert->BindText(3, email);
            insert->BindText(4, hash);
            step = insert->Step();
        }
        if (step == SqlStep::Done) {
            profileId = int32_t(id);
            return true;
        }
        // A constraint can fail on the id or on the nick. Looking the nick up tells which: found,
        // it is taken; not found, the id collided and another is drawn. Any other failure would
        // only repeat, so the loop ends.
        if (step != SqlStep::Constraint) break;
        Account taken;
        if (FindAccount(nick, taken) == kLoginOk) {
            error = "the nick \"" + nick + "\" is taken";
            return false;
        }
    }
    error = "cannot store the account: " + m_db->Error();
    return false;
}

// Nicks are unique, so one step decides: a row is the account, Done without a row means there is
// none. out is written only on kLoginOk.
int32_t AccountStore::FindAccount(const std::string& nick, Account& out)
{
    if (!m_db) return kLoginServiceFault;
    SqlUse select(m_db->Prepare("SELECT profile_id, email, password_hash FROM accounts WHERE nick = ?1"));
    if (!select) return kLoginServiceFault;
    select->BindText(1, nick);
    const SqlStep step = select->Step();
    if (step == SqlStep::Done) return kLoginBadNick;
    if (step != SqlStep::Row) return kLoginServiceFault;
    out.profileId = int32_t(select->Int(0));
    out.nick = nick;
    out.email = select->Text(1);
    out.passwordHash = select->Text(2);
    return kLoginOk;
}

AccountStore::Account AccountStore::DecoyAccount(const std::string& nick)
{
    // One hash of random text, made with the same settings as every account's, so that its
    // check costs what a real one does; nothing anyone can send matches it.
    static const std::string hash = [] {
        // The bytes become letters (200 % 26 = 18 gives 's') because crypt_rn reads a C string and
        // would stop at a zero byte.
        uint8_t random[32];
        std::string text;
        if (FillRandom(random, sizeof random))
            for (uint8_t r : random) text += char('a' + r % 26);
        std::string made;
        if (text.empty() || !HashPassword(text, made)) made.clear();
        if (!text.empty()) ZUN::SecureWipe(text.data(), text.size());
        return made;
    }();
    // The e-mail stays empty and the id 0, and CheckPassword refuses id 0 whatever the hash says.
    Account decoy;
    decoy.profileId = 0;
    decoy.nick = nick;
    decoy.passwordHash = hash;
    return decoy;
}

int32_t AccountStore::CheckPassword(const Account& account, const std::string& email, const std::string& password)
{
    // The password is hashed whatever else is wrong, and every failure answers alike: a
    // refused login says neither whether the nick exists nor whether the e-mail was right.
    const bool matches = !account.passwordHash.empty() && PasswordMatches(password, account.passwordHash);
    // matches is worked out ahead of this condition, not inside it: || stops at the first true
    // part and would skip the hashing for a wrong e-mail.
    if (account.profileId == 0 || email != account.email || !matches) return kLoginBadPassword;
    return kLoginOk;
}

// Does the whole login on the calling thread. The service's HandleLogin takes the same steps
// apart, so that the lookup and the hashing run on workers. profileId is written only on success.
int32_t AccountStore::CheckLogin(const std::string& nick, const std::string& email, const std::string& password,
                                 int32_t& profileId)
{
    Account account;
    const int32_t found = FindAccount(nick, account);
    // Only a missing nick gets the decoy; a database fault says nothing about the account and is
    // returned at once.
    if (found == kLoginBadNick) account = DecoyAccount(nick);
    else if (found != kLoginOk) return found;
    const int32_t result = CheckPassword(account, email, password);
    if (result == kLoginOk) profileId = account.profileId;
    return result;
}

} // namespace OnlineService
