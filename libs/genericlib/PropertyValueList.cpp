/*
 * Cuts list texts into pieces for the list template, and reads number pieces without ever failing:
 * whatever cannot be read simply ends the number.
 */
#include "libs/genericlib/PropertyValueList.h"

#include "libs/genericlib/PathUtils.h"
#include "libs/genericlib/StringTokenizer.h"

namespace PropertyValueListDetail {

uint32_t ReadUnsigned(std::string_view piece)
{
    size_t i = 0;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    uint64_t value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + uint64_t(piece[i] - '0');
        if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull; // saturates rather than wrapping
    }
    uint32_t result = uint32_t(value);
    // Negation wraps modulo 2^32, so "-5" gives 4294967291, while "12ab" gives 12 and "ab" gives
    // 0.
    return negative ? uint32_t(0u - result) : result;
}

bool SplitPieces(const char* text, bool (*add)(void* context, std::string_view piece), void* context)
{
    // A null text counts as an empty list, not as a failure.
    if (!text) return true;
    StringTokenizer tokens(text, ",");
    for (bool more = tokens.First(); more; more = tokens.Next()) {
        std::string_view piece = TrimView(tokens.GetToken());
        if (piece.empty()) continue;
        if (!add(context, piece)) return false;
    }
    return true;
}

} // namespace PropertyValueListDetail
