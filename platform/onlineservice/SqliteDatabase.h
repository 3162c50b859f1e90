// The service's database in a SQLite file: the file is its owner's only, several processes of
// one machine share it (write-ahead log, a busy timeout on every connection), and a write
// transaction holds the file's write lock from its start.
#pragma once
#include <map>
#include <memory>

#include "platform/onlineservice/SqlDatabase.h"

struct sqlite3;

namespace OnlineService {

class SqliteDatabase : public SqlDatabase {
public:
    // How long a statement waits for another process's write before it gives up.
    static constexpr int kBusyTimeoutMs = 10000;

    SqliteDatabase();
    ~SqliteDatabase() override;
    // Opens (making it when missing, mode 0600) the file; false with the reason.
    bool Open(const std::string& path, std::string& error);

    SqlStatement* Prepare(const std::string& sql) override;
    bool Execute(const std::string& sql) override;
    bool Begin() override;
    bool Commit() override;
    void Rollback() override;
    std::string Error() const override;
    const char* TypeName(SqlType type) const override;
    const char* Kind() const override { return "sqlite"; }

private:
    class Statement;
    sqlite3* m_db = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> m_statements;
};

} // namespace OnlineService
