// Fuzz entry: any bytes as the service's schema of record tables. An accepted schema names
// only writable fields of valid tables with known types, and written back as lines it reads
// the same; a refused one says on which line and keeps nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/onlineservice/SqlRecordStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace OnlineService;
    static const char* const kTypeNames[] = {"", "", "int", "float", "text", "widetext", "bool", "datetime", "", "int64"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    SqlRecordStore::Schema schema;
    std::string error;
    if (!SqlRecordStore::ParseSchema(text, schema, error)) {
        if (error.rfind("line ", 0) != 0 || !schema.empty()) __builtin_trap();
        return 0;
    }
    std::string back;
    for (const auto& [table, fields] : schema) {
        if (fields.empty()) __builtin_trap();
        for (const auto& [field, type] : fields) {
            if (!IsRecordValueType(type) || type >= sizeof kTypeNames / sizeof *kTypeNames || !*kTypeNames[type] ||
                field == kRecordIdField)
                __builtin_trap();
            back += table + " " + field + " " + kTypeNames[type] + "\n";
        }
    }
    SqlRecordStore::Schema again;
    if (!SqlRecordStore::ParseSchema(back, again, error) || again != schema) __builtin_trap();
    return 0;
}
