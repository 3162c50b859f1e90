// Photo mode's hold on its world: grabbed, the world stops updating but keeps drawing and
// holds a reference of the grab's own; let go, it gets its update back (unless someone
// switched it meanwhile) and the reference is dropped.
#include "game3d/resources/ScreenshotComponent.h"

#include <gtest/gtest.h>

#include "libs/renderlib/tests/WorldFixture.h"

using ScreenshotComponentTest = TWorldFixture<>;

TEST_F(ScreenshotComponentTest, AGrabbedWorldHoldsStillAndOutlivesItsOwner)
{
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    ASSERT_EQ(ZUN::kWorldAll, m_world->GetEnabled());
    const float before = m_world->GetUpdateTime().totalTime;
    Frame();
    ASSERT_LT(before, m_world->GetUpdateTime().totalTime) << "the world moves before the grab";

    ScreenshotComponent component;
    component.SetWorld(m_world);
    ASSERT_TRUE(component.Grab());
    EXPECT_EQ(uint32_t(ZUN::kWorldRender), m_world->GetEnabled());
    const float held = m_world->GetUpdateTime().totalTime;
    Frame();
    Frame();
    EXPECT_EQ(held, m_world->GetUpdateTime().totalTime) << "a grabbed world does not move";

    // The race lets go of its world while the photo is still looked at: the grab's
    // reference is one of those left.
    m_engine->GetWorldManager()->RemoveWorld(m_world);
    const int32_t references = m_world->GetRefCount();
    ZUN::ObjectRef::Release(m_world);
    EXPECT_EQ(references - 1, m_world->GetRefCount());
    component.LetGo();
    EXPECT_EQ(references - 2, m_world->GetRefCount());
    EXPECT_FALSE(component.IsGrabbed());
    EXPECT_EQ(nullptr, component.GetWorld());
    // The world's own commands hold the rest until the engine goes; the fixture's count
    // of live objects checks that nothing more was kept.
    m_world = nullptr;
}

TEST_F(ScreenshotComponentTest, LettingGoGivesTheUpdateBackUnlessTheWorldWasSwitchedMeanwhile)
{
    const struct {
        const char* what;
        uint32_t before;
        int32_t meanwhile; // -1: nobody touches the world
        uint32_t after;
    } cases[] = {
        {"updating and drawing", ZUN::kWorldAll, -1, ZUN::kWorldAll},
        {"drawing only", ZUN::kWorldRender, -1, ZUN::kWorldRender},
        {"updating only", ZUN::kWorldUpdate, -1, ZUN::kWorldUpdate},
        {"switched off meanwhile (the race ended)", ZUN::kWorldAll, ZUN::kWorldDisabled, ZUN::kWorldDisabled},
        {"switched on meanwhile", ZUN::kWorldRender, ZUN::kWorldAll, ZUN::kWorldAll},
    };
    for (const auto& c : cases) {
        m_world->SetEnabled(c.before);
        const int32_t references = m_world->GetRefCount();
        ScreenshotComponent component;
        component.SetWorld(m_world);
        ASSERT_TRUE(component.Grab()) << c.what;
        EXPECT_EQ(c.before & ~uint32_t(ZUN::kWorldUpdate), m_world->GetEnabled()) << c.what;
        EXPECT_EQ(references + 1, m_world->GetRefCount()) << c.what;
        if (c.meanwhile >= 0) m_world->SetEnabled(uint32_t(c.meanwhile));
        component.LetGo();
        EXPECT_EQ(c.after, m_world->GetEnabled()) << c.what;
        EXPECT_EQ(references, m_world->GetRefCount()) << c.what;
    }
}

TEST_F(ScreenshotComponentTest, NoWorldNoGrabAndAGrabTwiceHoldsOnce)
{
    ScreenshotComponent component;
    EXPECT_FALSE(component.Grab());
    EXPECT_FALSE(component.IsGrabbed());
    component.LetGo();

    m_world->SetEnabled(ZUN::kWorldAll);
    const int32_t references = m_world->GetRefCount();
    {
        ScreenshotComponent scoped;
        scoped.SetWorld(m_world);
        EXPECT_TRUE(scoped.Grab());
        EXPECT_TRUE(scoped.Grab());
        EXPECT_EQ(references + 1, m_world->GetRefCount());
        // Pointed at the same world again, the grab stays.
        scoped.SetWorld(m_world);
        EXPECT_TRUE(scoped.IsGrabbed());
    }
    EXPECT_EQ(references, m_world->GetRefCount()) << "a component that goes lets go";
    EXPECT_EQ(ZUN::kWorldAll, m_world->GetEnabled());

    component.SetWorld(m_world);
    component.Grab();
    component.SetWorld(nullptr);
    EXPECT_FALSE(component.IsGrabbed()) << "another world: the held one is let go";
    EXPECT_EQ(references, m_world->GetRefCount());
    EXPECT_EQ(ZUN::kWorldAll, m_world->GetEnabled());
}
