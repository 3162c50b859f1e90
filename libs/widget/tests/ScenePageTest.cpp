// The pages drawn in the scene: a page owns and drives its behaviours, a page manager its
// pages and named values, and a combo widget cycles its texts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libs/widget/ComboWidget.h"
#include "libs/widget/PageBehaviour.h"
#include "libs/widget/PageManger.h"

namespace {

// Logs its id on an update and the negated id on a detach, so one list of numbers shows both the
// calls and their order. An id of 0 would make the two look the same.
struct RecordingBehaviour : UI::PageBehaviour {
    explicit RecordingBehaviour(std::vector<int>* log, int id) : log(log), id(id) {}
    void Update(float) override { log->push_back(id); }
    void Detach() override
    {
        log->push_back(-id);
        UI::PageBehaviour::Detach();
    }
    std::vector<int>* log;
    int id;
};

TEST(ScenePage, APageAttachesUpdatesInOrderAndDetachesItsBehaviours)
{
    std::vector<int> log;
    {
        // The inner block ends the page's life before the last check. Its behaviours are detached
        // in the order they were added, and the log, declared outside, is still there to be
        // written.
        UI::Page page;
        EXPECT_TRUE(page.GetWorldTransform().Equals(ZUN::GMatrix().SetIdentity()));
        page.AddBehaviour(std::make_unique<RecordingBehaviour>(&log, 1));
        page.AddBehaviour(std::make_unique<RecordingBehaviour>(&log, 2));
        // A null behaviour is dropped, so the count stays 2 and Update has no null to call.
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
        auto page = std::make_unique<UI::Page>();
        page->AddBehaviour(std::make_unique<RecordingBehaviour>(&log, id));
        manager.AddPage(std::move(page));
    }
    manager.Update(0.02f);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));

    int a = 0, b = 0;
    int32_t kind = -1;
    // A miss returns null and leaves kind as it was, so a caller must test the pointer first.
    EXPECT_EQ(manager.FindValue(ZUN::Hash64("Race"), &kind), nullptr);
    EXPECT_EQ(kind, -1);
    manager.SetValue(ZUN::Hash64("Race"), UI::PageManger::kValueObject, &a);
    // The same hash overwrites the entry. The manager hands back the very pointer it was given; a
    // and b stay on this stack.
    manager.SetValue(ZUN::Hash64("Race"), UI::PageManger::kValueObject, &b);
    EXPECT_EQ(manager.GetValueCount(), 1u);
    EXPECT_EQ(manager.FindValue(ZUN::Hash64("Race"), &kind), &b);
    EXPECT_EQ(kind, 8);

    manager.Clear();
    EXPECT_EQ(manager.GetPageCount(), 0u);
    EXPECT_EQ(manager.GetValueCount(), 0u);
    EXPECT_EQ(log, (std::vector<int>{1, 2, -1, -2})) << "cleared pages let their behaviours go";
}

// The index wraps: from 0 it goes to 1, 2 and back to 0, giving B, C, A. With no text or one,
// ShowNext changes nothing.
TEST(ScenePage, AComboShowsItsNextTextRoundToTheFirstAndOneTextStaysPut)
{
    Widgets::ComboWidget combo("CMB_info");
    combo.ShowNext();
    EXPECT_STREQ(combo.GetShownText(), "");
    combo.AddText("A");
    combo.ShowNext();
    EXPECT_EQ(combo.GetIndex(), 0u) << "one text never changes";
    combo.AddText("B");
    combo.AddText("C");
    const char* expected[] = {"B", "C", "A"};
    for (const char* text : expected) {
        combo.ShowNext();
        EXPECT_STREQ(combo.GetShownText(), text);
    }
    combo.SetIndex(7);
    EXPECT_STREQ(combo.GetShownText(), "A") << "an index outside the texts is ignored";
}

} // namespace
