// The career's rows: each added once, run in the order added, a null row refused.
#include "game/registration/CareerPageRows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fsm/FSMFactory.h"
#include "game/registration/PageCreatorRows.h"
#include "libs/widget/PageFactory.h"

namespace career_page_rows_test {

std::vector<int> g_ran;

void First(CFSMFactory&) { g_ran.push_back(1); }
void Second(CFSMFactory&) { g_ran.push_back(2); }
void FirstPages(Widgets::Descriptors::CPageFactory&) { g_ran.push_back(3); }
void SecondPages(Widgets::Descriptors::CPageFactory&) { g_ran.push_back(4); }

// The rows are kept for the process: they are added in a process of their own, so that a
// repeated run adds them for the first time too.
TEST(CareerPageRows, EachRowRunsOnceInTheOrderItWasAdded)
{
    const auto addAndRun = [] {
        const size_t before = Registration::GetCareerControllerRowCount();
        EXPECT_FALSE(Registration::AddCareerControllerRows(nullptr));
        EXPECT_TRUE(Registration::AddCareerControllerRows(&Second));
        EXPECT_TRUE(Registration::AddCareerControllerRows(&First));
        EXPECT_TRUE(Registration::AddCareerControllerRows(&Second));
        EXPECT_EQ(Registration::GetCareerControllerRowCount(), before + 2);
        CFSMFactory factory;
        g_ran.clear();
        Registration::RegisterCareerControllerCreators(factory);
        EXPECT_EQ(g_ran, (std::vector<int>{2, 1}));
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            addAndRun();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The page-factory rows, kept the same way, are what the career's page creators run.
TEST(CareerPageRows, EachPageFactoryRowRunsOnceInTheOrderItWasAdded)
{
    const auto addAndRun = [] {
        const size_t before = Registration::GetCareerPageFactoryRowCount();
        EXPECT_FALSE(Registration::AddCareerPageFactoryRows(nullptr));
        EXPECT_TRUE(Registration::AddCareerPageFactoryRows(&SecondPages));
        EXPECT_TRUE(Registration::AddCareerPageFactoryRows(&FirstPages));
        EXPECT_TRUE(Registration::AddCareerPageFactoryRows(&SecondPages));
        EXPECT_EQ(Registration::GetCareerPageFactoryRowCount(), before + 2);
        g_ran.clear();
        Registration::RegisterCareerPageCreators(*Widgets::Descriptors::CPageFactory::GetInstance());
        EXPECT_EQ(g_ran, (std::vector<int>{4, 3}));
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            addAndRun();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace career_page_rows_test
