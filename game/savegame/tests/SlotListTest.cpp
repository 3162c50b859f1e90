// The slot list as the save flows use it: the interface over a recording page (rows, the
// new-instance row, marks, details, answers, closing), the page itself with the dialog
// dispatcher of a program without dialog pages, and both together on the shipped movie.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/savegame/ItemSelectionUIView.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/savesystem/SelectableList.h"
#include "game/savegame/tests/SlotListTestSupport.h"
#include "libs/widget/tests/DialogTestSupport.h"

using namespace SlotListTest;

namespace {

struct SlotList : ::testing::Test {
    // The view outlives the slot list, which cuts the view's callbacks when it goes.
    RecordingView view;
    SaveItemSelectionUI ui;
    RecordingLoader* loader = nullptr;
    std::unique_ptr<SaveSystem::SelectableList> listed = std::make_unique<SaveSystem::SelectableList>();
    SaveSystem::SelectableList& list() { return *listed; }
    SaveItemSelectionUI::SaveItemSelectionResponse* response = nullptr;
    SaveItemSelectionUI::SaveItemSelectionUIOptions* options = nullptr;

    void SetUp() override
    {
        RegisterTestConverter();
        auto l = std::make_unique<RecordingLoader>();
        l->view = &view;
        loader = l.get();
        ASSERT_TRUE(ui.RegisterPageLoader(SaveItemSelectionUI::kItemSelectionPage, std::move(l)));
        ASSERT_TRUE(ui.RegisterPackageUI(kPackage, SaveItemSelectionUI::kItemSelectionPage, kConverterId.Get64()));
        response = static_cast<SaveItemSelectionUI::SaveItemSelectionResponse*>(ui.CreateResponse());
        options = static_cast<SaveItemSelectionUI::SaveItemSelectionUIOptions*>(ui.CreateOptions());
    }
    void TearDown() override
    {
        SaveSystem::IItemSelectionUI::IItemSelectionResponse* r = response;
        SaveSystem::IItemSelectionUI::IItemSelectionUIOptions* o = options;
        ui.DestroyResponse(r);
        ui.DestroyOptions(o);
        EXPECT_EQ(r, nullptr);
        EXPECT_EQ(o, nullptr);
    }
    // The flow's order: list set, shown busy, items published, updated, ready.
    void List(std::vector<std::unique_ptr<SelectableObj>> items)
    {
        list().Begin(items.size());
        for (auto& item : items) list().Commit(std::move(item));
        list().Publish();
        list().End();
    }
    bool ShowListed(int32_t maxInstances, bool newButton)
    {
        options->SetOption(ZUN::CObjectId("MaxInstances"), maxInstances);
        options->SetOption(ZUN::CObjectId("LetShowNewInstanceButton"), newButton);
        ui.SetItemList(&list());
        if (!ui.Show(kPackage, response, options)) return false;
        ui.ShowBusy();
        ui.UpdateItems();
        ui.ShowReady();
        return true;
    }
    std::string Response() const
    {
        const ZUN::CObjectId id = response->GetResponse();
        for (const char* name : {kWaiting, kSelected, "BACK_RESPONSE", "CLOSING_RESPONSE", "CLOSED_RESPONSE"})
            if (id.IsEqual(ZUN::CObjectId(name))) return name;
        return id.IsEmpty() ? "" : "?";
    }
};

} // namespace

