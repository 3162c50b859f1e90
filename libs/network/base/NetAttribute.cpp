/*
 * Holds one typed value and moves it between three kinds of storage: the object's own inline
 * bytes, a counted heap block, or a caller's memory. The setters go through SetInline for numbers
 * or Store for texts and blocks, and both drop the old value with Release before writing. Copies
 * share a heap block by raising its atomic count, and the last holder to let go frees it. The free
 * functions at the end order number values and values of no type.
 */
#include "libs/network/base/NetAttribute.h"

#include <atomic>
#include <cstring>
#include <new>

#include "libs/genericlib/Memory.h"

namespace NET {

namespace {

using NetAttributeCount = std::atomic<int32_t>;
static_assert(sizeof(NetAttributeCount) == 4, "the shared block's count is one 32-bit word");
// The count sits at the very start of the block, so the block pointer doubles as the count's
// address and the data follows it.
constexpr uint32_t kCountSize = 4;

NetAttributeCount* CountOf(void* block) { return static_cast<NetAttributeCount*>(block); }

} // namespace

NetAttribute::NetAttribute() = default;

NetAttribute::NetAttribute(const NetAttribute& other) { CopyFrom(other); }

NetAttribute::NetAttribute(int32_t value) { SetInt32(value); }
NetAttribute::NetAttribute(uint64_t value) { SetInt64(value); }
NetAttribute::NetAttribute(float value) { SetFloat(value); }
NetAttribute::NetAttribute(const char* text, bool borrow) { SetText(text, borrow); }
NetAttribute::NetAttribute(const void* data, uint32_t size, bool borrow) { SetBlock(data, size, borrow); }

NetAttribute::~NetAttribute() { Release(); }

NetAttribute& NetAttribute::operator=(const NetAttribute& other)
{
    // Release would clear the block and data pointers that CopyFrom is about to read.
    if (this == &other) return *this;
    // The source's block is counted first, so that assigning an attribute to itself (or to
    // a copy sharing its block) never frees the block in between.
    if (other.m_pShared) CountOf(other.m_pShared)->fetch_add(1);
    Release();
    void* shared = other.m_pShared;
    CopyFrom(other);
    // With both sides already sharing a block at count 2, the steps go 3, 2, 3 and back to 2.
    if (shared) CountOf(shared)->fetch_sub(1); // CopyFrom counted it once more
    return *this;
}

// Overwrites the pointers without releasing them, so this attribute must hold no share when it is
// called.
void NetAttribute::CopyFrom(const NetAttribute& other)
{
    m_uiType = other.m_uiType;
    std::memcpy(m_aInline, other.m_aInline, kInlineSize);
    m_bBorrowed = other.m_bBorrowed;
    m_uiSize = other.m_uiSize;
    m_pShared = other.m_pShared;
    if (m_pShared) CountOf(m_pShared)->fetch_add(1);
    // Inline data has to be pointed at this object's own array; the source's address would dangle
    // once the source is gone.
    m_pData = other.m_pData == other.m_aInline ? m_aInline : other.m_pData;
}

// Gives up the storage but leaves the type and inline bytes as they were, so each caller sets
// those afterwards.
void NetAttribute::Release()
{
    if (m_pShared) {
        // fetch_sub returns the count before the decrement, so 1 means this was the last holder.
        if (CountOf(m_pShared)->fetch_sub(1) == 1) {
            CountOf(m_pShared)->~NetAttributeCount();
            MemFree(m_pShared);
        }
    }
    m_pShared = nullptr;
    m_pData = nullptr;
    m_bBorrowed = false;
    m_uiSize = 0;
}

void NetAttribute::SetInline(const void* value, uint32_t size, uint32_t type)
{
    Release();
    // Clearing the whole array first keeps leftovers of a wider earlier value out of an 8-byte
    // read after a 4-byte set.
    std::memset(m_aInline, 0, kInlineSize);
    std::memcpy(m_aInline, value, size);
    m_uiType = type;
}

void NetAttribute::SetInt32(int32_t value) { SetInline(&value, 4, kTypeInt32); }
void NetAttribute::SetInt64(uint64_t value) { SetInline(&value, 8, kTypeInt64); }
void NetAttribute::SetFloat(float value) { SetInline(&value, 4, kTypeFloat); }

void NetAttribute::SetByte(uint8_t value)
{
    // Widened to a full word so that GetInt32 also yields the number, 0 to 255.
    const int32_t word = value;
    SetInline(&word, 4, kTypeByte);
}

void NetAttribute::Clear()
{
    Release();
    std::memset(m_aInline, 0, kInlineSize);
    m_uiType = kTypeNone;
}

void NetAttribute::SetText(const char* text, bool borrow)
{
    if (!text) text = "";
    // Setting the text already held must stop here, because Store releases the old storage before
    // it copies from the pointer.
    if (m_uiType == kTypeText && m_pData == text) return;
    // The terminator is counted in the size, so GetSize gives 4 for "abc".
    Store(text, uint32_t(std::strlen(text) + 1), borrow);
    m_uiType = kTypeText;
}

void NetAttribute::SetBlock(const void* data, uint32_t size, bool borrow)
{
    if (m_uiType == kTypeBlock && m_pData == data && data) return;
    Store(data, size, borrow);
    m_uiType = kTypeBlock;
}

void NetAttribute::Store(const void* data, uint32_t size, bool borrow)
{
    Release();
    std::memset(m_aInline, 0, kInlineSize);
    m_uiSize = size;
    if (borrow) {
        m_bBorrowed = true;
        m_pData = data;
        return;
    }
    // A 14-character text takes 15 bytes and stays inline; with 15 characters it takes 16 and gets
    // a shared block.
    if (size < kInlineSize) {
        if (data && size) std::memcpy(m_aInline, data, size);
        m_pData = m_aInline;
        return;
    }
    void* block = MemAlloc(size_t(size) + kCountSize);
    if (!block) throw std::bad_alloc();
    new (block) NetAttributeCount(1);
    uint8_t* bytes = static_cast<uint8_t*>(block) + kCountSize;
    if (data) std::memcpy(bytes, data, size);
    m_pShared = block;
    m_pData = bytes;
}

int32_t NetAttribute::GetShareCount() const { return m_pShared ? CountOf(m_pShared)->load() : 0; }

int32_t NetAttribute::GetInt32() const
{
    int32_t v;
    std::memcpy(&v, m_aInline, 4);
    return v;
}

uint64_t NetAttribute::GetInt64() const
{
    uint64_t v;
    std::memcpy(&v, m_aInline, 8);
    return v;
}

float NetAttribute::GetFloat() const
{
    float v;
    std::memcpy(&v, m_aInline, 4);
    return v;
}

uint8_t NetAttribute::GetByte() const { return uint8_t(GetInt32() & 0xFF); }

const void* NetAttribute::GetDataByType() const
{
    switch (m_uiType) {
    case kTypeInt32:
    case kTypeInt64:
    case kTypeFloat: return m_aInline;
    case kTypeText:
    case kTypeBlock: return m_pData;
    default: return nullptr;
    }
}

uint32_t NetAttribute::GetSizeByType() const
{
    switch (m_uiType) {
    case kTypeInt32:
    case kTypeFloat: return 4;
    case kTypeInt64: return 8;
    case kTypeText:
    case kTypeBlock: return m_uiSize;
    default: return 0;
    }
}

bool NetAttribute::operator==(const NetAttribute& other) const
{
    if (m_uiType != other.m_uiType) return false;
    switch (m_uiType) {
    case kTypeInt32: return GetInt32() == other.GetInt32();
    case kTypeInt64: return GetInt64() == other.GetInt64();
    case kTypeFloat: return GetFloat() == other.GetFloat();
    // Compared by content, so an inline, a shared and a borrowed copy of the same text are equal.
    case kTypeText: {
        const char* a = GetText();
        const char* b = other.GetText();
        if (!a || !b) return a == b;
        return std::strcmp(a, b) == 0;
    }
    default: return false;
    }
}

// Both values should have the same type, since x's type alone decides how y's inline bytes are
// read. 64-bit values compare as unsigned.
bool NetAttributeLess(const NetAttribute& x, const NetAttribute& y)
{
    const bool xSet = x.IsSet();
    const bool ySet = y.IsSet();
    // Less only when x is unset and y is set; two unset values are not less than each other.
    if (!xSet || !ySet) return !xSet && ySet;
    switch (x.GetType()) {
    case NetAttribute::kTypeInt32: return x.GetInt32() < y.GetInt32();
    case NetAttribute::kTypeInt64: return x.GetInt64() < y.GetInt64();
    case NetAttribute::kTypeFloat: return x.GetFloat() < y.GetFloat();
    default: return false;
    }
}

bool NetAttributeSame(const NetAttribute& x, const NetAttribute& y)
{
    const bool xSet = x.IsSet();
    const bool ySet = y.IsSet();
    // Two unset values count as the same here, unlike with operator==.
    if (!xSet || !ySet) return !xSet && !ySet;
    switch (x.GetType()) {
    case NetAttribute::kTypeInt32: return x.GetInt32() == y.GetInt32();
    case NetAttribute::kTypeInt64: return x.GetInt64() == y.GetInt64();
    case NetAttribute::kTypeFloat: return x.GetFloat() == y.GetFloat();
    default: return false;
    }
}

bool NetAttributeGreater(const NetAttribute& x, const NetAttribute& y)
{
    return !NetAttributeLess(x, y) && !NetAttributeSame(x, y);
}

} // namespace NET
