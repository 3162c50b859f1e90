// A block of memory read as a file: RAM-drive files and buffers handed to a buffered file.
#pragma once
#include "libs/iolib/Stream.h"

class CXR_BufferWrapper : public IFileWrapper {
public:
    // The block is not owned and must outlive the wrapper.
    void Init(const void* data, int64_t size);
    static CXR_BufferWrapper* Create(const void* data, int64_t size);

    bool Seek(int64_t position) override;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Tell() override { return m_position; }
    int64_t Size() override { return m_size; }
    void Release() override;
    const char* GetName() const override { return "BUFFER"; }
    bool IsReadOnly() const override { return true; }
    bool IsOpen() const override { return true; }
    const void* GetData() const override { return m_data; }

private:
    const unsigned char* m_data = nullptr;
    int64_t m_size = 0;
    int64_t m_position = 0;
};
