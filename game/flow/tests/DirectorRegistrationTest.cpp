// The director's start-up registrations: after its initialisation the page factory makes
// the toolkit's classes by their short names and sets their descriptor properties.
#include <gtest/gtest.h>

#include "game/flow/director/GDController.h"
#include "libs/db/DataContentRegistry.h"
#include "libs/plixplayer/PlixPreloader.h"
#include "libs/plixplayer/TextureLibrarySets.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/Widget.h"

TEST(DirectorRegistration, InitMakesTheToolkitClassesCreatableByName)
{
    CGDController director;
    director.Init();

    Widgets::Descriptors::CPageFactory* factory = Widgets::Descriptors::CPageFactory::GetInstance();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, Widgets::Descriptors::CPageFactory::GetInstance());
    Widgets::Descriptors::WidgetCreator create = factory->FindWidgetCreator(ZUN::CObjectId("Widget"));
    ASSERT_NE(create, nullptr);
    Widgets::Widget* made = create("Title");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(factory->GetPropertiesRegister().SetProperty(Widgets::Widget::kType.GetId(), made,
                                                           ZUN::CObjectId("Visible"), "false"),
              PropertyOutcome::kApplied);
    EXPECT_FALSE(made->IsVisible());
    MemDeleteObject(made);
}

// Data packs reach the texture sets and the menu preloads through the named data lists the
// director's initialisation fills.
TEST(DirectorRegistration, InitNamesTheTextureSetAndMenuPreloadLists)
{
    CGDController director;
    director.Init();
    EXPECT_EQ(FindDataContentList(ZUN::CObjectId("TextureLibrarySet")),
              static_cast<IDataContentList*>(TextureLibrarySets::GetInstance()));
    EXPECT_EQ(FindDataContentList(ZUN::CObjectId("MenuPreload")),
              static_cast<IDataContentList*>(CXR_ZPlixPreloader::GetInstance()));
}
