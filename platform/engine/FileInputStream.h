// An input stream over a file on the disk, read from any offset (a replay's spill file).
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/engine/InputStream.h"

namespace ZUN {

class FileInputStream : public InputStream {
public:
    bool Open(const std::string& path);
    bool IsOpen() const { return m_file.is_open(); }
    bool Read(void* data, size_t size) override;
    size_t GetPosition() const override { return m_position; }
    uint64_t GetSize() const { return m_size; }
    // False, the position kept, beyond the end of the file.
    bool SetPosition(uint64_t offset);

private:
    std::ifstream m_file;
    uint64_t m_size = 0;
    size_t m_position = 0;
};

} // namespace ZUN
