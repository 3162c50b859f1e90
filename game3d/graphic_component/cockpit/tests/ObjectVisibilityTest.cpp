// The tree visitors: ordinary objects switch their hidden bit; objects of the class hidden by
// moving go 100000 units down to hide and come back up to show, never twice.
#include "game3d/graphic_component/cockpit/ObjectVisibility.h"

#include <gtest/gtest.h>

namespace {

// Calls the show, hide and toggle visitors directly on single objects and checks height and hidden
// bit afterwards. The class id an object reports decides which way it is hidden, so this type
// overrides nothing else. The cases also pin the height at which a moved object counts as already
// hidden.
class MovedObject : public ZUN::CObject3d {
public:
    uint32_t GetClassId() const override { return kClassMovedToHide; }
};

float Height(const ZUN::CObject3d& o) { return o.GetLocalMatrix().m[3][1]; }

void PlaceAt(ZUN::CObject3d* o, float y)
{
    // Replaces the whole local matrix, leaving only a height in the translation row.
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[3][1] = y;
    o->SetLocalMatrix(m);
}

} // namespace

TEST(ObjectVisibility, MovedObjectsGoDownToHideAndComeUpToShow)
{
    using Visitor = bool (*)(ZUN::CObject3d*);
    // An object at -90000 or lower counts as hidden. Showing from exactly -90000 adds 100000 and
    // gives 10000, while -50000 is left alone. Hiding at -95000 must not go on to -195000, and
    // toggling there gives 5000.
    struct Case {
        const char* what;
        Visitor visit;
        float from;
        float to;
    } cases[] = {
        {"show parked", &ShowObject3d, -95000.0f, 5000.0f},
        {"show above the line", &ShowObject3d, -50000.0f, -50000.0f},
        {"show on the line", &ShowObject3d, -90000.0f, 10000.0f},
        {"hide", &HideObject3d, 5000.0f, -95000.0f},
        {"hide parked", &HideObject3d, -95000.0f, -95000.0f},
        {"toggle shown", &ToggleObject3dVisibility, 5000.0f, -95000.0f},
        {"toggle parked", &ToggleObject3dVisibility, -95000.0f, 5000.0f},
    };
    for (const Case& c : cases) {
        ZUN::TRef<MovedObject> o(new MovedObject());
        PlaceAt(o.Get(), c.from);
        EXPECT_TRUE(c.visit(o.Get())) << c.what;
        EXPECT_FLOAT_EQ(Height(*o), c.to) << c.what;
        EXPECT_FALSE(o->IsHidden()) << c.what << ": its hidden bit is not used";
    }
}

TEST(ObjectVisibility, OtherObjectsSwitchTheirHiddenBitInPlace)
{
    ZUN::TRef<ZUN::CObject3d> o(new ZUN::CObject3d());
    // This height would count as hidden for the moved class, so the visitors must go by class and
    // not by height.
    PlaceAt(o.Get(), -95000.0f);
    // An unrelated bit is set beforehand, to show that switching the hidden bit leaves it
    // standing.
    o->SetFlags(0x10u, 0x10u);
    EXPECT_TRUE(HideObject3d(o.Get()));
    EXPECT_TRUE(o->IsHidden());
    EXPECT_TRUE(ToggleObject3dVisibility(o.Get()));
    EXPECT_FALSE(o->IsHidden());
    EXPECT_TRUE(ToggleObject3dVisibility(o.Get()));
    EXPECT_TRUE(o->IsHidden());
    EXPECT_TRUE(ShowObject3d(o.Get()));
    EXPECT_FALSE(o->IsHidden());
    EXPECT_EQ(o->GetFlags() & 0x10u, 0x10u) << "other flag bits kept";
    EXPECT_FLOAT_EQ(Height(*o), -95000.0f) << "never moved";
    for (auto visit : {&ShowObject3d, &HideObject3d, &ToggleObject3dVisibility}) EXPECT_TRUE(visit(nullptr));
}
