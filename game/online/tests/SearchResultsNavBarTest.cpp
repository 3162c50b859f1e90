// The search results page's nav bar: the selected match told in the scrolling text by its
// game mode (its rally, stage, stage choice, damage and, for the modes of several races,
// the races run and to run), "EMPTY_STRING" for a selection past the list; and the confirm
// button offered only while the list shows matches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/dataviews/OnlineRecords.h"
#include "game/online/controllers/OL_SearchResultController.h"
#include "game/online/views/CXR_ZVOLSearchResult.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"

namespace search_nav_bar_test {

// The descriptions' words: each mode's line shows its parameters.
class DescriptionTexts {
public:
    DescriptionTexts()
    {
        TextDictionaryBuilder builder;
        builder.Add("SCROLL_BAR_SINGLE_STAGE_DESCRIPTION", u"Stage %%StageName%% in %%Nation%%, %%VotingStyle%%, %%Damages%%");
        builder.Add("SCROLL_BAR_SINGLE_RALLY_DESCRIPTION",
                    u"Rally %%Nation%% %%RacedStages%%/%%TotalStages%% %%StageName%%, %%VotingStyle%%, %%Damages%%");
        builder.Add("SCROLL_BAR_CHAMPIONSHIP_DESCRIPTION",
                    u"Champ %%RacedStages%%/%%TotalStages%% %%Nation%% %%StageName%%, %%VotingStyle%%, %%Damages%%");
        builder.Add("SCROLL_BAR_SSS_DESCRIPTION",
                    u"SSS %%StageName%% %%Nation%% %%RacedStages%%/%%TotalStages%%, %%VotingStyle%%, %%Damages%%");
        builder.Add("OL_STAGE_SELECTION_POLICY", u"random");
        builder.Add("OL_STAGE_SELECTION_POLICY", u"vote");
        builder.Add("OL_STAGE_SELECTION_POLICY", u"host");
        builder.Add("PHYSICAL_DAMAGES_1", u"normal");
        builder.Add("PHYSICAL_DAMAGES_2", u"low");
        builder.Add("PHYSICAL_DAMAGES_3", u"off");
        builder.Add("RALLY_NORTH", u"North");
        builder.Add("STAGE_COAST", u"Coast");
        builder.Add("EMPTY_STRING", u"-");
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(builder.Build(&image, &error)) << error;
        EXPECT_TRUE(m_set.AddDictionaryImage("SearchNavBar", image.data(), image.size()));
        m_previous = GetPlixTextsManager();
        SetPlixTextsManager(&m_texts);
    }
    ~DescriptionTexts() { SetPlixTextsManager(m_previous); }
    std::u16string Of(TextLib::TextEntry text) { return m_texts.GetText(text); }

private:
    TextDictionarySet m_set;
    PlixTextsManager m_texts{&m_set};
    PlixTextsManager* m_previous = nullptr;
};

DataView::OLSearchResultsRow Match(int32_t mode, int32_t policy, int32_t damage, int32_t raced, int32_t total)
{
    DataView::OLSearchResultsRow row;
    row.GameMode = mode;
    row.RallyName.SetFromName("RALLY_NORTH", 0);
    row.StageName.SetFromName("STAGE_COAST", 0);
    row.VotingStyle = policy;
    row.Damages = damage;
    row.RacedStages = raced;
    row.TotalStages = total;
    return row;
}

// The shared nav bar the pages find through the page factory, with the bar's confirm entry.
struct NavBarSource : Widgets::Descriptors::IDataViewSource {
    NavBarSource()
    {
        nav.Buttons.Resize(1);
        nav.Buttons.Row(0).Name.Set("PCBTN_confirm");
        nav.Buttons.Row(0).Visible.Set(true);
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(this);
    }
    ~NavBarSource() { Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr); }
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId()) ? &nav : nullptr;
    }
    bool ConfirmShown() { return nav.Buttons.FindButton("PCBTN_confirm")->Visible.Get(); }
    Widgets::DataView::NavBarDataView nav;
};

// The results page as the program makes it: the list bound to its controller, which
// publishes itself in the page's registry and refreshes the list.
struct ResultsPage {
    ZUN::CXR_MetadataRegistryContext registry;
    CXR_ZVOLSearchResult view{nullptr, ZUN::TString("OnlineAvailableMatches"), nullptr};
    OL_SearchResultController controller{&view, &registry, nullptr, nullptr};
    ResultsPage() { view.SetController(&controller); }
    ~ResultsPage() { view.SetController(nullptr); }
    void List(std::vector<DataView::OLSearchResultsRow> rows)
    {
        DataView::OLSearchResults& results = controller.GetSearchResults();
        results.Retrieving = false;
        results.Results.Match.Clear();
        for (DataView::OLSearchResultsRow& row : rows) results.Results.Match.PushBack(row);
        // The list shown as a search's end shows it, its first match selected.
        view.ReceiveData(&registry);
    }
};

} // namespace search_nav_bar_test

using namespace search_nav_bar_test;

