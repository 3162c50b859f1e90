// The director's start-up registrations: after its initialisation the page factory makes
// the toolkit's classes by their short names and sets their descriptor properties.
#include <gtest/gtest.h>

#include "game/flow/GDController.h"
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
