// The online service's accounts in its SQLite database: nick, e-mail, a crypt(3) hash of
// the password (never the password) and the profile id. The file is readable by its owner
// only; every statement is prepared with bound parameters.
#pragma once
#include <cstdint>
#include <string>

struct sqlite3;

namespace OnlineService {

// Login answers, as the kit reports them.
constexpr int32_t kLoginOk = 0;
constexpr int32_t kLoginBadNick = 0x102;
constexpr int32_t kLoginBadEmail = 0x103;
constexpr int32_t kLoginBadPassword = 0x104;
constexpr int32_t kLoginServiceFault = 0x100;

class AccountStore {
public:
    AccountStore() = default;
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Opens (making it when missing, mode 0600) the database file.
    bool Open(const std::string& path, std::string& error);
    void Close();

    // Adds an account with a fresh profile id; refuses a nick already taken or empty texts.
    bool AddAccount(const std::string& nick, const std::string& email, const std::string& password,
                    int32_t& profileId, std::string& error);
    // Checks a login: kLoginOk with the profile id, or the code naming what was wrong.
    int32_t CheckLogin(const std::string& nick, const std::string& email, const std::string& password,
                       int32_t& profileId);

private:
    sqlite3* m_db = nullptr;
};

// Random bytes from the system's generator; false when it cannot give them.
bool FillRandom(void* out, size_t size);

} // namespace OnlineService