TEST(SearchResultsNavBar, EachGameModeTellsItsMatchInItsOwnLine)
{
    DescriptionTexts texts;
    const struct Case {
        DataView::OLSearchResultsRow match;
        std::u16string told;
    } cases[] = {
        {Match(101, 2, 0, 1, 1), u"Stage Coast in North, host, normal"},
        {Match(102, 0, 1, 3, 6), u"Rally North 3/6 Coast, random, low"},
        {Match(103, 1, 2, 1, 4), u"Champ 1/4 North Coast, vote, off"},
        {Match(104, 1, 0, 2, 5), u"SSS Coast North 2/5, vote, normal"},
        // A damage the game does not have says nothing in its place.
        {Match(101, 0, -1, 1, 1), u"Stage Coast in North, random, "},
        {Match(102, 2, 3, 2, 2), u"Rally North 2/2 Coast, host, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.match.GameMode);
        const TextLib::TextEntry told = OL_SearchResultController::DescribeMatch(c.match);
        EXPECT_TRUE(told.HasLiteralText()) << "kept as the words composed";
        EXPECT_EQ(texts.Of(told), c.told);
    }
    // Modes the game does not have tell nothing.
    for (const int32_t mode : {0, 100, 105, -1}) {
        const TextLib::TextEntry told = OL_SearchResultController::DescribeMatch(Match(mode, 0, 0, 1, 1));
        EXPECT_EQ(told.GetId(), ZUN::CObjectId("EMPTY_STRING")) << mode;
    }
}

TEST(SearchResultsNavBar, TheSelectedMatchBecomesTheNavBarsScrollingTextAndAPastTheEndOneEmptiesIt)
{
    DescriptionTexts texts;
    NavBarSource bar;
    ResultsPage page;
    EXPECT_EQ(texts.Of(page.controller.GetScrollingText()), u"-") << "nothing selected yet";
    const DataView::OLSearchResultsRow first = Match(101, 2, 0, 1, 1), second = Match(103, 1, 2, 1, 4);
    page.List({first, second});
    const struct Step {
        int32_t row;
        std::u16string told; // as the nav bar reads it
    } steps[] = {
        {1, u"Champ 1/4 North Coast, vote, off"},
        {0, u"Stage Coast in North, host, normal"},
        {2, u"-"},
        {1, u"Champ 1/4 North Coast, vote, off"},
        {-1, u"-"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        page.controller.HandleEvent("SELECT", ZUN::GVariant::FromInt(s.row));
        EXPECT_EQ(texts.Of(page.controller.GetScrollingText()), s.told);
        EXPECT_EQ(texts.Of(page.view.GetShownScrollingText()), s.told) << "the list read it";
        EXPECT_EQ(texts.Of(bar.nav.Description.Get()), s.told) << "the nav bar shows it";
        EXPECT_FALSE(page.controller.IsUpdatingScrollingText()) << "told once, then read";
    }
    EXPECT_EQ(page.controller.GetInfoIndex(), 1) << "a row outside the list keeps the details asked for";
}

TEST(SearchResultsNavBar, TheConfirmButtonIsOfferedOnlyWhileTheListShowsMatches)
{
    NavBarSource bar;
    CXR_ZVOLSearchResult view(nullptr, ZUN::TString("OnlineAvailableMatches"), nullptr);
    DataView::OLSearchResults empty;
    DataView::OLSearchResults some;
    some.Results.Match.PushBack(Match(101, 0, 0, 1, 1));
    DataView::OLSearchResults retrieving = some;
    retrieving.Retrieving = true;
    const struct Case {
        const char* what;
        const DataView::OLSearchResults* results;
        bool offered;
        // The bar's button: shown, greyed (shown, not usable) while a list is coming, or gone.
        CXR_ZOMultiStateObject::EState state;
    } cases[] = {
        {"a list with a match", &some, true, CXR_ZOMultiStateObject::kDefault},
        {"no list yet", nullptr, false, CXR_ZOMultiStateObject::kDisabled},
        {"a list with a match again", &some, true, CXR_ZOMultiStateObject::kDefault},
        {"the list being retrieved", &retrieving, false, CXR_ZOMultiStateObject::kDisabled},
        {"nothing found", &empty, false, CXR_ZOMultiStateObject::kHidden},
        {"a match found", &some, true, CXR_ZOMultiStateObject::kDefault},
    };
    const Widgets::DataView::Button& entry = bar.nav.Buttons.Row(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.Show(c.results);
        EXPECT_EQ(view.IsConfirmOffered(), c.offered);
        EXPECT_EQ(view.GetNavButtonState(OL_BaseView::kNavConfirm), c.state);
        EXPECT_EQ(entry.State.Get(), c.state) << "the nav bar's button";
        EXPECT_EQ(bar.ConfirmShown(), c.state != CXR_ZOMultiStateObject::kHidden) << "the nav bar's button";
        // The nav bar's buttons laid out anew (its state came) show the confirm button in its
        // default state; the list puts it back as it wants it on its next frame.
        bar.nav.Buttons.Row(0).Visible.Set(true);
        bar.nav.Buttons.Row(0).State.Set(CXR_ZOMultiStateObject::kDefault);
        view.Update(0.0f);
        EXPECT_EQ(entry.State.Get(), c.state) << "after the bar was laid out anew";
        EXPECT_EQ(bar.ConfirmShown(), c.state != CXR_ZOMultiStateObject::kHidden) << "after the bar was laid out anew";
    }
    // Left, the page lets the bar be.
    view.OnDetach();
    EXPECT_EQ(view.GetNavButtonState(OL_BaseView::kNavConfirm), OL_BaseView::kNoNavButtonState);
    bar.nav.Buttons.Row(0).Visible.Set(true);
    bar.nav.Buttons.Row(0).State.Set(CXR_ZOMultiStateObject::kDefault);
    view.Update(0.0f);
    EXPECT_EQ(entry.State.Get(), CXR_ZOMultiStateObject::kDefault) << "the next page's bar";
    EXPECT_TRUE(bar.ConfirmShown());
}
