// A download buffer of the online layer, 32-byte aligned, often carried in a shared handle.
#pragma once
#include <cstdint>

class OnlineBuffer {
public:
    explicit OnlineBuffer(int32_t size);
    ~OnlineBuffer() { Release(); }
    OnlineBuffer(const OnlineBuffer&) = delete;
    OnlineBuffer& operator=(const OnlineBuffer&) = delete;

    // Frees the data (nothing when there is none).
    void Release();
    uint8_t* GetData() const { return m_pData; }
    int32_t GetSize() const { return m_iSize; }
    // Zeroes the data when there is some.
    void Clear();

private:
    uint8_t* m_pData = nullptr;
    int32_t m_iSize = 0;
};
