/*
 * Checks the list models that feed rows, texts and pictures to list widgets: stepping between
 * rows, reading by row and column, and refusing rows or keys they cannot hold. The models differ
 * in what a row is: a number of a range, a key of a map, or an entry counted among those that hold
 * anything. Refused keys are watched through an assert hook that counts into a shared global, and
 * change notices through an observer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_DefaultListModel.h"
#include "libs/widget/PTK_DefaultObjectSetModel.h"
#include "libs/widget/PTK_ImageMapListModel.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"
#include "platform/engine/Log.h"

namespace {

// Shared by the hook and the tests. AssertCounter sets it back to zero, so a test reads its own
// asserts.
int g_asserts = 0;
void CountAssert(const char*, const char*) { ++g_asserts; }

// Installs the counting hook for its lifetime and puts the previous one back at the end of the
// scope, also when an ASSERT leaves the test early.
class AssertCounter {
public:
    AssertCounter() : m_previous(ZUN::SetAssertHook(CountAssert)) { g_asserts = 0; }
    ~AssertCounter() { ZUN::SetAssertHook(m_previous); }

private:
    ZUN::AssertHookFn m_previous;
};

// Keys 2, 3 and 7 with the dictionary texts "K2", "K3", "K7".
void FillKeys237(PTK_TextfieldMapListModel& model)
{
    // The keys are given out of order on purpose: the model must still report 2 as the first and 7
    // as the last.
    const PTK_TextfieldMapListModel::Entry entries[] = {
        {7, TextLib::TextEntry("K7", 0)}, {2, TextLib::TextEntry("K2", 0)}, {3, TextLib::TextEntry("K3", 0)}};
    ASSERT_TRUE(model.SetTexts(entries, 3));
}

class ChangeCounter : public IObject {
public:
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override
    {
        // Counts a notice only if it is the list-changed event with a zero argument, so a stray
        // event leaves the count alone.
        if (event == PTK_ListModel::kListChangedEvent && argument == 0) ++changes;
    }
    int changes = 0;
};

} // namespace

TEST(ListIteration, StepsStopAtBothEndsWithoutWrapping)
{
    PTK_DefaultListModel model(0, 4, 1);
    EXPECT_EQ(model.Next(4), 4);
    EXPECT_EQ(model.Next(3), 4);
    EXPECT_EQ(model.Previous(0), 0);
    EXPECT_EQ(model.Previous(1), 0);
    // The interface's own defaults: first and last both 0, so it never steps.
    ListIterationInterface still;
    EXPECT_EQ(still.Next(0), 0);
    EXPECT_EQ(still.Previous(0), 0);
}

TEST(TextfieldMapListModel, StepsBetweenItsKeysAndStaysOnAnAbsentOne)
{
    PTK_TextfieldMapListModel model;
    FillKeys237(model);
    EXPECT_EQ(model.GetFirst(), 2);
    EXPECT_EQ(model.GetLast(), 7);
    struct Case {
        int32_t from;
        int32_t next;
        int32_t previous;
    };
    // Previous of the first key is that key: values stop at the first index.
    const Case cases[] = {{2, 3, 2}, {3, 7, 2}, {7, 7, 3}, {5, 5, 5}, {-1, -1, -1}, {300, 300, 300}};
    // 5 lies between the first and last key but is not a key, so it stays where it is, just like
    // -1 and 300 outside the range.
    for (const Case& c : cases) {
        EXPECT_EQ(model.Next(c.from), c.next) << c.from;
        EXPECT_EQ(model.Previous(c.from), c.previous) << c.from;
    }
}

TEST(TextfieldMapListModel, TextOfAMissingKeyInsideTheRangeIsEmptyAndAddsTheKey)
{
    PTK_TextfieldMapListModel model;
    FillKeys237(model);
    // Starts with an id so that the check below proves GetText clears it.
    TextLib::TextEntry out("SOMETHING", 3);
    // Key 4 lies between 2 and 7, so reading it succeeds and adds an empty entry. The count goes
    // from 3 to 4, and Next(3) now stops at 4 instead of 7.
    EXPECT_TRUE(model.GetText(4, 0, &out));
    EXPECT_TRUE(out.GetId().IsEmpty());
    EXPECT_EQ(model.GetTextCount(), 4u);
    EXPECT_EQ(model.Next(3), 4);

    EXPECT_TRUE(model.GetText(7, 0, &out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("K7")));
    EXPECT_FALSE(model.GetText(7, 1, &out));
    // 8 and 1 lie outside the keys 2 to 7, so they are refused and, unlike 4, not added.
    EXPECT_FALSE(model.GetText(8, 0, &out));
    EXPECT_FALSE(model.GetText(1, 0, &out));
    EXPECT_EQ(model.GetTextCount(), 4u);
    EXPECT_EQ(model.HasTextColumns(), 1);
}

TEST(TextfieldMapListModel, AnEmptyMapHasNoRowsAndAddsNone)
{
    PTK_TextfieldMapListModel model;
    TextLib::TextEntry out;
    EXPECT_EQ(model.GetFirst(), -1);
    EXPECT_EQ(model.GetLast(), -1);
    // In an empty map row -1 equals both the first and the last key, so a plain range check would
    // let it through and add it.
    EXPECT_FALSE(model.GetText(-1, 0, &out));
    EXPECT_EQ(model.GetTextCount(), 0u);
}

TEST(TextfieldMapListModel, KeysOutsideAByteAreRefusedWholeInsteadOfAliasing)
{
    AssertCounter counter;
    PTK_TextfieldMapListModel model;
    FillKeys237(model);
    // 258 cut down to a byte is 2, which would overwrite "K2". Key 1 alone would be fine, but the
    // whole set is refused, so the first key stays 2.
    const PTK_TextfieldMapListModel::Entry bad[] = {{1, TextLib::TextEntry("A", 0)}, {258, TextLib::TextEntry("B", 0)}};
    EXPECT_FALSE(model.SetTexts(bad, 2));
    EXPECT_EQ(g_asserts, 1);
    EXPECT_EQ(model.GetFirst(), 2);
    EXPECT_EQ(model.GetTextCount(), 3u);
    const PTK_TextfieldMapListModel::Entry negative[] = {{-1, TextLib::TextEntry("A", 0)}};
    EXPECT_FALSE(model.SetTexts(negative, 1));
    // 256 cut down to a byte is 0, so the check below makes sure row 0 was not locked instead.
    EXPECT_FALSE(model.SetRowState(256, PTK_ListModel::kRowLocked));
    EXPECT_EQ(model.GetRowState(0), PTK_ListModel::kRowNormal);
}

TEST(TextfieldMapListModel, ALaterEntryOfTheSameKeyWinsAndRowStatesAreKeyed)
{
    PTK_TextfieldMapListModel model;
    const PTK_TextfieldMapListModel::Entry entries[] = {{1, TextLib::TextEntry("FIRST", 0)},
                                                        {1, TextLib::TextEntry("SECOND", 0)}};
    ASSERT_TRUE(model.SetTexts(entries, 2));
    TextLib::TextEntry out;
    ASSERT_TRUE(model.GetText(1, 0, &out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("SECOND")));
    EXPECT_TRUE(model.SetRowState(1, PTK_ListModel::kRowDisabled));
    EXPECT_EQ(model.GetRowState(1), PTK_ListModel::kRowDisabled);
    EXPECT_EQ(model.GetRowState(2), PTK_ListModel::kRowNormal);
    // A row beyond a byte does not read the state of its low byte.
    EXPECT_EQ(model.GetRowState(257), PTK_ListModel::kRowNormal);
}

TEST(ImageMapListModel, AKeysPictureServesThatColumnOfEveryRow)
{
    PTK_ImageMapListModel model;
    EXPECT_EQ(model.GetFirst(), -1);
    EXPECT_EQ(model.GetLast(), -1);
    ASSERT_TRUE(model.SetImageName(0, "IMG_zero"));
    ASSERT_TRUE(model.SetImageName(3, "IMG_three"));
    EXPECT_EQ(model.GetFirst(), 0);
    EXPECT_EQ(model.GetLast(), 3);
    // The keys stand for columns here: column 0 finds "IMG_zero" for any of these rows, even 42,
    // far past GetLast, while column 1 has no key and fails.
    for (int32_t row : {0, 1, 3, 42}) {
        ZUN::CObjectId id;
        EXPECT_TRUE(model.GetImage(row, 0, &id)) << row;
        EXPECT_TRUE(id.EqualsName("IMG_zero")) << row;
        EXPECT_FALSE(model.GetImage(row, 1, &id)) << row;
    }
    TextLib::TextEntry out;
    EXPECT_FALSE(model.GetText(0, 0, &out));
    EXPECT_EQ(model.HasImageColumns(), 1);
    EXPECT_EQ(model.HasTextColumns(), 0);
    AssertCounter counter;
    // 256 would wrap to 0 and replace "IMG_zero", which the last check rules out.
    EXPECT_FALSE(model.SetImageName(256, "IMG_wrapped"));
    ZUN::CObjectId id;
    ASSERT_TRUE(model.GetImage(0, 0, &id));
    EXPECT_TRUE(id.EqualsName("IMG_zero"));
}

TEST(DefaultObjectSetModel, CountsTheDistinctRowsThatHoldAnything)
{
    PTK_DefaultObjectSetModel model;
    EXPECT_EQ(model.GetLast(), -1);
    model.SetRowText(0, TextLib::TextEntry("STYLE_A", 0));
    model.SetRowText(1, TextLib::TextEntry("STYLE_B", 0));
    // Row 1 now has both a text and a picture but counts once, so two rows hold something and the
    // last index is 1.
    model.SetRowImage(1, "IMG_b");
    EXPECT_EQ(model.GetLast(), 1);
    model.SetRowImage(2, "IMG_c");
    EXPECT_EQ(model.GetLast(), 2);

    PTK_DefaultObjectSetModel sparse;
    sparse.SetRowText(5, TextLib::TextEntry("ONLY", 0));
    // One row holds something, so the last index is 1 - 1 = 0, although that row is number 5.
    EXPECT_EQ(sparse.GetLast(), 0);
}

TEST(DefaultObjectSetModel, TextsAndPicturesIgnoreTheColumn)
{
    PTK_DefaultObjectSetModel model;
    model.SetRowText(1, TextLib::TextEntry("STYLE_B", 0));
    model.SetRowText(1, TextLib::TextEntry("STYLE_B2", 0));
    model.SetRowImage(1, "IMG_b");
    TextLib::TextEntry out;
    EXPECT_TRUE(model.GetText(1, 3, &out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("STYLE_B2")));
    EXPECT_FALSE(model.GetText(0, 0, &out));
    // A failed read also clears the entry, so the text of row 1 does not linger.
    EXPECT_TRUE(out.GetId().IsEmpty());
    ZUN::CObjectId id;
    EXPECT_TRUE(model.GetImage(1, 7, &id));
    EXPECT_TRUE(id.EqualsName("IMG_b"));
    EXPECT_FALSE(model.GetImage(0, 0, &id));
}

TEST(DefaultListModel, RowsAreTheNumbersOfItsRange)
{
    PTK_DefaultListModel model;
    EXPECT_EQ(model.GetFirst(), 0);
    EXPECT_EQ(model.GetLast(), 100);
    TextLib::TextEntry out;
    ASSERT_TRUE(model.GetText(42, 0, &out));
    EXPECT_EQ(out.GetLiteralText(), u"42");
    EXPECT_FALSE(model.GetText(42, 1, &out));

    PTK_DefaultListModel even(0, 9, 2);
    // The range 0 to 9 in steps of 2 reaches 0, 2, 4, 6 and 8, so the last row is 8 and not the
    // given end.
    EXPECT_EQ(even.GetLast(), 8);
    EXPECT_EQ(even.Next(6), 8);
    EXPECT_EQ(even.Next(8), 8);
    EXPECT_EQ(even.Previous(2), 0);
    EXPECT_EQ(even.Previous(0), 0);
    // A step of zero and an end before the start are refused, and the old range and step stay in
    // force.
    EXPECT_FALSE(even.SetRange(0, 10, 0));
    EXPECT_FALSE(even.SetRange(5, 1, 1));
    EXPECT_EQ(even.GetStep(), 2);
}

TEST(ListModel, ObserversHearTheListChangedEvent)
{
    PTK_TextfieldMapListModel model;
    ChangeCounter observer;
    model.AddObserver(&observer);
    model.NotifyListChanged();
    EXPECT_EQ(observer.changes, 1);
    // The notice was counted once above. The observer is taken off because it is destroyed before
    // the model.
    model.RemoveObserver(&observer);
    PTK_DefaultListModel numbers(0, 3, 1);
    EXPECT_TRUE(numbers.IsValidIndex(3));
    EXPECT_FALSE(numbers.IsValidIndex(4));
    EXPECT_FALSE(numbers.IsValidIndex(-1));
}
