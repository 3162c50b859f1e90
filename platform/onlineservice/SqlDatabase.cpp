// Which back end a database location names, and the lock keys of texts.
#include "platform/onlineservice/SqlDatabase.h"

#include "platform/onlineservice/PostgresDatabase.h"
#include "platform/onlineservice/SqliteDatabase.h"

namespace OnlineService {

// Each byte is widened as unsigned before the XOR, so a text with bytes above 0x7F gives the same
// key whether char is signed or not. The product wraps modulo 2^32 by design.
uint32_t SqlLockKey(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash;
}

bool SqlDatabase::IsPostgresLocation(const std::string& location)
{
    // rfind from position 0 can match just at the start, so it tests a prefix; the key words may
    // stand anywhere in the text.
    return location.rfind("postgresql:", 0) == 0 || location.rfind("postgres:", 0) == 0 ||
           location.find("dbname=") != std::string::npos || location.find("host=") != std::string::npos;
}

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& location, std::string& error)
{
    if (location.empty()) {
        error = "no database named";
        return nullptr;
    }
    if (IsPostgresLocation(location)) {
        auto db = std::make_unique<PostgresDatabase>();
        if (!db->Open(location, error)) return nullptr;
        return db;
    }
    auto db = std::make_unique<SqliteDatabase>();
    if (!db->Open(location, error)) return nullptr;
    return db;
}

} // namespace OnlineService
