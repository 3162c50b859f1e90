// The result page of the downloadable-content loading: which panel shows, the failed count
// and the loaded packs' names, at most nine.
#include "game/menu/views/DialogDlcResult.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/widget/Label.h"

namespace DlcResultTest {

// The page's three panels with their labels, as its descriptor lists them.
struct ResultPage {
    DialogDlcResult view{nullptr, "DlcResult", nullptr};
    // The whole widget tree is built before OnShow, so the view finds its panels and labels in
    // place when it is shown. The three panels differ: the success panel has one column of names,
    // the dual one has two, and the fail panel has just its text.
    ResultPage()
    {
        auto* success = MemNew<Widgets::Widget>("MOV_dlc_success");
        auto* fail = MemNew<Widgets::Widget>("MOV_dlc_fail");
        auto* both = MemNew<Widgets::Widget>("MOV_dlc_dualrep");
        success->AddChild(MemNew<Widgets::Label>("TXT_info"));
        fail->AddChild(MemNew<Widgets::Label>("TXT_info"));
        both->AddChild(MemNew<Widgets::Label>("TXT_info_succ"));
        both->AddChild(MemNew<Widgets::Label>("TXT_info_fail"));
        char name[32];
        // Slots run from 00 to 08, nine to a column, so a tenth name has no label to go to.
        for (int i = 0; i < 9; ++i) {
            std::snprintf(name, sizeof name, "TXT_dlc_%02d", i);
            success->AddChild(MemNew<Widgets::Label>(name));
            std::snprintf(name, sizeof name, "TXT_dlc_succ_%02d", i);
            both->AddChild(MemNew<Widgets::Label>(name));
            std::snprintf(name, sizeof name, "TXT_dlc_fail_%02d", i);
            both->AddChild(MemNew<Widgets::Label>(name));
        }
        view.AddWidget(success);
        view.AddWidget(fail);
        view.AddWidget(both);
        view.OnShow();
    }
    // A path is needed because "TXT_info" exists under two panels. The cast gives null for a
    // widget that is not a label or is not found, and the callers use the result unchecked, so the
    // path must name a label built above.
    Widgets::Label* Label(const char* path) { return dynamic_cast<Widgets::Label*>(view.FindWidgetByPath(path)); }
    bool Shown(const char* name) { return view.FindWidget(name)->IsVisible(); }
};

// Builds a list with the loaded packs first and the failed ones after them, stopping at sixteen
// entries. The letter follows the position in the whole list: List(3, 2) gives Pack A, Pack B,
// Pack C, Broken D and Broken E.
DataView::DLCLoadInfoList List(int loaded, int failed)
{
    DataView::DLCLoadInfoList list;
    int n = 0;
    for (int i = 0; i < loaded + failed && n < 16; ++i, ++n) {
        const std::u16string name = (i < loaded ? u"Pack " : u"Broken ") + std::u16string(1, u'A' + i);
        std::copy(name.begin(), name.end(), list.List[n].Name);
        list.List[n].Corrupt = i >= loaded;
    }
    list.NumItems = n;
    return list;
}

// Reads the number put into a label's text. A text without that parameter gives an empty string,
// so the comparison in the test fails instead of a null being read.
std::u16string Param(Widgets::Label* label)
{
    const TextLib::TextEntryParam* num = label->GetText().FindParam(u"num");
    return num ? std::u16string(num->text) : u"";
}

} // namespace DlcResultTest

