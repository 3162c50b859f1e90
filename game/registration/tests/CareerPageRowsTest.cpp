// The career's rows: each added once, run in the order added, a null row refused.
#include "game/registration/CareerPageRows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fsm/FSMFactory.h"

namespace career_page_rows_test {

std::vector<int> g_ran;

void First(CFSMFactory&) { g_ran.push_back(1); }
void Second(CFSMFactory&) { g_ran.push_back(2); }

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

} // namespace career_page_rows_test
