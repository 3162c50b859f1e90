/*
 * Finds a named header in a block of response text and parses its value as a 32-bit number. The
 * two file readers pass their fixed header name to the general one, which walks the text line by
 * line. The first line that matches decides the answer: a bad value there ends the search, and the
 * output is written only on success.
 */
#include "platform/onlinekit/FileHeaders.h"

#include <cstring>

namespace OnlineKit {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Needs at <= text.size(), or the unsigned subtraction wraps round and the length test passes
// wrongly.
bool StartsWithNoCase(const std::string& text, size_t at, const char* prefix, size_t length)
{
    if (text.size() - at < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (Lower(text[at + i]) != Lower(prefix[i])) return false;
    return true;
}

} // namespace

bool ReadNumberHeader(const std::string& headers, const char* name, int32_t& value)
{
    const size_t nameLength = std::strlen(name);
    size_t line = 0;
    while (line < headers.size()) {
        size_t end = headers.find('\n', line);
        if (end == std::string::npos) end = headers.size();
        if (StartsWithNoCase(headers, line, name, nameLength) && line + nameLength <= end) {
            size_t at = line + nameLength;
            while (at < end && (headers[at] == ' ' || headers[at] == '\t')) ++at;
            bool negative = false;
            if (at < end && (headers[at] == '-' || headers[at] == '+')) negative = headers[at++] == '-';
            int64_t number = 0;
            size_t digits = 0;
            for (; at < end && headers[at] >= '0' && headers[at] <= '9'; ++at, ++digits) {
                number = number * 10 + (headers[at] - '0');
                // Stops long before int64_t can overflow, yet lets 2147483648 through because it
                // is valid with a minus sign.
                if (number > int64_t(INT32_MAX) + 1) return false;
            }
            while (at < end && (headers[at] == ' ' || headers[at] == '\t' || headers[at] == '\r')) ++at;
            // The number must fill the rest of the line: "12x" and an empty value are refused,
            // while a trailing '\r' was skipped above.
            if (digits == 0 || at != end) return false;
            if (negative) number = -number;
            // Refuses 2147483648 without a minus; -2147483648 passes.
            if (number > INT32_MAX || number < INT32_MIN) return false;
            value = int32_t(number);
            return true;
        }
        line = end + 1;
    }
    return false;
}

bool ReadFileResultHeader(const std::string& headers, int32_t& result)
{
    return ReadNumberHeader(headers, kFileResultHeader, result);
}

bool ReadFileIdHeader(const std::string& headers, int32_t& fileId)
{
    return ReadNumberHeader(headers, kFileIdHeader, fileId);
}

} // namespace OnlineKit
