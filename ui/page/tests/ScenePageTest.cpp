// The pages drawn in the scene: a page owns and drives its behaviours, a page manager its
// pages and named values, and a combo widget cycles its choices.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "ui/page/ComboWidget.h"
#include "ui/page/PageBehaviour.h"
#include "ui/page/PageManger.h"

namespace {

// Updates are logged as the id and the clearing as its negative, so one list shows both what
// happened and in which order; ids must therefore not be zero.
struct RecordingBehaviour : UI::PageBehaviour {
    explicit RecordingBehaviour(std::vector<int>* log, int id) : log(log), id(id) {}
    void Update(float) override { log->push_back(id); }
    void ClearPage() override
    {
        // Logged before the base class does its own part of the clearing, which the override still
        // has to call.
        log->push_back(-id);
        UI::PageBehaviour::ClearPage();
    }
    std::vector<int>* log;
    int id;
};

TEST(ScenePage, APageAttachesUpdatesInOrderAndDetachesItsBehaviours)
{
    // The log lives outside the inner block because the page's destructor clears the behaviours
    // and they still write to it then.
    std::vector<int> log;
    {
        UI::Page page;
        EXPECT_TRUE(page.GetWorldTransform().Equals(ZUN::GMatrix().SetIdentity()));
        page.AddBehaviour(MemNew<RecordingBehaviour>(&log, 1));
        page.AddBehaviour(MemNew<RecordingBehaviour>(&log, 2));
        // A null behaviour is dropped, so the count stays at 2.
        page.AddBehaviour(nullptr);
        ASSERT_EQ(page.GetBehaviourCount(), 2u);
        EXPECT_EQ(page.GetBehaviour(0)->GetPage(), &page);
        EXPECT_EQ(page.GetBehaviour(0)->GetClassId(), ZUN::Hash64("Page"));
        page.Update(0.1f);
        EXPECT_EQ(log, (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(log, (std::vector<int>{1, 2, -1, -2}));
}

TEST(ScenePage, AManagerUpdatesEveryPageAndReplacesANamedValue)
{
    std::vector<int> log;
    UI::PageManger manager;
    for (int id : {1, 2}) {
        auto* page = MemNew<UI::Page>();
        page->AddBehaviour(MemNew<RecordingBehaviour>(&log, id));
        manager.AddPage(page);
    }
    manager.Render(0.02f);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));

    int a = 0, b = 0;
    // A value the lookup would not store, which shows that a failed search leaves the caller's
    // kind untouched.
    int32_t kind = -1;
    EXPECT_EQ(manager.FindValue(ZUN::Hash64("Race"), &kind), nullptr);
    EXPECT_EQ(kind, -1);
    manager.SetValue(ZUN::Hash64("Race"), UI::PageManger::kValueObject, &a);
    // The second value under the same key replaces the first instead of adding an entry. The
    // manager stores just the address; a and b stay with the test.
    manager.SetValue(ZUN::Hash64("Race"), UI::PageManger::kValueObject, &b);
    EXPECT_EQ(manager.GetValueCount(), 1u);
    EXPECT_EQ(manager.FindValue(ZUN::Hash64("Race"), &kind), &b);
    EXPECT_EQ(kind, 8);

    manager.Clear();
    EXPECT_EQ(manager.GetPageCount(), 0u);
    EXPECT_EQ(manager.GetValueCount(), 0u);
    EXPECT_EQ(log, (std::vector<int>{1, 2, -1, -2})) << "cleared pages let their behaviours go";
}

TEST(ScenePage, AComboShowsItsNextTextRoundToTheFirstAndOneTextStaysPut)
{
    UI::ComboWidget combo;
    // With no choices there is nothing to step to, and the text stays empty.
    combo.ShowNext();
    EXPECT_STREQ(combo.Text.c_str(), "");
    combo.AddChoice("A");
    combo.ShowNext();
    EXPECT_EQ(combo.GetSelectedIndex(), 0u) << "one text never changes";
    combo.AddChoice("B");
    combo.AddChoice("C");
    // The selection is still at index 0, the \"A\", so the steps go to 1, 2 and round to 0.
    const char* expected[] = {"B", "C", "A"};
    for (const char* text : expected) {
        combo.ShowNext();
        EXPECT_STREQ(combo.Text.c_str(), text);
    }
    // Valid indices are 0 to 2, so 7 leaves the \"A\" reached by the loop in place.
    combo.Select(7);
    EXPECT_STREQ(combo.Text.c_str(), "A") << "an index outside the choices is ignored";
}

} // namespace
