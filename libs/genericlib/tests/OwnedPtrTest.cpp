// The owning holder: a reset destroys the object held through its virtual destructor before
// holding the new one, resetting to the same object keeps it alive, release gives it up, and
// the holder's end destroys what it still holds.
#include "libs/genericlib/OwnedPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace owned_ptr_test {

std::vector<int> g_destroyed;

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {
    explicit Derived(int n) : id(n) {}
    ~Derived() override { g_destroyed.push_back(id); }
    int id;
};

TEST(OwnedPtr, ResetDeletesTheHeldObjectThroughItsVirtualDestructor)
{
    g_destroyed.clear();
    {
        ZUN::OwnedPtr<Base> held(MemNew<Derived>(1));
        held.Reset(MemNew<Derived>(2));
        EXPECT_EQ(g_destroyed, std::vector<int>{1});
        Base* same = held.Get();
        held.Reset(same);
        EXPECT_EQ(g_destroyed, std::vector<int>{1}) << "the object held again is not deleted";
        EXPECT_EQ(held.Get(), same);
        Base* given = held.Release();
        EXPECT_FALSE(held);
        held.Reset(MemNew<Derived>(3));
        EXPECT_EQ(g_destroyed, std::vector<int>{1}) << "a released object is the caller's";
        MemDeleteObject(given);
        EXPECT_EQ(g_destroyed, (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(g_destroyed, (std::vector<int>{1, 2, 3})) << "the holder's end deletes what it holds";
    ZUN::OwnedPtr<Base> empty;
    empty.Reset();
    EXPECT_FALSE(empty);
}

} // namespace owned_ptr_test
