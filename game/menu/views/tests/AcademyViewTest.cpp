// The academy page's view: the highlighted academy's first six challenges in the six
// preview clips, each with its small picture and the state clip of its status; the clips
// past the academy's challenges are hidden.
#include "game/menu/views/AcademyView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/dataviews/RallyRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Bitmap.h"

namespace academy_view_test {

// What the academy page's controller publishes as "Controller".
struct Controller {
    const char* ContentQuery = "Controller.AcademyList/Academy";
    int32_t AcademySelection = 0;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "academy_view_test::Controller")
{
    c.Member("ContentQuery", &Controller::ContentQuery);
    c.Member("AcademySelection", &Controller::AcademySelection);
}

// The page with its six preview clips, and the page data: academies of the challenge
// statuses given.
struct AcademyPage {
    AcademyPage()
    {
        for (int i = 0; i < AcademyView::kPreviews; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "MOV_preview_%02d", i);
            auto* clip = MemNew<Widgets::Widget>(name);
            clip->AddChild(MemNew<Widgets::Bitmap>("IMG_preview"));
            for (const char* state : {"MOV_unlock", "MOV_lock", "MOV_passed", "MOV_complete"})
                clip->AddChild(MemNew<Widgets::Widget>(state));
            page.AddWidget(clip);
        }
        page.OnShow();
        context.InsertObject("Controller", &controller);
        context.InsertObject("Controller.AcademyList", &list);
    }
    void AddAcademy(std::initializer_list<int32_t> statuses)
    {
        DataView::Academy* academy = list.Academy.EmplaceBack();
        for (int32_t status : statuses) {
            DataView::Challenge* challenge = academy->ChallengeList.Challenge.EmplaceBack();
            challenge->Status = status;
            challenge->PreviewSmall = "challenge_small";
        }
    }
    void Show(int32_t academy)
    {
        controller.AcademySelection = academy;
        page.ReceiveData(&context);
    }
    // The shown clips ('1' shown, '0' hidden), and the state clip each shown one shows
    // ("unlock", "lock" ... or "-" without exactly one).
    std::string Clips() const
    {
        std::string shown;
        for (int i = 0; i < AcademyView::kPreviews; ++i) shown += page.GetPreview(i).clip->IsVisible() ? '1' : '0';
        return shown;
    }
    int State(int i) const
    {
        int visible = -1;
        for (int j = 0; j < AcademyView::kStates; ++j)
            if (page.GetPreview(i).states[j]->IsVisible()) visible = visible == -1 ? j : -2;
        return visible;
    }

    ZUN::CXR_MetadataRegistryContext context;
    Controller controller;
    DataView::AcademyList list;
    AcademyView page{nullptr, "Academy", nullptr};
};

} // namespace academy_view_test

TEST(AcademyView, EachAcademyShowsItsFirstSixChallengesWithTheirStateAndHidesTheRest)
{
    academy_view_test::AcademyPage page;
    for (int i = 0; i < AcademyView::kPreviews; ++i) {
        ASSERT_NE(page.page.GetPreview(i).clip, nullptr) << i;
        ASSERT_NE(page.page.GetPreview(i).picture, nullptr) << i;
    }
    page.AddAcademy({0, 2, 3});
    page.AddAcademy({1, 0, 0, 0, 0, 0, 2});
    page.AddAcademy({4});
    const struct {
        int32_t academy;
        const char* clips;
        int states[3];
    } cases[] = {
        {0, "111000", {0, 2, 3}},
        {1, "111111", {1, 0, 0}}, // seven challenges: six shown
        {2, "100000", {1, 0, 0}}, // a status past the four clips leaves them as they were
        {7, "100000", {1, 0, 0}}, // no such academy: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.academy);
        page.Show(c.academy);
        EXPECT_EQ(page.Clips(), c.clips);
        for (int i = 0; i < 3; ++i)
            if (c.clips[i] == '1') EXPECT_EQ(page.State(i), c.states[i]) << i;
    }
    EXPECT_TRUE(page.page.GetPreview(0).picture->GetTextureId().IsEqual(ZUN::CObjectId("challenge_small")));
}
