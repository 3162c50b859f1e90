// A saved photo's files read back for the gallery: the fixed-name record split into the
// shown texts (exactly ten fields or the photo is corrupted), the driver "custom" shown as
// the custom-driver text, and only the saved icon accepted as the preview.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/contentbrowser/PhotoContentDecorator.h"
#include "libs/contentbrowser/PictureContent.h"
#include "libs/genericlib/LittleEndian.h"
#include "platform/render/RenderObject.h"
#include "platform/render/Texture.h"

namespace {

// Writes each UTF-16 unit low byte first, as the saved record holds it, with a two-byte zero at
// the end unless told otherwise. "ab" becomes 61 00 62 00 00 00 in hex.
std::vector<uint8_t> Wide(const std::u16string& text, bool terminated = true)
{
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    if (terminated) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Builds an image file: a 24-byte header with the mark, width, height and format at bytes 0, 4, 8
// and 12, then the pixels. For 320 x 176 in format 2 that is 24 + 320 * 176 * 4 = 225304 bytes. A
// non-zero extra changes only the length, so the header no longer agrees with the data.
std::vector<uint8_t> Image(uint32_t w, uint32_t h, uint32_t format, int64_t extra = 0)
{
    std::vector<uint8_t> bytes(24, 0);
    std::memcpy(bytes.data(), "QTXS", 4);
    ZUN::StoreLittleEndian<uint32_t>(bytes.data() + 4, w);
    ZUN::StoreLittleEndian<uint32_t>(bytes.data() + 8, h);
    ZUN::StoreLittleEndian<uint32_t>(bytes.data() + 12, format);
    // The width is widened first, so the whole product is worked out in 64 bits.
    const int64_t pixels = int64_t(w) * h * (format == 3 ? 3 : 4) + extra;
    bytes.resize(size_t(24 + pixels), 0);
    return bytes;
}

// Does not copy: the result points into the vector. The vector must outlive the Decorate call,
// which is why the tests keep each one in a named variable.
ContentItemData File(const char* id, const std::vector<uint8_t>& bytes)
{
    return ContentItemData{ZUN::CObjectId(id), bytes.data(), bytes.size()};
}

// A missing entry gives "?", so a comparison fails with a readable value where a null pointer
// would crash the test.
std::u16string Literal(const TextLib::TextEntry* e) { return e ? std::u16string(e->GetLiteralText()) : u"?"; }

// The ten fields in order: day, month, year, hour, minute, second, category, driver, rally and
// car. The tests append to this text to get wrong field counts.
const std::u16string kGood = u"15,12,2026,21,30,05,Group B,Jo Bloggs,Rally Sweden,Car X";

class PhotoDecorating : public ::testing::Test {
protected:
    // Runs after the test body, when its pictures are destroyed. A texture still counted here was
    // leaked by the decorator or by a picture.
    void TearDown() override { EXPECT_EQ(m_live, ZUN::CRenderObject::GetLiveCount()); }
    int64_t m_live = ZUN::CRenderObject::GetLiveCount();
    PhotoContentDecorator m_decorator;
};

TEST_F(PhotoDecorating, TenFieldsGiveTheDateTheThreeNamesAndTheCategory)
{
    PictureContent item("Photo1");
    const auto name = Wide(kGood);
    m_decorator.Decorate(item, {File("FixedName", name)});
    EXPECT_FALSE(item.IsCorrupted());
    // Ten fields become four entries and one plain text. The first six make up the date, the
    // driver, rally and car get an entry each, and the category goes to the separate text list.
    ASSERT_EQ(item.GetTextEntryCount(), 4u);
    const TextLib::TextEntry* date = item.GetTextEntry(0);
    EXPECT_TRUE(date->HasId(ZUN::CObjectId("DATE_TIME_FORMAT")));
    // The values are compared as text, not numbers, so the leading zero of "05" has to survive.
    const std::pair<const char16_t*, const char16_t*> params[] = {
        {u"dd", u"15"}, {u"mm", u"12"}, {u"yyyy", u"2026"}, {u"hh", u"21"}, {u"min", u"30"}, {u"ss", u"05"}};
    for (const auto& [param, value] : params) {
        const TextLib::TextEntryParam* p = date->FindParam(param);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, TextLib::TextEntryParam::kLiteral);
        EXPECT_EQ(std::u16string(p->text), std::u16string(value));
    }
    EXPECT_EQ(Literal(item.GetTextEntry(1)), u"Jo Bloggs");
    EXPECT_EQ(Literal(item.GetTextEntry(2)), u"Rally Sweden");
    EXPECT_EQ(Literal(item.GetTextEntry(3)), u"Car X");
    ASSERT_EQ(item.GetTextCount(), 1u);
    EXPECT_EQ(*item.GetText(0), "Group B");
}

TEST_F(PhotoDecorating, TheDriverCustomInAnyCaseShowsTheCustomDriverText)
{
    for (const std::u16string driver : {u"custom", u"CUSTOM", u"CuStOm"}) {
        PictureContent item("Photo");
        const auto name = Wide(u"01,01,2027,00,00,00,Cat," + driver + u",Rally,Car");
        m_decorator.Decorate(item, {File("FixedName", name)});
        ASSERT_EQ(item.GetTextEntryCount(), 4u);
        EXPECT_TRUE(item.GetTextEntry(1)->HasId(ZUN::CObjectId("CUSTOM_DRIVER")));
        // The entry refers to a text by id and carries no literal, so the word typed in the record
        // is not what the page shows.
        EXPECT_FALSE(item.GetTextEntry(1)->HasLiteralText());
    }
    PictureContent other("Photo");
    // "Customer" starts with "custom" but must stay as it is: the whole field is compared, not its
    // beginning.
    const auto name = Wide(u"01,01,2027,00,00,00,Cat,Customer,Rally,Car");
    m_decorator.Decorate(other, {File("FixedName", name)});
    EXPECT_EQ(Literal(other.GetTextEntry(1)), u"Customer");
}

TEST_F(PhotoDecorating, AnyOtherFieldCountMarksThePhotoCorrupted)
{
    struct Row {
        std::u16string text;
        const char* why;
    };
    const Row rows[] = {
        {kGood + u",", "a trailing comma makes 11 fields"},
        {u"15,12,2026,21,30,05,Group B,Jo Bloggs,Rally Sweden", "nine fields"},
        {u"", "empty"},
        {kGood + u",,", "twelve"},
    };
    for (const Row& row : rows) {
        PictureContent item("Photo");
        const auto name = Wide(row.text);
        m_decorator.Decorate(item, {File("FixedName", name)});
        EXPECT_TRUE(item.IsCorrupted()) << row.why;
        // The field count is checked before anything is added, so a bad record leaves no
        // half-filled picture behind.
        EXPECT_EQ(item.GetTextEntryCount(), 0u) << row.why;
        EXPECT_EQ(item.GetTextCount(), 0u) << row.why;
    }
}

TEST_F(PhotoDecorating, TheRecordIsSplitWithinItsBytesOnly)
{
    // No terminator: the text ends with the bytes (an odd last byte is not read).
    auto bytes = Wide(kGood, false);
    // Adds one byte, half of a UTF-16 unit. Reading it as a comma would give 11 fields, and
    // reading its other half would go past the buffer.
    bytes.push_back(',');
    auto fields = PhotoContentDecorator::SplitFixedName(bytes.data(), bytes.size());
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[9], u"Car X");
    // Bytes past the given size are never looked at, even when they would add fields.
    auto longer = Wide(kGood + u",Extra");
    // The size is in bytes, two for each unit, so it ends just after "Car X". The ",Extra" behind
    // it would make an eleventh field.
    fields = PhotoContentDecorator::SplitFixedName(longer.data(), kGood.size() * 2);
    EXPECT_EQ(fields.size(), 10u);
    // A 0 unit ends the text early.
    auto early = Wide(u"a,b");
    // Byte 2 is the start of the second unit, so the data reads "a", 0, ",b". The split stops at
    // the 0 and returns one field, where the full text would give two.
    early.insert(early.begin() + 2, {0, 0});
    EXPECT_EQ(PhotoContentDecorator::SplitFixedName(early.data(), early.size()).size(), 1u);
}

