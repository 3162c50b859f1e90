// The service's database on a PostgreSQL server, for service processes on several machines:
// statements are prepared once per connection, values go as text (files as bytes), and a
// write transaction takes one advisory lock, so that writers of every process follow each
// other as they do on a SQLite file.
#pragma once
#include <map>
#include <memory>

#include "platform/onlineservice/SqlDatabase.h"

struct pg_conn;

namespace OnlineService {

class PostgresDatabase : public SqlDatabase {
public:
    // How long a statement may wait for a lock before it gives up.
    static constexpr int kLockTimeoutMs = 10000;

    PostgresDatabase();
    ~PostgresDatabase() override;
    // Connects with the connection text; false with the reason.
    bool Open(const std::string& connection, std::string& error);

    SqlStatement* Prepare(const std::string& sql) override;
    bool Execute(const std::string& sql) override;
    bool Begin() override;
    bool Commit() override;
    void Rollback() override;
    std::string Error() const override;
    const char* TypeName(SqlType type) const override;
    const char* Kind() const override { return "postgresql"; }

    // '?' and '?N' as PostgreSQL's '$N' (none inside quotes).
    static std::string Numbered(const std::string& sql);

private:
    class Statement;
    void Forget();
    pg_conn* m_conn = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> m_statements;
    uint64_t m_nextName = 0;
    bool m_inTransaction = false;
    std::string m_error;
};

} // namespace OnlineService
