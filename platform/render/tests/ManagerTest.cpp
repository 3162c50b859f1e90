// The engine's object lists: one reference per listed object, insertion order kept through
// removals, the same answers from the look-up as from a walk of the list.
#include "platform/render/Manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Object3d.h"

using namespace ZUN;

namespace {

std::vector<CObject3d*> Listed(const TManager<CObject3d>& m)
{
    std::vector<CObject3d*> out;
    for (size_t i = 0; i < m.GetSize(); ++i) out.push_back(m.GetAt(i));
    return out;
}

} // namespace

TEST(ObjectList, AddsOnceRemovesAnywhereAndKeepsOrder)
{
    const int64_t before = CRenderObject::GetLiveCount();
    {
        TManager<CObject3d> list;
        std::vector<CObject3d*> objects;
        for (int i = 0; i < 6; ++i) {
            objects.push_back(new CObject3d());
            ASSERT_TRUE(list.Add(objects.back()));
        }
        EXPECT_FALSE(list.Add(objects[2])) << "an object is listed once";
        EXPECT_FALSE(list.Add(nullptr));
        EXPECT_EQ(objects[2]->GetRefCount(), 1) << "the refused add took no reference";
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(list.Contains(objects[size_t(i)]));
            EXPECT_EQ(list.Find(objects[size_t(i)]), i);
        }
        ObjectRef::AddRef(objects[0]);
        ObjectRef::AddRef(objects[3]);
        EXPECT_TRUE(list.Remove(objects[3]));
        EXPECT_TRUE(list.Remove(objects[0]));
        EXPECT_FALSE(list.Remove(objects[0]));
        EXPECT_FALSE(list.Contains(objects[0]));
        EXPECT_EQ(list.Find(objects[3]), -1);
        EXPECT_EQ(objects[0]->GetRefCount(), 1) << "the list's reference went with it";
        EXPECT_EQ(Listed(list), (std::vector<CObject3d*>{objects[1], objects[2], objects[4], objects[5]}));
        EXPECT_EQ(list.Find(objects[4]), 2);
        // Taken out, an object can be listed again, at the end.
        EXPECT_TRUE(list.Add(objects[0]));
        EXPECT_EQ(list.Find(objects[0]), 4);
        ObjectRef::Release(objects[0]);
        ObjectRef::Release(objects[3]);

        // Every pick is tested before any release: a parent released by the list and
        // releasing its child in turn does not change what was picked.
        objects[1]->AddChild(objects[2]);
        EXPECT_EQ(list.RemoveIf([](CObject3d* o) { return o->GetRefCount() == 1; }), 4u);
        EXPECT_EQ(Listed(list), (std::vector<CObject3d*>{objects[2]}));
        EXPECT_TRUE(list.Contains(objects[2]));
        EXPECT_FALSE(list.Contains(objects[4]));
        EXPECT_EQ(objects[2]->GetRefCount(), 1);
        EXPECT_TRUE(list.Add(objects[4] = new CObject3d()));
        EXPECT_EQ(list.GetSize(), 2u);
    }
    EXPECT_EQ(before, CRenderObject::GetLiveCount()) << "every reference was given back";
}
