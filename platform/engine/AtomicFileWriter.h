// Writes a save file so that the old one stays whole until the new one is complete: the
// bytes go to a temporary beside it (a name starting with '.'), are flushed to the disk,
// renamed over the old file, and the folder is flushed so the rename itself survives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/SaveStorage.h"

namespace ZUN {

class AtomicFileWriter {
public:
    // The steps a test can make fail, with the errno it chooses.
    enum class Step { Create, Write, Flush, Rename, FolderFlush };
    // From now on, the given step fails (`writeIndex`: which Write call, from 0); `error`
    // 0 switches the injection off. For tests only.
    static void InjectFailure(Step step, int error, int writeIndex = 0);

    AtomicFileWriter() = default;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    // An unfinished write is abandoned: the temporary goes, the old file stays.
    ~AtomicFileWriter() { Abort(); }

    SaveIoError Begin(const std::string& path, unsigned mode, std::string* reason);
    SaveIoError Write(const void* data, size_t n, std::string* reason);
    // Flush, rename over the file, flush the folder.
    SaveIoError Commit(std::string* reason);
    void Abort();
    uint64_t GetWritten() const { return m_uiWritten; }

private:
    int m_iFd = -1;
    std::string m_path;
    std::string m_temp;
    uint64_t m_uiWritten = 0;
    int m_iWrites = 0;
};

} // namespace ZUN
