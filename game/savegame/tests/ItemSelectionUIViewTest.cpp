// The slot list's page on its own: rows and the new-instance row, messages and the confirm
// button, the detail texts, busy, and the overwrite question through the dispatcher of a
// program without dialog pages.
#include "game/savegame/ItemSelectionUIView.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/savegame/SaveItemSelectionUI.h"

using TextLib::TextEntry;

namespace {

struct Page : ::testing::Test {
    // The dispatcher outlives the page, which gives its dialog objects back when it goes.
    ScriptedMessageDispatcher dialogs;
    ItemSelectionUIView view;
    std::vector<int32_t> selected, focused;
    int closed = 0;

    void SetUp() override
    {
        view.SetSelectedCallback([this](int32_t row) { selected.push_back(row); });
        view.SetFocusCallback([this](int32_t row) { focused.push_back(row); });
        view.SetClosedCallback([this] { ++closed; });
        view.SetMessageDispatcher(&dialogs);
    }
    void NeedConfirm(bool need)
    {
        SaveGame::SaveItemSelectionUI::SaveItemSelectionUIOptions options;
        options.SetOption(ZUN::CObjectId("NeedOverwriteConfirm"), need);
        view.SetOptions(&options);
    }
    void Rows(int count)
    {
        for (int i = 0; i < count; ++i) view.AddItem(TextEntry("SLOT", uint16_t(i)), -1);
    }
    // The page's frame, then the dispatcher's.
    void Frame()
    {
        view.Update(1.0f / 30.0f);
        dialogs.ProcessQueue();
        view.Update(1.0f / 30.0f);
    }
};

} // namespace

// Rows go before the given position, or at the end for -1 or a position past it; the new
// row is the only special row; the list model stops at its ends.
TEST_F(Page, RowsAreInsertedWhereAskedAndTheModelStopsAtItsEnds)
{
    ItemSelectionUIView::CustomListModel& model = view.GetListModel();
    EXPECT_EQ(model.GetLastRow(), 0);
    EXPECT_FALSE(model.GetText(0, 0, nullptr));
    view.AddItem(TextEntry("B", 0), -1);
    view.AddItem(TextEntry("C", 0), 7);
    view.AddItem(TextEntry("A", 0), 0);
    EXPECT_TRUE(view.AddSpecialItem(ZUN::CObjectId("NewItemId"), 1));
    EXPECT_FALSE(view.AddSpecialItem(ZUN::CObjectId("OtherItem"), 0));
    EXPECT_EQ(view.GetListChangeCount(), 4u);
    const char* expected[] = {"A", "SAVE_NEW_INSTANCE", "B", "C"};
    ASSERT_EQ(model.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        TextEntry text;
        ASSERT_TRUE(model.GetText(i, 0, &text));
        EXPECT_TRUE(text.HasId(ZUN::CObjectId(expected[i]))) << i;
    }
    EXPECT_FALSE(model.GetText(4, 0, nullptr));
    EXPECT_EQ(model.GetLastRow(), 3);
    EXPECT_EQ(model.Next(3), 3);
    EXPECT_EQ(model.Previous(0), 0);
    EXPECT_EQ(model.Next(1), 2);
    // The first visible rows show the list; the rest are hidden.
    EXPECT_TRUE(view.GetSlot(1).GetLabel().GetText().HasId(ZUN::CObjectId("SAVE_NEW_INSTANCE")));
    EXPECT_TRUE(view.GetSlot(3).IsVisible());
    EXPECT_FALSE(view.GetSlot(4).IsVisible());
}