// The new row appears only when allowed, with a positive maximum not yet reached; it is
// row 0 and answers with no item, the rows after it stand for the listed instances.
TEST_F(SlotList, TheNewRowComesOnlyWhileThereIsRoom)
{
    const struct {
        int32_t max;
        int listed;
        bool allowed;
        bool newRow;
    } cases[] = {
        {3, 3, true, false}, {3, 2, true, true}, {0, 1, true, false}, {-1, 1, true, false}, {3, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "max " << c.max << ", listed " << c.listed << ", allowed " << c.allowed);
        view = RecordingView();
        listed = std::make_unique<SaveSystem::SelectableList>();
        std::vector<std::unique_ptr<SelectableObj>> items;
        for (int i = 0; i < c.listed; ++i) items.push_back(Item(i + 1));
        List(std::move(items));
        ASSERT_TRUE(ShowListed(c.max, c.allowed));
        EXPECT_EQ(Response(), kWaiting);
        EXPECT_EQ(ui.GetState(), SaveItemSelectionUI::kStateShown);
        EXPECT_EQ(ui.IsNewRowShown(), c.newRow);
        EXPECT_EQ(view.newShown, c.newRow);
        ASSERT_EQ(view.rows.size(), size_t(c.listed + (c.newRow ? 1 : 0)));
        if (c.newRow) {
            ASSERT_EQ(view.specials.size(), 1u);
            EXPECT_EQ(view.specials[0].first, IItemSelectionUIView::kNewItemId.Get64());
            EXPECT_EQ(view.specials[0].second, 0);
            EXPECT_TRUE(view.rows[0].HasId(ZUN::CObjectId("SAVE_NEW_INSTANCE")));
            view.selected(0);
            EXPECT_EQ(Response(), kSelected);
            EXPECT_EQ(response->GetSelectedItem(), nullptr);
            view.selected(2);
            ASSERT_NE(response->GetSelectedItem(), nullptr);
            EXPECT_EQ(response->GetSelectedItem()->m_iSlot, 2);
        } else {
            EXPECT_TRUE(view.specials.empty());
            view.selected(0);
            ASSERT_NE(response->GetSelectedItem(), nullptr);
            EXPECT_EQ(response->GetSelectedItem()->m_iSlot, 1);
        }
        EXPECT_TRUE(ui.Close(false));
        EXPECT_EQ(Response(), "CLOSED_RESPONSE");
    }
}

// Titles come from the converter, rejected headers are marked; entries are added once, and
// those published between two updates are appended in list order.
TEST_F(SlotList, EachInstanceIsListedOnceWithItsTitleOrItsMark)
{
    list().Begin(4);
    list().Commit(Item(4));
    list().Commit(Item(90));
    list().Publish();
    ASSERT_TRUE(ShowListed(5, false));
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_TRUE(view.rows[0] == TextEntry("SLOT", 4));
    EXPECT_TRUE(view.rows[1].HasId(ZUN::CObjectId("CORRUPTED_SAVE")));
    ui.UpdateItems();
    EXPECT_EQ(view.rows.size(), 2u) << "nothing new, nothing added";

    list().Commit(Item(91));
    list().Commit(Item(7));
    list().Publish();
    list().End();
    ui.UpdateItems();
    ASSERT_EQ(view.rows.size(), 4u);
    EXPECT_TRUE(view.rows[2].HasId(ZUN::CObjectId("MISSING_DLC_SAVE")));
    EXPECT_TRUE(view.rows[3] == TextEntry("SLOT", 7));
    EXPECT_EQ(ui.GetLastShown(), 3);
}

// The focused row's details and marks: a damaged or incomplete instance shows its message
// and keeps the confirm button off unless damaged items may be chosen; a good one shows
// its details with the button on and no message.
TEST_F(SlotList, TheFocusedInstanceShowsItsDetailsOrItsMark)
{
    std::vector<std::unique_ptr<SelectableObj>> items;
    items.push_back(Item(3));
    items.push_back(Item(90));
    items.push_back(Item(91));
    items.push_back(Item(5, SelectableObj::kStateCorrupted));
    items.push_back(Item(6, SelectableObj::kStateMissing));
    List(std::move(items));
    const struct {
        int32_t row;
        bool letCorrupted;
        bool button;
        bool corrupt;
        bool missingContent;
        size_t details;
    } cases[] = {
        {0, false, true, false, false, 1}, {1, false, false, true, false, 0}, {1, true, true, true, false, 0},
        {2, false, false, false, true, 0}, {3, false, false, true, false, 0}, {3, true, true, true, false, 0},
        {4, false, false, false, false, 0},
    };
    ASSERT_TRUE(ShowListed(8, false));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << ", damaged allowed " << c.letCorrupted);
        options->SetOption(ZUN::CObjectId("LetSelectCorruptedItems"), c.letCorrupted);
        view.messages.clear();
        view.focus(c.row);
        EXPECT_EQ(view.Message(IItemSelectionUIView::kSelectionButton), c.button);
        EXPECT_EQ(view.Message(IItemSelectionUIView::kCorruptMessage), c.corrupt);
        EXPECT_EQ(view.Message(IItemSelectionUIView::kMissingDLCMessage), c.missingContent);
        EXPECT_FALSE(view.Message(IItemSelectionUIView::kNewItemMessage));
        ASSERT_EQ(view.details, &ui.GetDetails());
        EXPECT_EQ(ui.GetDetails().size(), c.details);
    }
    view.focus(0);
    ASSERT_EQ(ui.GetDetails().size(), 1u);
    EXPECT_TRUE(ui.GetDetails()[0].second == TextEntry("DETAIL", 3));
}

