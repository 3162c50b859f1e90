// Typed online values: inline and shared storage, copies outliving their source, sizes by
// type, equality, and the orderings the statistics rows sort by.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "libs/network/base/NetAttribute.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/statistics/StatField.h"
#include "platform/engine/Log.h"

namespace net_attribute_test {

using NET::NetAttribute;

// Pins the boundary between the two kinds of storage. The size includes the terminator, so 14
// characters make 15 bytes and stay inline, while 15 characters make 16 and go to a shared block.
TEST(NetAttribute, FifteenByteTextIsInlineSixteenIsShared)
{
    const std::string fifteen(14, 'a'); // 14 characters and the terminator
    const std::string sixteen(15, 'b');
    NetAttribute small(fifteen.c_str(), false);
    NetAttribute large(sixteen.c_str(), false);
    EXPECT_EQ(small.GetSize(), 15u);
    EXPECT_FALSE(small.IsShared());
    // Compares addresses, not text: with false as second argument the attribute keeps its own
    // copy.
    EXPECT_NE(small.GetData(), static_cast<const void*>(fifteen.c_str()));
    EXPECT_EQ(large.GetSize(), 16u);
    EXPECT_TRUE(large.IsShared());
    EXPECT_STREQ(large.GetText(), sixteen.c_str());
    EXPECT_EQ(small.GetType(), NetAttribute::kTypeText);
}

TEST(NetAttribute, SharedBlockOutlivesTheFirstCopy)
{
    const std::string text = "a text long enough to share its block";
    // On the heap so that the original can be destroyed before its copies.
    NetAttribute* first = new NetAttribute(text.c_str(), false);
    NetAttribute copy(*first);
    NetAttribute assigned;
    assigned = copy;
    EXPECT_EQ(copy.GetData(), first->GetData()); // one block for all copies
    EXPECT_EQ(first->GetShareCount(), 3);
    // The block must neither gain nor lose a holder here. Letting go of the old block without care
    // could free the very one being assigned.
    assigned = copy; // assigning the block it already holds
    EXPECT_EQ(first->GetShareCount(), 3);
    delete first;
    EXPECT_EQ(copy.GetShareCount(), 2);
    EXPECT_STREQ(copy.GetText(), text.c_str());
    // Clear gives up one of the two remaining shares; the last holder must still read the text.
    copy.Clear();
    EXPECT_EQ(assigned.GetShareCount(), 1);
    EXPECT_STREQ(assigned.GetText(), text.c_str());
    assigned = assigned; // self-assignment keeps the value
    EXPECT_EQ(assigned.GetShareCount(), 1);
    EXPECT_STREQ(assigned.GetText(), text.c_str());
}

TEST(NetAttribute, InlineCopyPointsAtItsOwnValue)
{
    NetAttribute* first = new NetAttribute("short", false);
    NetAttribute copy(*first);
    // An inline value lives inside the object. A copy that took over the pointer would point into
    // the original and dangle after the delete below.
    EXPECT_NE(copy.GetData(), first->GetData());
    delete first;
    EXPECT_STREQ(copy.GetText(), "short");
}

TEST(NetAttribute, BorrowedTextStaysWithTheCaller)
{
    char buffer[] = "borrowed value of more than sixteen bytes";
    // True as second argument keeps the caller's pointer. The text is long enough for a shared
    // block, yet none is made, and the caller must keep the buffer alive and will see its own
    // changes through the attribute.
    NetAttribute a(buffer, true);
    EXPECT_TRUE(a.IsBorrowed());
    EXPECT_FALSE(a.IsShared());
    EXPECT_EQ(a.GetData(), static_cast<const void*>(buffer));
    buffer[0] = 'B';
    EXPECT_EQ(a.GetText()[0], 'B');
}

TEST(NetAttribute, SettingItsOwnDataAgainChangesNothing)
{
    NetAttribute a("a text long enough to share its block", false);
    const void* data = a.GetData();
    // The source is the attribute's own block. Releasing it before copying would read freed
    // memory, so the block has to stay, address included.
    a.SetText(a.GetText());
    EXPECT_EQ(a.GetData(), data);
    EXPECT_STREQ(a.GetText(), "a text long enough to share its block");
}

TEST(NetAttribute, SizesAndDataByType)
{
    const NetAttribute i32(int32_t(-7));
    const NetAttribute i64(uint64_t(0x1122334455667788ull));
    const NetAttribute f(2.5f);
    // A byte reports size 0 and no data in the by-type calls, just like an unset value. It is
    // reached through GetByte and told apart by its type.
    NetAttribute byte;
    byte.SetByte(0xAB);
    // At 20 bytes the block is over the inline limit; the elements not listed are zero.
    const uint8_t bytes[20] = {1, 2, 3};
    const NetAttribute block(bytes, 20, false);
    const NetAttribute none;
    struct Case {
        const NetAttribute* value;
        uint32_t type;
        uint32_t size;
        bool hasData;
    } cases[] = {
        {&i32, NetAttribute::kTypeInt32, 4, true},   {&i64, NetAttribute::kTypeInt64, 8, true},
        {&f, NetAttribute::kTypeFloat, 4, true},     {&byte, NetAttribute::kTypeByte, 0, false},
        {&block, NetAttribute::kTypeBlock, 20, true}, {&none, NetAttribute::kTypeNone, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value->GetType(), c.type);
        EXPECT_EQ(c.value->GetSizeByType(), c.size) << "type " << c.type;
        EXPECT_EQ(c.value->GetDataByType() != nullptr, c.hasData) << "type " << c.type;
    }
    EXPECT_EQ(i32.GetInt32(), -7);
    EXPECT_EQ(i64.GetInt64(), 0x1122334455667788ull);
    EXPECT_EQ(f.GetFloat(), 2.5f);
    EXPECT_EQ(byte.GetByte(), 0xAB);
    EXPECT_EQ(std::memcmp(block.GetData(), bytes, 20), 0);
    EXPECT_FALSE(none.IsSet());
    EXPECT_TRUE(byte.IsByte());
}

TEST(NetAttribute, Equality)
{
    const uint8_t bytes[4] = {1, 2, 3, 4};
    const NetAttribute blockA(bytes, 4, false);
    const NetAttribute blockB(bytes, 4, false);
    EXPECT_FALSE(blockA == blockB); // blocks never compare equal
    // Not even an object compared with itself is equal when it holds a block.
    EXPECT_FALSE(blockA == blockA);
    EXPECT_TRUE(NetAttribute(int32_t(3)) == NetAttribute(int32_t(3)));
    // The types must match first: integer 3 and float 3.0 differ.
    EXPECT_FALSE(NetAttribute(int32_t(3)) == NetAttribute(3.0f));
    EXPECT_TRUE(NetAttribute(uint64_t(9)) == NetAttribute(uint64_t(9)));
    // Text is compared by content, so a copied and a borrowed value can be equal although their
    // storage differs.
    EXPECT_TRUE(NetAttribute("some text value of length", false) == NetAttribute("some text value of length", true));
    EXPECT_FALSE(NetAttribute("abc", false) == NetAttribute("abd", false));
    // Two unset values are not equal under this operator, whereas NetAttributeSame treats them as
    // the same.
    EXPECT_FALSE(NetAttribute() == NetAttribute());
}

TEST(NetAttribute, OrderingsTreatMissingValuesAsSmallest)
{
    const NetAttribute none;
    const NetAttribute one(int32_t(1));
    const NetAttribute two(int32_t(2));
    EXPECT_TRUE(NET::NetAttributeLess(none, one));
    EXPECT_FALSE(NET::NetAttributeLess(one, none));
    // Less must be false for two equal values, missing ones included; standard sorting relies on
    // such a strict ordering.
    EXPECT_FALSE(NET::NetAttributeLess(none, none));
    EXPECT_TRUE(NET::NetAttributeSame(none, none));
    EXPECT_FALSE(NET::NetAttributeSame(none, one));
    EXPECT_TRUE(NET::NetAttributeLess(one, two));
    EXPECT_TRUE(NET::NetAttributeGreater(two, one));
    EXPECT_FALSE(NET::NetAttributeGreater(one, one));
    EXPECT_TRUE(NET::NetAttributeGreater(one, none));
    // The low 32 bits of 1 << 40 are zero, so a comparison cut to 32 bits would put it below 5 and
    // fail here.
    EXPECT_TRUE(NET::NetAttributeLess(NetAttribute(uint64_t(5)), NetAttribute(uint64_t(1ull << 40))));
    EXPECT_TRUE(NET::NetAttributeLess(NetAttribute(-1.5f), NetAttribute(0.25f)));
}

TEST(NetAttribute, WriteStatFieldCarriesItsValueAndIds)
{
    // The two small ids differ, so swapping them would show, and the player id needs more than 32
    // bits, so cutting it short would show too.
    const NET::CWriteStatField field(7, 0xABCDEF0123ull, 3, NetAttribute(int32_t(42)));
    EXPECT_EQ(field.GetWriteFieldId(), 7);
    EXPECT_EQ(field.GetPlayerId(), 0xABCDEF0123ull);
    EXPECT_EQ(field.GetFieldId(), 3);
    EXPECT_EQ(field.GetInt32(), 42);
    const NET::CWriteStatField none;
    EXPECT_EQ(none.GetFieldId(), 0);
    EXPECT_EQ(none.GetPlayerId(), 0u);
    EXPECT_FALSE(none.IsSet());
}

// At namespace scope because the hook is a lambda without captures, which can still reach a
// global.
int g_iTableReports = 0;

TEST(NetAttribute, AnAppendToAFullTableIsRefusedReportedAndChangesNothing)
{
    auto table = std::make_unique<NET::NetAttributeContainer>();
    for (int32_t i = 0; i < NET::NetAttributeContainer::kCapacity; ++i)
        ASSERT_TRUE(table->Add(("key" + std::to_string(i)).c_str(), NetAttribute(i))) << i;
    ASSERT_EQ(table->GetCount(), 64);

    g_iTableReports = 0;
    // The hook is global to the program. The old one is put back right after the single Add,
    // before any check, so later reports are not counted here.
    const ZUN::AssertHookFn saved = ZUN::SetAssertHook([](const char*, const char*) { ++g_iTableReports; });
    const bool added = table->Add("mapname", NetAttribute("Rally", false));
    ZUN::SetAssertHook(saved);
    EXPECT_FALSE(added);
    EXPECT_EQ(g_iTableReports, 1) << "the refusal is reported";
    EXPECT_EQ(table->GetCount(), 64);
    // Entry 63 is the one a faulty append would most likely overwrite, so both its name and its
    // value are checked.
    const NET::NetAttributeContainer::Entry& last = *(table->end() - 1);
    EXPECT_STREQ(last.m_szName, "key63");
    EXPECT_EQ(last.m_oValue.GetInt32(), 63) << "the last entry stays as it was";

    // Emptied, the table takes values again; a long name is cut at 32 characters.
    table->Clear();
    // The name comes from a temporary that is gone by the next line, so the entry must hold a
    // copy. 40 characters go in and 32 remain, with a terminator that strlen can find.
    EXPECT_TRUE(table->Add(std::string(40, 'n').c_str(), NetAttribute(int32_t(1))));
    EXPECT_EQ(std::strlen(table->begin()->m_szName), NET::NetAttributeContainer::kNameLength);
}

} // namespace
