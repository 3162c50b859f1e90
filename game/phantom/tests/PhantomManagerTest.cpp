// The ghost manager's register: the current one from its race's set-up to its end, emptied
// for each race, and never withdrawn by a manager that no longer holds it.
#include <gtest/gtest.h>

#include "game/phantom/PhantomManager.h"
#include "game/phantom/PhantomObject.h"

namespace {

TEST(PhantomManager, ItsRegisterIsTheCurrentOneFromTheRacesSetUpToItsEnd)
{
    PhantomObject ghost;
    ghost.SetActive(true);
    {
        PhantomManager manager;
        EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr) << "nothing before a race is set up";
        manager.GetRegister().Add(&ghost);
        manager.Setup(10, PhantomManager::Player(), false);
        EXPECT_EQ(PhantomsRegister::GetCurrent(), &manager.GetRegister());
        EXPECT_EQ(manager.GetRegister().GetCount(), 0u) << "a new race starts without ghosts";
        manager.GetRegister().Add(&ghost);
        EXPECT_EQ(PhantomsRegister::GetCurrent()->GetActive(0), &ghost);
        manager.Clear();
        EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr);
        EXPECT_EQ(manager.GetRegister().GetCount(), 0u);
        manager.Setup(10, PhantomManager::Player(), false);
        EXPECT_EQ(PhantomsRegister::GetCurrent(), &manager.GetRegister());
    }
    EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr) << "a manager that goes takes its register with it";
}

TEST(PhantomManager, AManagerWhoseRegisterIsNoLongerCurrentLeavesTheOtherOne)
{
    PhantomManager first;
    {
        PhantomManager second;
        first.Setup(10, PhantomManager::Player(), false);
        second.Setup(10, PhantomManager::Player(), false);
        ASSERT_EQ(PhantomsRegister::GetCurrent(), &second.GetRegister());
        first.Clear();
        EXPECT_EQ(PhantomsRegister::GetCurrent(), &second.GetRegister());
    }
    EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr);
    first.Setup(10, PhantomManager::Player(), false);
    EXPECT_EQ(PhantomsRegister::GetCurrent(), &first.GetRegister());
    first.Clear();
}

} // namespace
