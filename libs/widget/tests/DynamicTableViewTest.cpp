// The dynamic table view sets its table up from its descriptor's settings when shown, and
// fills it with the rows its page's controller names in "Controller/MenuBarQuery".
#include "libs/widget/DynamicTableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ValueFormatters.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"

namespace DynamicTableViewTesting {

// One row's data. The text query "Points, 0, Number" used further down finds m_iPoints through its
// registered name "Points", not through the C++ name.
struct Driver {
    int32_t m_iPoints = 0;
    ZUN_METADATA_DECLARE(Driver);
};

struct DriverList {
    // Registered under the name "Driver", which is the part of "Controller.Drivers/Driver" after
    // the slash.
    ZUN::CGrowableArray<Driver> m_aDriver;
    ZUN_METADATA_DECLARE(DriverList);
};

// What a standings controller publishes as "Controller": the path of its rows, and the rows.
struct Controller {
    // The part before the slash is the name PageData inserts m_Drivers under, and the part after
    // it is a member of DriverList. Both must change together with those registrations or the path
    // reaches nothing.
    const char* m_pszMenuBarQuery = "Controller.Drivers/Driver";
    DriverList m_Drivers;
    ZUN_METADATA_DECLARE(Controller);
};

// A controller that names no rows.
struct QuietController {
    int32_t m_iFocus = 0;
    ZUN_METADATA_DECLARE(QuietController);
};

ZUN_METADATA_DEFINE(Driver, "DynamicTableViewTesting::Driver")
{
    c.Member("Points", &Driver::m_iPoints);
}
ZUN_METADATA_DEFINE(DriverList, "DynamicTableViewTesting::DriverList")
{
    c.Member("Driver", &DriverList::m_aDriver);
}
ZUN_METADATA_DEFINE(Controller, "DynamicTableViewTesting::Controller")
{
    // The view looks the path up as "Controller/MenuBarQuery", so this registered name is what
    // ties the controller to the view.
    c.Member("MenuBarQuery", &Controller::m_pszMenuBarQuery);
    c.Member("Drivers", &Controller::m_Drivers);
}
ZUN_METADATA_DEFINE(QuietController, "DynamicTableViewTesting::QuietController")
{
    c.Member("Focus", &QuietController::m_iFocus);
}

// The context is given the addresses of controller and of its m_Drivers, so a test can change the
// rows in place and the next ReceiveData sees them without inserting anything again.
struct PageData {
    ZUN::CXR_MetadataRegistryContext context;
    Controller controller;
    explicit PageData(std::initializer_list<int32_t> points)
    {
        // EmplaceBack returns the new element, so {10, 20, 30} becomes three drivers in that
        // order.
        for (int32_t p : points) controller.m_Drivers.m_aDriver.EmplaceBack()->m_iPoints = p;
        context.InsertObject("Controller", &controller);
        // The list needs an entry of its own, because the query path starts with the dotted name
        // "Controller.Drivers".
        context.InsertObject("Controller.Drivers", &controller.m_Drivers);
    }
};

// One row object "BTN_row00", top level.
std::vector<uint8_t> RowMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    MovieWriter::ButtonRecord record;
    record.character = 1;
    // Character 2 is a button whose single record shows shape 1. It is placed under the default
    // row prefix plus "00", so row 0 of a table has an object to bind to.
    w.DefineButton(2, {record}, MovieActions());
    MovieWriter::Place place;
    place.character = 2;
    place.depth = 1;
    place.name = "BTN_row00";
    w.PlaceObject2(place);
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    // EXPECT is used because an ASSERT returns without a value and cannot stand in a function that
    // returns the bytes.
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// SetUp leaves the view created but not shown. A test first changes the settings it needs and then
// calls OnShow, because the table is built from them at the first show.
class DynamicTablePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> bytes = RowMovie();
        const int32_t key = player.OpenMovieImage("Menu\\Table.mwf", bytes.data(), bytes.size(), true);
        movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        // One update of a thirtieth of a second is one frame of this 30 frames per second movie,
        // so the button is placed before the view is made.
        player.Update(1.0f / 30.0f);
        view = static_cast<Widgets::DynamicTableView*>(
            Widgets::Descriptors::CreateViewObject<Widgets::DynamicTableView>(movie, "Table", nullptr));
        view->SetPlayer(&player);
        movie->SetView(view, 0);
    }
    // TearDown runs before the fixture's members are destroyed, so the player and its movie still
    // exist while the view is deleted.
    void TearDown() override { MemDeleteObject(view); }

    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    Widgets::DynamicTableView* view = nullptr;
};

} // namespace DynamicTableViewTesting

using DynamicTableViewTesting::DynamicTablePage;