TEST(DialogDlcResult, ThreeLoadedAndTwoFailedShowBothWithTheFailedCountAndThreeNames)
{
    DlcResultTest::ResultPage page;
    page.view.ShowList(DlcResultTest::List(3, 2));
    EXPECT_EQ(page.view.GetPanel(), DialogDlcResult::Panel::kBoth);
    EXPECT_TRUE(page.Shown("MOV_dlc_dualrep"));
    EXPECT_FALSE(page.Shown("MOV_dlc_success"));
    EXPECT_FALSE(page.Shown("MOV_dlc_fail"));
    Widgets::Label* info = page.Label("MOV_dlc_dualrep/TXT_info_fail");
    // The text is checked by its id, so the result does not depend on any translation.
    EXPECT_TRUE(info->GetText().HasId(ZUN::CObjectId("DLC_CORRUPT_INFO_2")));
    EXPECT_EQ(DlcResultTest::Param(info), u"2");
    // Slot 02 holds the third and last loaded name. Slot 03 is the first spare one, so the pair
    // pins down where the names stop.
    EXPECT_TRUE(page.Label("MOV_dlc_dualrep/TXT_dlc_succ_02")->IsVisible());
    EXPECT_EQ(page.Label("MOV_dlc_dualrep/TXT_dlc_succ_02")->GetText().GetLiteralText(), u"Pack C");
    EXPECT_FALSE(page.Label("MOV_dlc_dualrep/TXT_dlc_succ_03")->IsVisible()) << "only three names";
}

TEST(DialogDlcResult, OneFailedKeepsTheSingularTextAndAnEmptyListCountsAsFailed)
{
    struct Case {
        int loaded, failed;
        DialogDlcResult::Panel panel;
        const char* info;
        const char16_t* num;
    };
    // Counts of 0 and 1 both use the id without "_2". The empty list still lands on the fail
    // panel, and one loaded pack beside a failure is enough to move to the dual panel.
    const Case cases[] = {
        {0, 1, DialogDlcResult::Panel::kFail, "DLC_CORRUPT_INFO", u"1"},
        {0, 4, DialogDlcResult::Panel::kFail, "DLC_CORRUPT_INFO_2", u"4"},
        {0, 0, DialogDlcResult::Panel::kFail, "DLC_CORRUPT_INFO", u"0"},
        {2, 1, DialogDlcResult::Panel::kBoth, "DLC_CORRUPT_INFO", u"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + " loaded, " + std::to_string(c.failed) + " failed");
        // A new page for each case keeps the panel and texts of the previous one from satisfying
        // the checks.
        DlcResultTest::ResultPage page;
        page.view.ShowList(DlcResultTest::List(c.loaded, c.failed));
        EXPECT_EQ(page.view.GetPanel(), c.panel);
        Widgets::Label* info = page.Label(c.panel == DialogDlcResult::Panel::kFail ? "MOV_dlc_fail/TXT_info"
                                                                                   : "MOV_dlc_dualrep/TXT_info_fail");
        EXPECT_TRUE(info->GetText().HasId(ZUN::CObjectId(c.info)));
        EXPECT_EQ(DlcResultTest::Param(info), c.num);
    }
}

TEST(DialogDlcResult, AllLoadedShowTheirNamesAtMostNine)
{
    DlcResultTest::ResultPage page;
    // Twelve packs for nine labels: slot 08 must show the ninth, Pack I, while Pack J to Pack L
    // have no slot.
    page.view.ShowList(DlcResultTest::List(12, 0));
    EXPECT_EQ(page.view.GetPanel(), DialogDlcResult::Panel::kSuccess);
    EXPECT_TRUE(page.Shown("MOV_dlc_success"));
    EXPECT_EQ(page.Label("MOV_dlc_success/TXT_dlc_00")->GetText().GetLiteralText(), u"Pack A");
    EXPECT_EQ(page.Label("MOV_dlc_success/TXT_dlc_08")->GetText().GetLiteralText(), u"Pack I");
    EXPECT_TRUE(page.Label("MOV_dlc_success/TXT_info")->GetText().HasId(ZUN::CObjectId("DLC_LOAD_SUCCESS_INFO")));
    // A count past the list's sixteen entries reads the sixteen.
    DataView::DLCLoadInfoList wild = DlcResultTest::List(16, 0);
    // All sixteen real entries are loaded, so the success panel is right only if nothing counted
    // as failed is picked up beyond them.
    wild.NumItems = 1000;
    page.view.ShowList(wild);
    EXPECT_EQ(page.view.GetPanel(), DialogDlcResult::Panel::kSuccess);
}