// Each message sets its text and shows it over its background; the selection button is the
// confirm button; an unknown id is refused.
TEST_F(Page, MessagesShowTheirTextsAndTheSelectionButtonIsTheConfirmButton)
{
    const struct {
        const char* id;
        const char* text;
    } cases[] = {
        {"NewItemMessage", "SAVE_NEW_INSTANCE_DESCRIPTION"},
        {"CorruptMessage", "CORRUPTED_SAVE_DESCRIPTION"},
        {"MissingDLCMessage", "DIALOG_LOAD_MISSING_DLC"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(view.ShowMessage(ZUN::CObjectId(c.id), true)) << c.id;
        EXPECT_TRUE(view.GetMessage().GetText().HasId(ZUN::CObjectId(c.text))) << c.id;
        EXPECT_TRUE(view.GetMessage().IsVisible()) << c.id;
        EXPECT_TRUE(view.GetMessageBackground().IsVisible()) << c.id;
        EXPECT_TRUE(view.ShowMessage(ZUN::CObjectId(c.id), false)) << c.id;
        EXPECT_FALSE(view.GetMessage().IsVisible()) << c.id;
        EXPECT_FALSE(view.GetMessageBackground().IsVisible()) << c.id;
    }
    EXPECT_TRUE(view.ShowMessage(ZUN::CObjectId("SelectionButton"), false));
    EXPECT_TRUE(view.GetConfirmButton().IsDeactivated());
    EXPECT_TRUE(view.ShowMessage(ZUN::CObjectId("SelectionButton"), true));
    EXPECT_FALSE(view.GetConfirmButton().IsDeactivated());
    EXPECT_FALSE(view.ShowMessage(ZUN::CObjectId("OtherMessage"), true));
    EXPECT_TRUE(view.GetTitle().GetText().HasId(ZUN::CObjectId("CHOOSE_A_SLOT")));
    EXPECT_FALSE(view.GetBackButton().IsSelectable());
    EXPECT_FALSE(view.GetConfirmButton().IsSelectable());
}

// The detail texts show the details' rows of their ids and hide the rest.
TEST_F(Page, DetailTextsShowTheRowsOfTheirIds)
{
    SaveGame::ItemDetailRows details;
    details.emplace_back(ZUN::CObjectId("TextInfoTime"), TextEntry("TIME_VALUE", 0));
    details.emplace_back(ZUN::CObjectId("TextInfo01Title"), TextEntry("RALLY", 0));
    details.emplace_back(ZUN::CObjectId("Unshown"), TextEntry("NOTHING", 0));
    view.SetDetails(&details);
    for (int32_t i = 0; i < ItemSelectionUIView::kInfoTexts; ++i) {
        const bool shown = i == 0 || i == 12;
        EXPECT_EQ(view.GetInfoText(i).IsVisible(), shown) << ItemSelectionUIView::InfoObjectName(i);
    }
    EXPECT_TRUE(view.GetInfoText(0).GetText().HasId(ZUN::CObjectId("RALLY")));
    EXPECT_TRUE(view.GetInfoText(12).GetText().HasId(ZUN::CObjectId("TIME_VALUE")));
    EXPECT_STREQ(ItemSelectionUIView::InfoObjectName(12), "TXT_time");
    EXPECT_STREQ(ItemSelectionUIView::InfoTextId(10), "TextInfoDataTitle");
    view.SetDetails(nullptr);
    EXPECT_FALSE(view.GetInfoText(0).IsVisible());
}

// Presses are ignored while busy; ready again, the first row takes the focus and back
// answers -1 whatever row has the focus.
TEST_F(Page, BusyIgnoresPressesAndReadyFocusesTheFirstRow)
{
    Rows(3);
    view.ShowBusy();
    EXPECT_TRUE(view.GetBusyIndicator().IsVisible());
    view.PressBack();
    view.PressRow();
    EXPECT_TRUE(selected.empty());
    view.FocusRow(2);
    EXPECT_FALSE(view.HideBusy());
    EXPECT_FALSE(view.GetBusyIndicator().IsVisible());
    EXPECT_EQ(view.GetFocusedRow(), 0);
    ASSERT_FALSE(focused.empty());
    EXPECT_EQ(focused.back(), 0);
    view.FocusRow(2);
    view.PressBack();
    EXPECT_EQ(selected, std::vector<int32_t>{-1});
}

// A row is chosen at once without the confirmation; with it the overwrite question comes
// first: "Confirm" chooses the focused row, "Bask" returns to the list. The new row never
// asks. With the confirm button off a press does nothing.
TEST_F(Page, OverwritingAsksFirstWhenConfirmationIsNeeded)
{
    Rows(3);
    view.HideBusy();
    view.FocusRow(1);
    view.PressRow();
    EXPECT_EQ(selected, std::vector<int32_t>{1});

    NeedConfirm(true);
    selected.clear();
    view.PressRow();
    EXPECT_TRUE(view.IsOverwriteQuestionPending());
    EXPECT_TRUE(selected.empty());
    dialogs.QueueAnswer("Bask");
    Frame();
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    const ScriptedMessageDispatcher::Request& question = dialogs.GetRequests()[0];
    EXPECT_TRUE(question.dialog.IsEqual(ItemSelectionUIView::kOverwriteDialog));
    ASSERT_EQ(question.expected.size(), 2u);
    EXPECT_TRUE(question.expected[0].IsEqual(ZUN::CObjectId("Confirm")));
    EXPECT_TRUE(question.expected[1].IsEqual(ZUN::CObjectId("Bask")));
    Frame();
    EXPECT_FALSE(view.IsWaitingForConfirmation());
    EXPECT_TRUE(selected.empty()) << "Bask keeps the list";
    EXPECT_EQ(view.GetListModel().GetCount(), 3);

    view.PressRow();
    dialogs.QueueAnswer("Confirm");
    Frame();
    view.FocusRow(2);
    Frame();
    EXPECT_EQ(selected, std::vector<int32_t>{2}) << "the row focused when the answer came";

    // The new row at the top is chosen without a question.
    selected.clear();
    view.SetNewItemShown(true);
    view.FocusRow(0);
    view.PressRow();
    EXPECT_EQ(selected, std::vector<int32_t>{0});

    view.ShowMessage(ZUN::CObjectId("SelectionButton"), false);
    view.FocusRow(1);
    view.PressRow();
    Frame();
    EXPECT_EQ(selected, std::vector<int32_t>{0});
    EXPECT_EQ(dialogs.GetRequests().size(), 2u);
}

// Without a dispatcher the question cannot be asked: the row stays unchosen and nothing
// waits. A page going away withdraws its open question.
TEST_F(Page, TheQuestionNeedsADispatcherAndGoesWithThePage)
{
    Rows(2);
    NeedConfirm(true);
    view.SetMessageDispatcher(nullptr);
    view.PressRow();
    Frame();
    EXPECT_FALSE(view.IsWaitingForConfirmation());
    EXPECT_TRUE(selected.empty());

    {
        ItemSelectionUIView page;
        page.SetMessageDispatcher(&dialogs);
        page.AddItem(TextEntry("SLOT", 0), -1);
        page.SetOptions(nullptr);
        SaveGame::SaveItemSelectionUI::SaveItemSelectionUIOptions options;
        options.SetOption(ZUN::CObjectId("NeedOverwriteConfirm"), true);
        page.SetOptions(&options);
        page.PressRow();
        page.Update(0.0f);
        EXPECT_TRUE(page.IsWaitingForConfirmation());
        EXPECT_EQ(dialogs.GetOpenCount(), 1u);
    }
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
}