TEST_F(PhotoDecorating, OnlyTheSavedIconIsAcceptedAsThePreview)
{
    {
        PictureContent item("Photo");
        // The one accepted shape: 320 x 176, format 2, and a length that matches the header
        // exactly.
        const auto icon = Image(320, 176, 2);
        m_decorator.Decorate(item, {File("Preview", icon)});
        EXPECT_FALSE(item.IsCorrupted());
        ASSERT_EQ(item.GetTextureCount(), 1u);
        EXPECT_EQ(item.GetTexture(0)->GetWidth(), 320u);
        EXPECT_EQ(item.GetTexture(0)->GetHeight(), 176u);
    }
    struct Row {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    std::vector<uint8_t> foreign = Image(320, 176, 2);
    // Only the first byte of the mark is changed. Size and format stay right, so the mark alone
    // must cause the refusal.
    foreign[0] = 'X';
    // The rows with another format or size have data of the length Image works out for them, so
    // they are not refused for being short or long. The last row has 10 bytes, fewer than the 24
    // of the header, and must be refused before any header field is read.
    const Row rows[] = {
        {Image(320, 176, 2, -1), "one byte short"},
        {Image(320, 176, 2, 1), "one byte over"},
        {Image(320, 176, 3), "another format"},
        {Image(1280, 720, 2), "another size"},
        {Image(320, 176, 7), "an unknown format"},
        {foreign, "not an image"},
        {std::vector<uint8_t>(10, 0), "shorter than a header"},
    };
    for (const Row& row : rows) {
        PictureContent item("Photo");
        m_decorator.Decorate(item, {File("Preview", row.bytes)});
        EXPECT_TRUE(item.IsCorrupted()) << row.why;
        EXPECT_EQ(item.GetTextureCount(), 0u) << row.why;
    }
}

TEST_F(PhotoDecorating, AFileWithoutDataCorruptsThePhotoButTheOthersAreStillTaken)
{
    PictureContent item("Photo");
    const auto name = Wide(kGood);
    const auto icon = Image(320, 176, 2);
    // Placed first on purpose: had the decorator stopped at the file without data, neither the
    // texts nor the texture below would be there. The "Upload" file holds a valid record too, yet
    // the entries stay at 4, so its id keeps it from being read as a second one.
    std::vector<ContentItemData> files = {ContentItemData{ZUN::CObjectId("Photo"), nullptr, 0},
                                          File("FixedName", name), File("Preview", icon),
                                          File("Upload", name)};
    m_decorator.Decorate(item, files);
    EXPECT_TRUE(item.IsCorrupted());
    EXPECT_EQ(item.GetTextEntryCount(), 4u);
    EXPECT_EQ(item.GetTextureCount(), 1u);
}

TEST_F(PhotoDecorating, ItemsThatAreNotPicturesAreLeftAlone)
{
    // A content item that is not a PictureContent. It is given a file without data, which marks a
    // picture as corrupted, so the flag staying clear shows that the decorator turned the item
    // away.
    struct Other : ContentItem {
        Other() : ContentItem("x") {}
        bool IsLoaded() const override { return false; }
        bool HasPreview() const override { return false; }
        int32_t GetKind() const override { return 1; }
    } other;
    m_decorator.Decorate(other, {ContentItemData{ZUN::CObjectId("FixedName"), nullptr, 0}});
    EXPECT_FALSE(other.IsCorrupted());
}

} // namespace
