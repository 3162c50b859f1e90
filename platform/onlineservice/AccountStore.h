// The online service's accounts in its database: nick, e-mail, a crypt(3) hash of the
// password (never the password) and the profile id. A SQLite file is readable by its owner
// only; every statement is prepared with bound values.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/onlineservice/SqlDatabase.h"

namespace OnlineService {

// Login answers, as the kit reports them.
constexpr int32_t kLoginOk = 0;
constexpr int32_t kLoginBadNick = 0x102;
constexpr int32_t kLoginBadEmail = 0x103;
constexpr int32_t kLoginBadPassword = 0x104;
constexpr int32_t kLoginServiceFault = 0x100;
// Too many logins of the account wait: asked again later, it is checked (the kit's (1, 10)).
constexpr int32_t kLoginTryLater = 0x105;

class AccountStore {
public:
    struct Account {
        int32_t profileId = 0;
        std::string nick;
        std::string email;
        std::string passwordHash;
    };

    AccountStore() = default;
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Opens a database of its own at the location (a SQLite file, made mode 0600 when
    // missing, or a PostgreSQL connection text).
    bool Open(const std::string& location, std::string& error);
    // Works in a database its owner keeps open.
    bool Attach(SqlDatabase* database, std::string& error);
    void Close();

    // Adds an account with a fresh profile id; refuses a nick already taken or empty texts.
    bool AddAccount(const std::string& nick, const std::string& email, const std::string& password,
                    int32_t& profileId, std::string& error);
    // The account of that nick: kLoginOk, kLoginBadNick when there is none, or
    // kLoginServiceFault. Quick: no password is hashed.
    int32_t FindAccount(const std::string& nick, Account& out);
    // Checks a login: kLoginOk with the profile id, kLoginServiceFault, or kLoginBadPassword
    // for every wrong nick, e-mail or password, after as much work for each.
    int32_t CheckLogin(const std::string& nick, const std::string& email, const std::string& password,
                       int32_t& profileId);
    // The check of the e-mail and the password of a found account: the slow part of a login,
    // safe on any thread; kLoginOk or kLoginBadPassword.
    static int32_t CheckPassword(const Account& account, const std::string& email, const std::string& password);

    // Stands for a nick without an account: its check hashes as long as a real one and
    // always fails (profile id 0).
    static Account DecoyAccount(const std::string& nick);

private:
    std::unique_ptr<SqlDatabase> m_own;
    SqlDatabase* m_db = nullptr;
};

// Random bytes from the system's generator; false when it cannot give them.
bool FillRandom(void* out, size_t size);

} // namespace OnlineService
