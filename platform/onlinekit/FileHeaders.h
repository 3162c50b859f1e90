// Reading the file server's answers out of a transfer's response headers: "name: value"
// lines, the names compared ignoring letter case, the value a signed decimal number.
#pragma once
#include <cstdint>
#include <string>

namespace OnlineKit {

constexpr const char* kFileResultHeader = "Sake-File-Result:";
constexpr const char* kFileIdHeader = "Sake-File-Id:";

// The file server's result: true when the header is there with a number (0 success, 4 file
// not found, 5 file too large).
bool ReadFileResultHeader(const std::string& headers, int32_t& result);
// The new file's id after an upload: true when the header is there with a number.
bool ReadFileIdHeader(const std::string& headers, int32_t& fileId);
// The number of the first line starting with the header name (which ends with ':'), spaces
// around it allowed; false when there is none or its value is not a 32-bit number.
bool ReadNumberHeader(const std::string& headers, const char* name, int32_t& value);

} // namespace OnlineKit
