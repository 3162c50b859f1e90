// Fuzz entry: any bytes as a record search's filter and as its sort. An accepted filter
// names a field and prints back to a text that reads the same; a refused one says why and
// keeps nothing.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/onlineservice/RecordFilter.h"
#include "platform/onlineservice/SqlRecordStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace OnlineService;
    const std::string text(reinterpret_cast<const char*>(data), size);
    RecordFilter filter;
    std::string error;
    if (!filter.Parse(text, error)) {
        if (error.empty() || !filter.IsEmpty()) __builtin_trap();
    } else if (!filter.IsEmpty()) {
        if (!IsRecordFieldName(filter.Field())) __builtin_trap();
        static const char* const kOps[] = {"=", "!=", "<", "<=", ">", ">="};
        const std::string printed = std::string(filter.IsNegated() ? "NOT " : "") + filter.Field() + " " +
                                    kOps[int(filter.GetOp())] + " " + std::to_string(filter.Value());
        RecordFilter again;
        if (!again.Parse(printed, error) || again.Field() != filter.Field() || again.GetOp() != filter.GetOp() ||
            again.Value() != filter.Value() || again.IsNegated() != filter.IsNegated())
            __builtin_trap();
        // The comparison and its negation never agree.
        RecordFilter negated;
        const std::string other = (filter.IsNegated() ? printed.substr(4) : "NOT " + printed);
        if (!negated.Parse(other, error)) __builtin_trap();
        // The values either side of the filter's own, kept inside the 64-bit range.
        const int64_t value = filter.Value();
        const int64_t below = value == std::numeric_limits<int64_t>::min() ? value : value - 1;
        const int64_t above = value == std::numeric_limits<int64_t>::max() ? value : value + 1;
        for (int64_t v : {below, value, above, int64_t(0)})
            if (filter.Matches(v) == negated.Matches(v)) __builtin_trap();
    }
    std::string field;
    bool descending = false;
    if (SqlRecordStore::ParseSort(text, field, descending) && !IsRecordFieldName(field)) __builtin_trap();
    return 0;
}
