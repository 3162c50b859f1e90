// The front-end view classes' identities: each answers "is a" for its own name and its
// parents up to the toolkit's view (or widget), and nothing else.
#include "game/menu/views/FrontEndViewDescriptors.h"

#include <gtest/gtest.h>

#include <set>

// Asks the front-end type descriptors who their ancestors are. The first test checks chosen
// classes by name, both for the parents they must have and for the types they must not claim. The
// second walks the whole table of descriptors, gathers their ids to prove them distinct and
// requires each to descend from one of three roots.
TEST(FrontEndViewDescriptors, EachViewClassIsItsParentsAndOnlyThose)
{
    struct Case {
        const ZUN::TypeDescriptor& type;
        const char* name;
        std::vector<const char*> is;
        std::vector<const char*> isNot;
    };
    // LoadingBaseView is a root of its own, neither View nor Widget, which is why the table test
    // accepts it as a third root.
    const Case cases[] = {
        {FrontEnd::kRallySelectionViewType, "RallySelectionView", {"View"}, {"DynamicModelView", "Widget"}},
        {FrontEnd::kChallengeResultsViewType, "ChallengeResultsView", {"DynamicModelView", "View"}, {"StaticMenuBarView"}},
        {FrontEnd::kPictureGalleryViewType, "PictureGalleryView", {"DynamicMenuBarView", "DynamicModelView", "View"}, {}},
        {FrontEnd::kOptionsViewType, "OptionsView", {"StaticMenuBarView", "View"}, {"DynamicModelView"}},
        {FrontEnd::kSlideShowType, "SlideShow", {"Widget"}, {"View"}},
        {FrontEnd::kLoadingSpecialStageViewType, "LoadingSpecialStageView", {"LoadingBaseView"}, {"View"}},
        {FrontEnd::kLoadingBaseViewType, "LoadingBaseView", {}, {"View", "Widget"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.type.GetId().IsEqual(ZUN::CObjectId(c.name)));
        EXPECT_TRUE(c.type.IsA(ZUN::CObjectId(c.name)));
        for (const char* parent : c.is) EXPECT_TRUE(c.type.IsA(ZUN::CObjectId(parent))) << parent;
        for (const char* other : c.isNot) EXPECT_FALSE(c.type.IsA(ZUN::CObjectId(other))) << other;
    }
}

TEST(FrontEndViewDescriptors, TheTableHasFiftySixDistinctClassesAllUnderTheToolkit)
{
    std::set<uint64_t> ids;
    for (const ZUN::TypeDescriptor* type : FrontEnd::kFrontEndViewTypes) {
        ids.insert(type->GetId().Get64());
        const bool underToolkit = type->IsA(Widgets::kViewTypeDescriptor) || type->IsA(Widgets::Widget::kType) ||
                                  type->IsA(FrontEnd::kLoadingBaseViewType);
        EXPECT_TRUE(underToolkit);
    }
    // The set drops repeated ids, so the sizes agree only if no two entries share one.
    EXPECT_EQ(ids.size(), FrontEnd::kFrontEndViewTypes.size());
    // The count is fixed here, so adding a class to the table or removing one means changing this
    // number.
    EXPECT_EQ(ids.size(), 56u);
}
