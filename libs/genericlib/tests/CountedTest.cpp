/*
 * Checks reference release through pointer slots and arrays whose count and element size are kept
 * in a header in front of the data. Global counters record frees, constructions and destructions;
 * a test sets the counter it uses to zero before it starts.
 */
#include "libs/genericlib/CountedArray.h"
#include "libs/genericlib/CountedRef.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int g_freed = 0;

struct Counted : ZUN::Object {
    ZUN::DeallocatorFunc GetDeallocatorFunc() const override
    {
        // The deallocator receives the base pointer and casts it back, so that delete works on the
        // full type.
        return [](ZUN::Object* o) {
            ++g_freed;
            delete static_cast<Counted*>(o);
        };
    }
};

int g_alive = 0;

// The default of 7 tells a constructed element from memory that was merely zeroed.
struct Tracked {
    Tracked() { ++g_alive; }
    ~Tracked() { --g_alive; }
    int value = 7;
};

} // namespace

TEST(CountedRef, ReleaseClearsTheSlotAndFreesAtZero)
{
    g_freed = 0;
    Counted* slot = nullptr;
    ReleaseCountedRef(slot); // empty slot: nothing happens
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(g_freed, 0);

    auto* object = new Counted;
    // One reference for each of the two slots below; the object starts with none, so releasing
    // both brings it to zero.
    ZUN::ObjectRef::AddRef(object);
    ZUN::ObjectRef::AddRef(object);
    Counted* first = object;
    Counted* second = object;
    // Only the slot passed in is cleared. The other still points to the live object, whose count
    // is now 1.
    ReleaseCountedRef(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(g_freed, 0);
    EXPECT_EQ(second->GetRefCount(), 1);
    ReleaseCountedRef(second);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(g_freed, 1);
}

TEST(CountedArray, HeaderCarriesCountAndElementSize)
{
    char16_t* text = NewCountedArray<char16_t>(32);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(CountedArraySize(text), 32u);
    // The header field holds the size of one element in bytes, next to the element count.
    EXPECT_EQ(GetAlignedBlockHeader(text)->one, sizeof(char16_t));
    for (size_t i = 0; i < 32; ++i) EXPECT_EQ(text[i], 0) << i; // value-initialised
    text[31] = u'z';
    DeleteCountedArray(text);
    DeleteCountedArray<char16_t>(nullptr);
    EXPECT_EQ(CountedArraySize<char16_t>(nullptr), 0u);
}

TEST(CountedArray, ElementsAreConstructedAndDestroyed)
{
    g_alive = 0;
    Tracked* items = NewCountedArray<Tracked>(5);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(g_alive, 5);
    EXPECT_EQ(items[4].value, 7);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(items) % alignof(Tracked), 0u);
    DeleteCountedArray(items);
    EXPECT_EQ(g_alive, 0);
    // This count times the element size does not fit in size_t. The call must return null before a
    // constructor runs, which the unchanged counter confirms.
    EXPECT_EQ(NewCountedArray<Tracked>(SIZE_MAX / 2), nullptr); // size overflow refused
    EXPECT_EQ(g_alive, 0);
}

// Arrays of 4- and 8-byte elements carry their count and element size in front of data
// aligned for them; an array of no element is still a block of its own, freed like any other.
TEST(CountedArray, EachElementSizeIsInTheHeaderAndAnEmptyArrayIsAValidBlock)
{
    uint32_t* words = NewCountedArray<uint32_t>(3);
    uint64_t* longs = NewCountedArray<uint64_t>(2);
    uint32_t* none = NewCountedArray<uint32_t>(0);
    ASSERT_NE(words, nullptr);
    ASSERT_NE(longs, nullptr);
    ASSERT_NE(none, nullptr) << "no element: a block all the same";
    const struct {
        const void* data;
        size_t count;
        size_t size;
    } cases[] = {{words, 3, 4}, {longs, 2, 8}, {none, 0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const AlignedBlockHeader* header = GetAlignedBlockHeader(c.data);
        EXPECT_EQ(header->size, c.count);
        EXPECT_EQ(header->one, c.size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(c.data) % 8, 0u);
        // The data starts after the beginning of the allocated block, so the data pointer must go
        // back through DeleteCountedArray and not to a plain delete.
        EXPECT_LT(static_cast<const char*>(header->raw), static_cast<const char*>(c.data));
    }
    EXPECT_EQ(CountedArraySize(none), 0u);
    EXPECT_EQ(words[2], 0u) << "value-initialised";
    DeleteCountedArray(words);
    DeleteCountedArray(longs);
    DeleteCountedArray(none);
}
