// An output stream appending to a file on the disk (a replay's spill file).
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/engine/OutputStream.h"

namespace ZUN {

class FileOutputStream : public OutputStream {
public:
    // Creates or empties the file at the native path.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_file.is_open(); }
    bool Write(const void* data, size_t size) override;
    // False when some byte did not reach the file.
    bool Close();

private:
    std::ofstream m_file;
    bool m_bFailed = false;
};

} // namespace ZUN