// On the new row: the button on and the new-instance message.
TEST_F(SlotList, TheNewRowInvitesANewInstance)
{
    std::vector<std::unique_ptr<SelectableObj>> items;
    items.push_back(Item(1, SelectableObj::kStateCorrupted));
    List(std::move(items));
    ASSERT_TRUE(ShowListed(2, true));
    view.focus(0);
    EXPECT_TRUE(view.Message(IItemSelectionUIView::kSelectionButton));
    EXPECT_TRUE(view.Message(IItemSelectionUIView::kNewItemMessage));
    view.focus(1);
    EXPECT_TRUE(view.Message(IItemSelectionUIView::kCorruptMessage)) << "row 1 is the damaged instance";
    EXPECT_FALSE(view.Message(IItemSelectionUIView::kSelectionButton));
}

// Below the new row, row n stands for listed item n - 1; a row past the list chooses
// nothing and leaves the answer as it was (a new save must not be taken for it).
TEST_F(SlotList, RowsBelowTheNewRowChooseTheItemAboveAndRowsPastTheListNothing)
{
    std::vector<std::unique_ptr<SelectableObj>> items;
    for (int i = 0; i < 3; ++i) items.push_back(Item(10 + i));
    List(std::move(items));
    ASSERT_TRUE(ShowListed(5, true));
    ASSERT_TRUE(ui.IsNewRowShown());

    view.selected(3);
    EXPECT_EQ(Response(), kSelected);
    ASSERT_NE(response->GetSelectedItem(), nullptr);
    EXPECT_EQ(response->GetSelectedItem()->m_iSlot, 12) << "row 3 is item 2";

    view.selected(0);
    EXPECT_EQ(Response(), kSelected);
    EXPECT_EQ(response->GetSelectedItem(), nullptr) << "row 0 is the new save";

    response->SetSelection(nullptr);
    response->SetResponse(ZUN::CObjectId(kWaiting));
    for (int32_t row : {4, 9}) {
        view.selected(row);
        EXPECT_EQ(Response(), kWaiting) << row;
        EXPECT_EQ(response->GetSelectedItem(), nullptr) << row;
    }
    EXPECT_TRUE(ui.Close(false));
}

// Back answers "BACK_RESPONSE"; closing is heard as closing then closed, the page's loader
// closes it, and everything of the selection is forgotten (the converter too).
TEST_F(SlotList, BackThenCloseEndsTheSelection)
{
    List({});
    EXPECT_EQ(ui.GetState(), SaveItemSelectionUI::kStateNew);
    ASSERT_TRUE(ShowListed(3, true));
    EXPECT_EQ(TestConverter::alive, 1);
    view.selected(-1);
    EXPECT_EQ(Response(), "BACK_RESPONSE");

    // The page reports its close while the loader closes it: hold it back to see closing.
    IItemSelectionUIView::ClosedCallback closed = std::move(view.closed);
    view.closed = nullptr;
    EXPECT_TRUE(ui.Close(true));
    EXPECT_EQ(Response(), "CLOSING_RESPONSE");
    EXPECT_EQ(ui.GetState(), SaveItemSelectionUI::kStateClosing);
    EXPECT_EQ(loader->closes, 1);
    closed();
    EXPECT_EQ(Response(), "CLOSED_RESPONSE");
    EXPECT_EQ(ui.GetState(), SaveItemSelectionUI::kStateClosed);
    EXPECT_EQ(ui.GetView(), nullptr);
    EXPECT_EQ(ui.GetLastShown(), -1);
    EXPECT_FALSE(ui.IsNewRowShown());
    EXPECT_EQ(TestConverter::alive, 0);

    // Nothing open: a close answers false and the response hears nothing.
    response->SetResponse(ZUN::CObjectId(kWaiting));
    EXPECT_FALSE(ui.Close(false));
    EXPECT_EQ(Response(), kWaiting);
}

