// A save file opened for reading by ranges (the container's texts, table and files).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/SaveStorage.h"

namespace ZUN {

class SaveFileReader {
public:
    SaveFileReader() = default;
    SaveFileReader(const SaveFileReader&) = delete;
    SaveFileReader& operator=(const SaveFileReader&) = delete;
    ~SaveFileReader() { Close(); }

    // A regular file only (a folder or a link is refused).
    SaveIoError Open(const std::string& path, std::string* reason);
    uint64_t GetSize() const { return m_uiSize; }
    // Exactly n bytes from the offset; a short read is Corrupt.
    SaveIoError ReadAt(uint64_t offset, void* buffer, size_t n, std::string* reason);
    void Close();

private:
    int m_iFd = -1;
    uint64_t m_uiSize = 0;
    std::string m_path;
};

} // namespace ZUN