TEST_F(DynamicTablePage, ShowingBuildsDisabledLooksAndTheHighlightedOnesWhenHighlightable)
{
    // The flags follow from the view's settings and can be read before a table is built.
    EXPECT_EQ(view->GetLayoutFlags(), PTK_TableRow::kDisabledLayout);
    view->SetHighlightable(true);
    EXPECT_EQ(view->GetLayoutFlags(), PTK_TableRow::kDisabledLayout | PTK_TableRow::kAlternativeLayout);
    view->SetNumRows(3);
    view->SetNumTableTexts(1);
    view->SetHighlightedRowPrefix("MOV_sel");
    view->AddTableText(0, "TXT_name");
    // Slot 5 lies past the single text asked for above. The table must still build, with slot 0
    // unaffected.
    view->AddTableText(5, "TXT_nowhere");
    view->OnShow();

    PTK_Table& table = view->GetTable();
    ASSERT_TRUE(table.IsBuilt());
    EXPECT_EQ(table.GetRowCount(), 3u);
    // 12 is 8 for the disabled look plus 4 for the alternative one. The test without highlighting
    // gets 8 alone.
    EXPECT_EQ(table.GetLayoutFlags(), 12u);
    EXPECT_TRUE(table.IsHighlightable()) << "rows are buttons by default";
    // Names are the prefix plus a two-digit row number: row 2 gives "BTN_row02", the disabled look
    // appends "_dis" after the number, and the highlighted look puts the same number after its own
    // prefix.
    PTK_TableRow& row = table.GetRow(2);
    EXPECT_STREQ(row.m_oNormal.GetName(), "BTN_row02") << "the default row prefix";
    EXPECT_STREQ(row.m_oDisabled.GetName(), "BTN_row02_dis");
    EXPECT_STREQ(row.m_oAlternative.GetName(), "MOV_sel02");
    EXPECT_FALSE(row.HasLayout(PTK_TableRow::kLockedLayout));
    EXPECT_STREQ(row.m_oAlternative.GetLabel(0)->GetName(), "TXT_name") << "named in every look";

    // The table is already built, so the new count of 5 must not reach it.
    view->SetNumRows(5);
    view->OnShow();
    EXPECT_EQ(table.GetRowCount(), 3u) << "shown again, the rows stay";
}

TEST_F(DynamicTablePage, WithoutHighlightRowsHaveNormalAndDisabledLooksAndBindFirst)
{
    view->SetNumRows(2);
    view->SetRowsAreButtons(false);
    view->OnShow();
    PTK_Table& table = view->GetTable();
    EXPECT_EQ(table.GetLayoutFlags(), 8u);
    // One set for the normal look, which has no flag of its own here, plus one for the disabled
    // look.
    EXPECT_EQ(table.GetSetsPerRow(), 2u);
    EXPECT_FALSE(table.IsHighlightable());
    // The view passes the placed object on to its table. True means a row took it, which the next
    // check confirms for row 0.
    EXPECT_TRUE(view->OnObjectEvent(movie->GetDisplayList()->FindPlacedByName("BTN_row00")));
    EXPECT_NE(table.GetRow(0).m_oNormal.GetObject(), nullptr) << "the row took its object";
}

namespace DynamicTableViewTesting {

// The text of a row's first label in its normal look, "-" when the row is hidden.
std::string RowText(PTK_Table& table, uint32_t row)
{
    // A marker other than the empty string keeps a hidden row apart from a shown row without text.
    if (table.GetRow(row).GetState() == PTK_ListModel::kRowHidden) return "-";
    const std::u16string& text = table.GetRow(row).m_oNormal.GetLabel(0)->GetText().GetLiteralText();
    // Each UTF-16 unit is narrowed to one char, which is enough for the digits these tests read.
    return std::string(text.begin(), text.end());
}

} // namespace DynamicTableViewTesting

using DynamicTableViewTesting::RowText;

TEST_F(DynamicTablePage, ItsRowsAreTheQueryTheControllerNamesAndFollowEachNewPageData)
{
    // The text query below names the "Number" formatter, so the formatters are registered first.
    Widgets::RegisterDefaultValueFormatters();
    // Four rows for three drivers leave one spare: it must hide at first and fill when a fourth
    // driver is added.
    view->SetNumRows(4);
    view->SetNumTableTexts(1);
    view->AddTableText(0, "TXT_points");
    view->SetTextQuery("Points, 0, Number");
    view->OnShow();
    DynamicTableViewTesting::PageData data({10, 20, 30});
    // Binding gives the table its model and the model its column description. The rows come later,
    // with ReceiveData.
    view->BindDataRequesters(&data.context);
    PTK_Table& table = view->GetTable();
    EXPECT_EQ(table.GetModel(), &view->GetModel()) << "bound: the table shows the view's model";
    ASSERT_EQ(view->GetModel().GetTextColumns().size(), 1u) << "the description went to the model";

    view->ReceiveData(&data.context);
    EXPECT_EQ(view->GetModel().GetRowCount(), 3u);
    EXPECT_EQ(RowText(table, 0), "10");
    EXPECT_EQ(RowText(table, 2), "30");
    EXPECT_EQ(RowText(table, 3), "-") << "no fourth row";
    EXPECT_EQ(view->GetDataReceivedCount(), 1u) << "the view's own data handling ran";

    // The same context is received again after its objects changed in place: row 0 goes from 10 to
    // 15, and row 3, hidden until now, shows 40.
    data.controller.m_Drivers.m_aDriver.EmplaceBack()->m_iPoints = 40;
    data.controller.m_Drivers.m_aDriver[0].m_iPoints = 15;
    view->ReceiveData(&data.context);
    EXPECT_EQ(RowText(table, 0), "15");
    EXPECT_EQ(RowText(table, 3), "40");

    // Page data whose controller names no rows leaves them as they were.
    ZUN::CXR_MetadataRegistryContext quiet;
    // This controller has no "MenuBarQuery" member at all, which differs from naming a path that
    // leads nowhere: here the four rows stay, there they go.
    DynamicTableViewTesting::QuietController other;
    quiet.InsertObject("Controller", &other);
    view->ReceiveData(&quiet);
    EXPECT_EQ(view->GetModel().GetRowCount(), 4u);
    EXPECT_EQ(RowText(table, 3), "40");

    // A named path that reaches nothing empties the table.
    data.controller.m_pszMenuBarQuery = "Controller.Drivers/Nobody";
    // The query is present, but DriverList has no member "Nobody", so the count drops from 4 to 0
    // and the rows hide.
    view->ReceiveData(&data.context);
    EXPECT_EQ(view->GetModel().GetRowCount(), 0u);
    EXPECT_EQ(RowText(table, 0), "-");
}
