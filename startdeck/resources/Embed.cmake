# Writes a C++ source that carries the bytes of a data file inside the library:
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DFUNCTION=<name> -P Embed.cmake
file(READ "${INPUT}" _hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n    " _bytes "${_bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <cstddef>
#include <cstdint>

namespace Startdeck {

static const uint8_t kEmbeddedBytes[] = {
    ${_bytes}0x00};

const uint8_t* ${FUNCTION}(size_t* size)
{
    *size = sizeof kEmbeddedBytes - 1;
    return kEmbeddedBytes;
}

} // namespace Startdeck
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
