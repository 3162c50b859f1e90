// The ordered set of dictionaries: slots, names, the look-up cache and reloading.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "libs/genericlib/ReportSink.h"
#include "libs/text/MissingTextKeys.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"
#include "libs/text/ZTextDictionary.h"
#include "cmake/TestTempFolder.h"

namespace {

// Builds a file image from source lines. A source that fails is recorded by EXPECT but does not
// stop the test, which then goes on with whatever the image holds.
std::vector<uint8_t> Image(const std::string& source)
{
    TextDictionaryBuilder builder;
    std::vector<uint8_t> image;
    EXPECT_TRUE(builder.ParseSource(source, nullptr));
    EXPECT_TRUE(builder.Build(&image, nullptr));
    return image;
}

// Writes a dictionary file and answers the name to load it by (its ".xml" name: the set
// replaces the extension).
std::string WriteDictionary(const std::string& title, const std::string& source)
{
    std::vector<uint8_t> image = Image(source);
    std::string base = QelTest::TempFolder() + title;
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before its name is handed back.
    std::ofstream(base + ".ztd", std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    return base + ".xml";
}

// The view points into the dictionary's own image and is good only while that dictionary stays
// loaded. A missing text reads as an empty view, so tests that care about the marker itself call
// GetString.
std::u16string_view Text(TextDictionarySet& set, const char* name, uint32_t row = 0)
{
    return set.GetString(ZUN::CObjectId(name), row);
}

TEST(TextDictionarySet, LowerSlotWinsAndNamesAreLoadedOnce)
{
    TextDictionarySet set;
    std::string first = WriteDictionary("SetFirst", "SHARED = first\nONLY_FIRST = 1\n");
    std::string second = WriteDictionary("SetSecond", "SHARED = second\nONLY_SECOND = 2\n");
    ASSERT_TRUE(set.LoadDictionary(first.c_str()));
    ASSERT_TRUE(set.LoadDictionary(second.c_str()));
    EXPECT_EQ(Text(set, "SHARED"), u"first");
    EXPECT_EQ(Text(set, "ONLY_SECOND"), u"2");
    // The same name again (any extension) fills no second slot.
    std::string sameOtherExtension = first.substr(0, first.size() - 4) + ".ztd";
    EXPECT_FALSE(set.LoadDictionary(sameOtherExtension.c_str()));
    // The two files took slots 0 and 1; a second copy of the first would have shown up in slot 2.
    EXPECT_EQ(set.GetDictionary(2), nullptr);
    EXPECT_TRUE(set.HasString(ZUN::CObjectId("ONLY_FIRST"), 0));
    // The entry exists but has one row, so row 1 is not there.
    EXPECT_FALSE(set.HasString(ZUN::CObjectId("ONLY_FIRST"), 1));
}

TEST(TextDictionarySet, UnloadingDropsItsCachedTexts)
{
    TextDictionarySet set;
    std::string first = WriteDictionary("CacheFirst", "SHARED = first\n");
    std::string second = WriteDictionary("CacheSecond", "SHARED = second\n");
    set.LoadDictionary(first.c_str());
    set.LoadDictionary(second.c_str());
    EXPECT_EQ(Text(set, "SHARED"), u"first"); // now cached
    // The generation is asked of the class, not of this set, so other tests may have moved it; the
    // test compares it with an earlier reading and not with a fixed number.
    uint32_t before = TextDictionarySet::GetGeneration();
    ASSERT_TRUE(set.UnloadDictionary(first.c_str()));
    EXPECT_NE(TextDictionarySet::GetGeneration(), before);
    // A cached answer that outlived its dictionary would still say "first" here, out of an image
    // that is gone.
    EXPECT_EQ(Text(set, "SHARED"), u"second");
    EXPECT_FALSE(set.UnloadDictionary(first.c_str()));
}

TEST(TextDictionarySet, EmptyIdAndMissingTextsGiveTheMarker)
{
    TextDictionarySet set;
    set.LoadDictionary(WriteDictionary("Marker", "A = a\n").c_str());
    // Three ways to miss: an id without a name, a key no dictionary has, and a key whose entry
    // lacks the row. IsMissing compares the address, so an empty text that really is in a
    // dictionary would not pass.
    EXPECT_TRUE(CXR_ZTextDictionary::IsMissing(set.GetString(ZUN::CObjectId(), 0)));
    EXPECT_TRUE(CXR_ZTextDictionary::IsMissing(set.GetString(ZUN::CObjectId("B"), 0)));
    EXPECT_TRUE(CXR_ZTextDictionary::IsMissing(set.GetString(ZUN::CObjectId("A"), 1)));
}

namespace {
// The receiver is a plain function without state of its own, so what it hears is collected in a
// global, which the test clears before use.
std::vector<std::string> g_refused;
void HearRefusal(const char* source, const std::string& text) { g_refused.push_back(std::string(source) + ": " + text); }
} // namespace

TEST(TextDictionarySet, MissingFileIsAnEmptyDictionaryAndDamagedOneNone)
{
    g_refused.clear();
    ReportSink::SetReceiver(&HearRefusal);
    TextDictionarySet set;
    std::string missing = QelTest::TempFolder() + "NoSuchTexts.xml";
    // A file that does not exist still fills a slot, here 0, with a dictionary of no entries. The
    // damaged file below would therefore have gone to slot 1.
    ASSERT_TRUE(set.LoadDictionary(missing.c_str()));
    ASSERT_NE(set.GetDictionary(0), nullptr);
    EXPECT_EQ(set.GetDictionary(0)->GetEntryCount(), 0u);

    std::string damaged = QelTest::TempFolder() + "Damaged.ztd";
    // These 23 bytes are longer than the 20-byte header, so there is a header to read: the
    // characters "na" at offset 12 give a count of 0x616E entries, far more than the file could
    // hold.
    std::ofstream(damaged, std::ios::binary) << "not a dictionary at all";
    EXPECT_FALSE(set.LoadDictionary(damaged.c_str()));
    EXPECT_EQ(set.GetDictionary(1), nullptr);
    // Taken off before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise leave the receiver installed for later tests.
    ReportSink::SetReceiver(nullptr);
    // The damaged file is named with the reason, not dropped in silence; the missing one is
    // no fault.
    ASSERT_EQ(g_refused.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(g_refused[0].rfind("texts: " + damaged + ": ", 0), 0u) << g_refused[0];
    EXPECT_NE(g_refused[0].find("; its texts are left out"), std::string::npos) << g_refused[0];
    // The right side is the message with nothing between the file name and the ending; being
    // longer proves that a reason was given.
    EXPECT_GT(g_refused[0].size(), ("texts: " + damaged + ": ; its texts are left out").size()) << g_refused[0];
    // A name without an extension cannot be a dictionary's.
    EXPECT_FALSE(set.LoadDictionary("NoExtension"));
}

TEST(TextDictionarySet, ThirtyTwoSlotsAtMost)
{
    TextDictionarySet set;
    std::vector<uint8_t> image = Image("A = a\n");
    // One image under 32 different names: the names tell the slots apart, not the contents.
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE(set.AddDictionaryImage(("Slot" + std::to_string(i) + ".ztd").c_str(), image.data(), image.size()));
    EXPECT_FALSE(set.AddDictionaryImage("Slot32.ztd", image.data(), image.size()));
    EXPECT_EQ(set.FindSlot("Slot32.ztd"), -1);
    // Slots fill from 0 upwards, so the last one added is found at 31, even when asked for with
    // another extension.
    EXPECT_EQ(set.FindSlot("Slot31.xml"), 31);
}

TEST(TextDictionarySet, ReloadTakesNewFilesAndKeepsImagesGivenInMemory)
{
    TextDictionarySet set;
    std::string file = WriteDictionary("Reloaded", "A = old\n");
    std::vector<uint8_t> dlc = Image("DLC_TEXT = from the package\n");
    set.LoadDictionary(file.c_str());
    set.AddDictionaryImage("dlc.bin", dlc.data(), dlc.size());
    EXPECT_EQ(Text(set, "A"), u"old");
    // Writes over the same file while the set still holds the old image; the new text can appear
    // only through the reload.
    WriteDictionary("Reloaded", "A = new\n");
    set.ReloadAll();
    EXPECT_EQ(Text(set, "A"), u"new");
    // This dictionary has no file to be read again, so a reload that dropped everything first
    // would lose it.
    EXPECT_EQ(Text(set, "DLC_TEXT"), u"from the package");
}

TEST(TextDictionarySet, OwnedDictionaryFallsBackToTheSet)
{
    TextDictionarySet set;
    std::vector<uint8_t> shared = Image("COMMON = common\n");
    set.AddDictionaryImage("Common.ztd", shared.data(), shared.size());
    // The owner's own file need not exist. Its folder and title with ".ztd" name the dictionary,
    // so Movie.mwf leads to Movie.ztd, written below.
    std::string owner = QelTest::TempFolder() + "Movie.mwf";
    std::vector<uint8_t> own = Image("OWN = own\n");
    std::ofstream(QelTest::TempFolder() + "Movie.ztd", std::ios::binary)
        .write(reinterpret_cast<const char*>(own.data()), own.size());
    // The dictionary keeps the pointer to the owner's name and not a copy, so `owner` must outlive
    // it. It fills no slot of the set, and the test destroys it itself.
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::Load(&set, owner.c_str(), nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::u16string_view(d->GetString(ZUN::CObjectId("OWN"), 0)), u"own");
    EXPECT_EQ(std::u16string_view(d->GetString(ZUN::CObjectId("COMMON"), 0)), u"common");
    EXPECT_TRUE(d->HasString(ZUN::CObjectId("COMMON"), 0));
    CXR_ZTextDictionary::Destroy(d);
}

TEST(TextDictionarySet, NamesMatchUpToTheirFirstDot)
{
    EXPECT_TRUE(TextDictionarySet::SameName("Menu\\Career.xml", "Menu\\Career.ztd"));
    EXPECT_TRUE(TextDictionarySet::SameName("Career", "Career.ztd"));
    // Case counts: a name that differs in one capital is another dictionary.
    EXPECT_FALSE(TextDictionarySet::SameName("career.ztd", "Career.ztd"));
    EXPECT_FALSE(TextDictionarySet::SameName("Career2.ztd", "Career.ztd"));
}

} // namespace

namespace {

std::vector<std::string> g_told;

void Hear(const char* source, const std::string& text) { g_told.push_back(std::string(source) + ": " + text); }

} // namespace

TEST(TextDictionarySet, AKeyInNoDictionaryIsToldOnceByItsName)
{
    // The list of missing keys is shared by the whole process and earlier tests have asked for
    // missing texts, so it is emptied before anything is counted.
    MissingTextKeys::Clear();
    g_told.clear();
    ReportSink::SetReceiver(&Hear);
    TextDictionarySet set;
    set.LoadDictionary(WriteDictionary("Told", "THERE = here\n").c_str());
    TextLib::TextEntry named("NOWHERE_KEY", 0);
    // Three rounds over two keys make six misses, yet each key is reported once.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(CXR_ZTextDictionary::IsMissing(set.GetString(ZUN::CObjectId("NOWHERE_KEY"), 0)));
        // An id made from a bare hash has no name to show, so it is told as '#' and sixteen
        // hexadecimal digits.
        EXPECT_TRUE(CXR_ZTextDictionary::IsMissing(set.GetString(ZUN::CObjectId::FromHash(0x1234), 0)));
    }
    EXPECT_EQ(Text(set, "THERE"), u"here");
    ReportSink::SetReceiver(nullptr);
    EXPECT_EQ(g_told, (std::vector<std::string>{"texts: the text key NOWHERE_KEY is in no dictionary",
                                                "texts: the text key #0000000000001234 is in no dictionary"}));
    EXPECT_EQ(MissingTextKeys::Get(), (std::vector<std::string>{"NOWHERE_KEY", "#0000000000001234"}));
    // A set that holds no dictionary yet has nothing missing.
    TextDictionarySet empty;
    empty.GetString(ZUN::CObjectId("NOT_LOADED_YET"), 0);
    // The receiver is already off by now, so the list is what shows it: it stays at the two keys
    // from before.
    EXPECT_EQ(MissingTextKeys::Get().size(), 2u);
}
