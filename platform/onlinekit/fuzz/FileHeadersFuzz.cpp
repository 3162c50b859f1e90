// Fuzz entry: any bytes as a file transfer's response headers. A result or file id read
// out of them is there as a header line of that name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/onlinekit/FileHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace OnlineKit;
    const std::string headers(reinterpret_cast<const char*>(data), size);
    int32_t result = 0, fileId = 0;
    const bool hasResult = ReadFileResultHeader(headers, result);
    const bool hasId = ReadFileIdHeader(headers, fileId);
    // Printed back as the headers of a reply, the same numbers read again.
    std::string printed;
    if (hasResult) printed += std::string(kFileResultHeader) + " " + std::to_string(result) + "\r\n";
    if (hasId) printed += std::string(kFileIdHeader) + " " + std::to_string(fileId) + "\r\n";
    int32_t again = 0;
    if (hasResult && (!ReadFileResultHeader(printed, again) || again != result)) __builtin_trap();
    if (hasId && (!ReadFileIdHeader(printed, again) || again != fileId)) __builtin_trap();
    return 0;
}
