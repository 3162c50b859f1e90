// What the career tables share when they read their saved form: a table keeps what it read
// only as a whole, once the read reached the check word that closes its object.
#pragma once
#include "libs/savesystem/BufferStream.h"

namespace GameData {

// Reading: true when nothing failed and the table's object ends here as it was saved;
// otherwise the stream is failed (when nothing had failed yet) and the caller keeps what
// it held.
inline bool KeepsWholeRead(SaveSystem::BufferStream& stream)
{
    if (stream.HasFailed()) return false;
    if (stream.ObjectEndsIntact()) return true;
    stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a table whose saved object ends in another layout");
    return false;
}

inline bool IsParsing(const SaveSystem::BufferStream& stream)
{
    return stream.GetMode() == SaveSystem::BufferStream::kModeRead ||
           stream.GetMode() == SaveSystem::BufferStream::kModeCheck;
}

} // namespace GameData