// The list waits for the player only once it is filled: from its ShowReady until the next
// ShowBusy or its close (a script's press told while it still fills would be lost).
TEST_F(SlotList, TheListIsReadyFromItsShowReadyUntilBusyOrClosed)
{
    list().Begin(2);
    list().Commit(Item(1));
    list().Commit(Item(2));
    list().Publish();
    list().End();
    EXPECT_FALSE(ui.IsListReady());
    ui.SetItemList(&list());
    ASSERT_TRUE(ui.Show(kPackage, response, options));
    EXPECT_FALSE(ui.IsListReady()) << "shown, not filled yet";
    ui.ShowBusy();
    ui.UpdateItems();
    EXPECT_FALSE(ui.IsListReady()) << "still busy";
    ui.ShowReady();
    EXPECT_TRUE(ui.IsListReady());
    ui.ShowBusy();
    EXPECT_FALSE(ui.IsListReady()) << "busy again";
    ui.ShowReady();
    ASSERT_TRUE(ui.IsListReady());
    EXPECT_TRUE(ui.Close(false));
    EXPECT_FALSE(ui.IsListReady()) << "closed";
}

// Show refuses without a response, for an unknown package, a package whose page is not
// registered, or a page that does not open; the response is left as it was.
TEST_F(SlotList, ShowRefusesWhatItCannotOpen)
{
    List({});
    ui.SetItemList(&list());
    EXPECT_FALSE(ui.Show(kPackage, nullptr, options));
    EXPECT_FALSE(ui.Show(ZUN::CObjectId("Rally"), response, options));
    ASSERT_TRUE(ui.RegisterPackageUI(ZUN::CObjectId("Rally"), ZUN::CObjectId("NoSuchPage"), kConverterId.Get64()));
    EXPECT_FALSE(ui.Show(ZUN::CObjectId("Rally"), response, options));
    loader->fail = true;
    EXPECT_FALSE(ui.Show(kPackage, response, options));
    EXPECT_EQ(loader->opens, 1);
    EXPECT_EQ(Response(), "");
    EXPECT_EQ(ui.GetState(), SaveItemSelectionUI::kStateNew);
    // A package registered again takes the new page.
    ASSERT_TRUE(ui.RegisterPackageUI(ZUN::CObjectId("Rally"), SaveItemSelectionUI::kItemSelectionPage,
                                     kConverterId.Get64()));
    EXPECT_EQ(ui.GetPackageCount(), 2u);
    loader->fail = false;
    EXPECT_TRUE(ui.Show(ZUN::CObjectId("Rally"), response, options));
    EXPECT_TRUE(ui.Close(false));
}

TEST_F(SlotList, APageIdIsRegisteredOnce)
{
    EXPECT_FALSE(ui.RegisterPage("Menu\\other.mwf", SaveItemSelectionUI::kItemSelectionPage));
    EXPECT_TRUE(ui.RegisterPage("Menu\\other.mwf", ZUN::CObjectId("OtherPage")));
    EXPECT_FALSE(ui.RegisterPageLoader(ZUN::CObjectId("ThirdPage"), nullptr));
    EXPECT_EQ(ui.GetPageCount(), 2u);
}

// Options: a value set twice is replaced; one never set reads empty.
TEST(SlotListOptions, OptionsReadBackWhatWasSetLast)
{
    SaveItemSelectionUI::SaveItemSelectionUIOptions options;
    EXPECT_EQ(options.GetOption(ZUN::CObjectId("MaxInstances")).GetType(), ZUN::GVariant::kEmpty);
    options.SetOption(ZUN::CObjectId("MaxInstances"), int32_t(3));
    options.SetOption(ZUN::CObjectId("MaxInstances"), int32_t(5));
    options.SetOption(ZUN::CObjectId("NeedOverwriteConfirm"), true);
    EXPECT_EQ(options.GetOption(ZUN::CObjectId("MaxInstances")).GetInt(), 5);
    EXPECT_TRUE(options.GetOption(ZUN::CObjectId("NeedOverwriteConfirm")).GetBool());
}

