// The typed value of the online layer: a key of a found match, a session property, a
// statistics field. Small values live inline; texts and blocks of 16 bytes or more live in
// one reference-counted block shared by every copy.
#pragma once
#include <cstdint>

namespace NET {

class NetAttribute {
public:
    enum Type : uint32_t {
        kTypeInt32 = 0,
        kTypeInt64 = 1,
        kTypeFloat = 2,
        kTypeText = 3,
        kTypeBlock = 4,
        kTypeByte = 5,
        kTypeNone = 6,
    };
    // Texts and blocks shorter than this stay inside the attribute.
    static constexpr uint32_t kInlineSize = 16;

    NetAttribute();
    NetAttribute(const NetAttribute& other);
    explicit NetAttribute(int32_t value);
    explicit NetAttribute(uint64_t value);
    explicit NetAttribute(float value);
    // A borrowed text or block stays where the caller keeps it; the caller keeps it alive.
    NetAttribute(const char* text, bool borrow);
    NetAttribute(const void* data, uint32_t size, bool borrow);
    virtual ~NetAttribute();
    NetAttribute& operator=(const NetAttribute& other);

    void SetInt32(int32_t value);
    void SetInt64(uint64_t value);
    void SetFloat(float value);
    void SetByte(uint8_t value);
    // A null text counts as the empty text.
    void SetText(const char* text, bool borrow = false);
    void SetBlock(const void* data, uint32_t size, bool borrow = false);
    void Clear();

    // Read from the inline value whatever the type.
    int32_t GetInt32() const;
    uint64_t GetInt64() const;
    float GetFloat() const;
    uint8_t GetByte() const;
    const char* GetText() const { return static_cast<const char*>(m_pData); }
    const void* GetData() const { return m_pData; }
    uint32_t GetSize() const { return m_uiSize; }
    // The bytes of the value as its type has them; null (size 0) for a byte value or none.
    const void* GetDataByType() const;
    uint32_t GetSizeByType() const;
    uint32_t GetType() const { return m_uiType; }
    bool IsInt32() const { return m_uiType == kTypeInt32; }
    bool IsInt64() const { return m_uiType == kTypeInt64; }
    bool IsFloat() const { return m_uiType == kTypeFloat; }
    bool IsText() const { return m_uiType == kTypeText; }
    bool IsBlock() const { return m_uiType == kTypeBlock; }
    bool IsByte() const { return m_uiType == kTypeByte; }
    bool IsSet() const { return m_uiType != kTypeNone; }
    bool IsBorrowed() const { return m_bBorrowed; }
    // Whether the value lives in a block shared between copies.
    bool IsShared() const { return m_pShared != nullptr; }
    // How many attributes hold the shared block; 0 when the value is not shared.
    int32_t GetShareCount() const;

    // Blocks, bytes and values of no type are never equal, not even to themselves.
    bool operator==(const NetAttribute& other) const;
    bool operator!=(const NetAttribute& other) const { return !(*this == other); }

private:
    void Release();
    void Store(const void* data, uint32_t size, bool borrow);
    void CopyFrom(const NetAttribute& other);
    void SetInline(const void* value, uint32_t size, uint32_t type);

    uint32_t m_uiType = kTypeNone;
    bool m_bBorrowed = false;
    uint32_t m_uiSize = 0;
    const void* m_pData = nullptr;
    // A 32-bit count followed by the data; null when the value is inline or borrowed.
    void* m_pShared = nullptr;
    alignas(8) uint8_t m_aInline[kInlineSize] = {};
};

// The orderings of statistics values: a value of no type comes before any value; values of
// the three number types compare as numbers.
bool NetAttributeLess(const NetAttribute& x, const NetAttribute& y);
bool NetAttributeSame(const NetAttribute& x, const NetAttribute& y);
bool NetAttributeGreater(const NetAttribute& x, const NetAttribute& y);

} // namespace NET
