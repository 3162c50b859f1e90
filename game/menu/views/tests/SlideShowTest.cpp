// The slide show: its owner feeds one picture at a time; each stop label of the clip drops
// the picture shown last, clears the slot it names (modulo the slots) and waits there for
// the next picture, which the next update shows before letting the clip play on. After a
// reset the first picture goes straight into slot 0. Labels without the prefix are not
// the show's; a stop label while a slot waits, or without a slot number, changes nothing.
#include "game/menu/views/SlideShow.h"

#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"

namespace slide_show_test {

// Three picture slots given out of name order, and a label that is no slot.
struct Show {
    Show()
    {
        show.SetAnimationStopLabel("FRM_stop_");
        for (const char* name : {"IMG_slide_02", "IMG_slide_00", "IMG_slide_01"})
            show.AddChild(MemNew<Widgets::Bitmap>(name));
        show.AddChild(MemNew<Widgets::Label>("TXT_caption"));
        show.OnAttached();
    }
    ZUN::CObjectId Shown(size_t slot) const { return show.GetSlot(slot)->GetTextureId(); }
    Widgets::SlideShow show{"MOV_slides"};
};

} // namespace slide_show_test

using slide_show_test::Show;

TEST(SlideShow, ThePictureSlotsAreTheImageChildrenInTheOrderOfTheirNames)
{
    Show s;
    ASSERT_EQ(s.show.GetSlotCount(), 3u) << "the caption is no slot";
    EXPECT_STREQ(s.show.GetSlot(0)->GetName(), "IMG_slide_00");
    EXPECT_STREQ(s.show.GetSlot(2)->GetName(), "IMG_slide_02");
    EXPECT_EQ(s.show.GetPendingSlot(), Widgets::SlideShow::kNoSlot);
}

TEST(SlideShow, EachStopLabelTakesTheNextPictureIntoTheSlotItNames)
{
    Show s;
    s.show.Reset();
    EXPECT_EQ(s.show.GetPendingSlot(), 0) << "after a reset slot 0 waits";
    EXPECT_TRUE(s.show.QueueImage("stage_a"));
    EXPECT_FALSE(s.show.PushName("stage_b")) << "one picture at a time";
    s.show.Update(0.1f);
    EXPECT_EQ(s.Shown(0), ZUN::CObjectId("stage_a"));
    EXPECT_EQ(s.show.GetPendingSlot(), Widgets::SlideShow::kNoSlot);
    EXPECT_FALSE(s.show.QueueImage("stage_b")) << "the shown picture stays until the next stop";

    // "FRM_stop_7" on three slots is slot 1.
    s.show.GetSlot(1)->SetTextureByName("left_over");
    EXPECT_TRUE(s.show.OnLabel("FRM_stop_7"));
    EXPECT_EQ(s.show.GetPendingSlot(), 7);
    EXPECT_TRUE(s.Shown(1).IsEmpty()) << "the slot is cleared while it waits";
    EXPECT_FALSE(s.show.HasWaitingImage()) << "the picture shown last is dropped";
    EXPECT_TRUE(s.show.OnLabel("FRM_stop_2")) << "the show's label";
    EXPECT_EQ(s.show.GetPendingSlot(), 7) << "while a slot waits a stop label changes nothing";
    s.show.Update(0.1f);
    EXPECT_EQ(s.show.GetPendingSlot(), 7) << "nothing to show: the slot still waits";
    EXPECT_TRUE(s.show.QueueImage("stage_b"));
    s.show.Update(0.1f);
    EXPECT_EQ(s.Shown(1), ZUN::CObjectId("stage_b"));
    EXPECT_EQ(s.Shown(0), ZUN::CObjectId("stage_a")) << "the other slots keep theirs";
    EXPECT_EQ(s.show.GetPendingSlot(), Widgets::SlideShow::kNoSlot);
}

TEST(SlideShow, OtherLabelsAndStopLabelsWithoutASlotNumberChangeNothing)
{
    Show s;
    ASSERT_TRUE(s.show.QueueImage("stage_a"));
    struct Case {
        const char* label;
        bool handled;
    };
    const Case cases[] = {{"FRM_end", false}, {"FRM_sto", false}, {nullptr, false},
                          {"FRM_stop_", true}, {"FRM_stop_x", true}, {"FRM_stop_-1", true},
                          {"FRM_stop_99999999999", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label ? c.label : "(null)");
        EXPECT_EQ(s.show.OnLabel(c.label), c.handled);
        EXPECT_EQ(s.show.GetPendingSlot(), Widgets::SlideShow::kNoSlot);
        EXPECT_TRUE(s.show.HasWaitingImage());
    }
    // A slot number in hexadecimal reads as one.
    EXPECT_TRUE(s.show.OnLabel("FRM_stop_0x4"));
    EXPECT_EQ(s.show.GetPendingSlot(), 4);

    // Without a prefix no label is the show's.
    Widgets::SlideShow bare("MOV_slides");
    bare.OnAttached();
    EXPECT_FALSE(bare.OnLabel("FRM_stop_1"));
}

TEST(SlideShow, WithoutSlotsItKeepsCountAndAWaitingPictureShowsOnceTheSlotsAreThere)
{
    Widgets::SlideShow show("MOV_slides");
    show.SetAnimationStopLabel("FRM_stop_");
    EXPECT_TRUE(show.OnLabel("FRM_stop_2"));
    EXPECT_EQ(show.GetPendingSlot(), 2);
    ASSERT_TRUE(show.QueueImage("a_name_longer_than_any_picture_name_may_be_in_the_shows_own_list_of_names"));
    show.Update(0.1f);
    EXPECT_EQ(show.GetPendingSlot(), Widgets::SlideShow::kNoSlot) << "shown nowhere, the clip plays on";

    // Attached later: the waiting slot shows the waiting picture at once.
    Widgets::SlideShow later("MOV_slides");
    later.SetAnimationStopLabel("FRM_stop_");
    later.Reset();
    ASSERT_TRUE(later.QueueImage("stage_a"));
    later.AddChild(MemNew<Widgets::Bitmap>("IMG_slide_00"));
    later.OnAttached();
    EXPECT_EQ(later.GetSlot(0)->GetTextureId(), ZUN::CObjectId("stage_a"));

    // Deactivated: no slots, slot 0 next.
    later.Deactivate();
    EXPECT_EQ(later.GetSlotCount(), 0u);
    EXPECT_EQ(later.GetPendingSlot(), 0);
    EXPECT_FALSE(later.IsActive());
}

// Let go of by its movie, the show forgets its picture slots and its binding, and waits on
// slot 0 (not on none) for the picture that follows.
TEST(SlideShow, DeactivatedItForgetsItsSlotsAndWaitsOnTheFirst)
{
    Show s;
    ASSERT_TRUE(s.show.IsActive()) << "attached";
    ASSERT_EQ(s.show.GetSlotCount(), 3u);
    s.show.Deactivate();
    EXPECT_EQ(s.show.GetSlotCount(), 0u);
    EXPECT_EQ(s.show.GetSlot(0), nullptr);
    EXPECT_FALSE(s.show.IsActive());
    EXPECT_EQ(s.show.GetPendingSlot(), 0);
}