// The slot list on the shipped page: the movie opens on the owner's player with the page's
// view, the rows bind and show the listed titles, pressing a row's button answers with its
// instance, back answers back, and closing the movie is heard as closed.
TEST(SlotListPage, TheShippedPageListsChoosesAndCloses)
{
    // Read before the player points the installation at the test's folder.
    std::vector<uint8_t> movie;
    std::string error;
    {
        DialogTest::ParseXmlText parse;
        ASSERT_TRUE(
            MovieXmlSource::BuildFile(QEL_SAMPLE_FILES "/Menu/multi_selection_dialog.mwf.xml", &movie, &error))
            << error;
    }
    DialogTest::DialogPlayer player;
    DialogTest::WriteBytes("Menu/multi_selection_dialog.mwf", movie);
    RegisterTestConverter();

    ScriptedMessageDispatcher dialogs;
    SaveItemSelectionUI ui;
    ui.SetPageOwner(&player.player);
    ui.SetMessageDispatcher(&dialogs);
    ASSERT_TRUE(ui.RegisterPage(SaveItemSelectionUI::kItemSelectionMovie, SaveItemSelectionUI::kItemSelectionPage));
    ui.RegisterPackageUI(kPackage, SaveItemSelectionUI::kItemSelectionPage, kConverterId.Get64());
    SaveSystem::SelectableList list;
    list.Begin(2);
    list.Commit(Item(4));
    list.Commit(Item(6));
    list.End();
    SaveSystem::IItemSelectionUI::IItemSelectionResponse* response = ui.CreateResponse();
    SaveSystem::IItemSelectionUI::IItemSelectionUIOptions* options = ui.CreateOptions();
    options->SetOption(ZUN::CObjectId("MaxInstances"), int32_t(3));
    options->SetOption(ZUN::CObjectId("LetShowNewInstanceButton"), true);
    ui.SetItemList(&list);
    ASSERT_TRUE(ui.Show(kPackage, response, options));
    ui.ShowBusy();
    ui.UpdateItems();
    ui.ShowReady();
    auto* page = dynamic_cast<ItemSelectionUIView*>(ui.GetView());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(player.player.GetMovieCount(), 1u);
    player.Step(3);

    ASSERT_TRUE(page->GetSlot(2).IsBound());
    EXPECT_TRUE(page->GetSlot(0).GetLabel().GetText().HasId(ZUN::CObjectId("SAVE_NEW_INSTANCE")));
    EXPECT_TRUE(page->GetSlot(2).GetLabel().GetText() == TextEntry("SLOT", 6));
    EXPECT_FALSE(page->GetSlot(3).IsVisible());
    EXPECT_TRUE(page->GetTitle().IsBound());
    EXPECT_TRUE(page->GetInfoText(12).IsBound());

    // The movie's focus on the second row's button: the first instance's details.
    page->OnFocusChanged(CXR_ZPlacedObjRef(page->GetSlot(1).GetObject()));
    EXPECT_EQ(page->GetFocusedRow(), 1);
    EXPECT_TRUE(page->GetInfoText(1).GetText() == TextEntry("DETAIL", 4));

    CXR_ZTransitionSlot press;
    press.Set("BTN_slot03", 0, page->GetSlot(2).GetObject());
    EXPECT_EQ(page->OnTransition(press), 0);
    EXPECT_EQ(page->GetFocusedRow(), 2);
    ASSERT_TRUE(response->GetResponse().IsEqual(ZUN::CObjectId(kSelected)));
    ASSERT_NE(response->GetSelectedItem(), nullptr);
    EXPECT_EQ(response->GetSelectedItem()->m_iSlot, 6);
    ASSERT_EQ(ui.GetDetails().size(), 1u) << "the focused instance's details";
    EXPECT_TRUE(page->GetInfoText(1).GetText() == TextEntry("DETAIL", 6));

    press.Set("PCBTN_back", 0, page->GetBackButton().GetObject());
    page->OnTransition(press);
    EXPECT_TRUE(response->GetResponse().IsEqual(ZUN::CObjectId("BACK_RESPONSE")));

    EXPECT_TRUE(ui.Close(false));
    EXPECT_TRUE(response->GetResponse().IsEqual(ZUN::CObjectId("CLOSED_RESPONSE")));
    EXPECT_EQ(player.player.GetMovieCount(), 0u);
    EXPECT_EQ(ui.GetView(), nullptr);
    EXPECT_EQ(TestConverter::alive, 0);
    ui.DestroyResponse(response);
    ui.DestroyOptions(options);
}
