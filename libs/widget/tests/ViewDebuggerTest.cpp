/*
 * Checks that the metadata registered for ViewDebugger reaches the live object: an axis set from
 * text by property name lands in its member, and a position set through a base reference lands in
 * m_vPos.
 */
#include "libs/widget/ViewDebugger.h"

#include <gtest/gtest.h>

TEST(ViewDebugger, ToolsFindItsTransformByName)
{
    ZUN::Metadata::Class* c = ZUN::Metadata::FindClass("ViewDebugger");
    ASSERT_NE(nullptr, c);
    Widgets::ViewDebugger debugger;
    Widgets::BaseViewDebugger& view = debugger;
    view.SetPosition(ZUN::GVector3{1, 2, 3});
    const ZUN::Metadata::Property* pos = c->FindProperty("Pos");
    const ZUN::Metadata::Property* x = c->FindProperty("XAxis");
    ASSERT_NE(nullptr, pos);
    ASSERT_NE(nullptr, x);
    ASSERT_NE(nullptr, c->FindProperty("YAxis"));
    EXPECT_TRUE(x->SetFromText(&debugger, 0, "0,0,1"));
    EXPECT_EQ(1.0f, debugger.m_vXAxis.z);
    EXPECT_EQ(0.0f, debugger.m_vXAxis.x);
    EXPECT_EQ(3.0f, debugger.m_vPos.z);
}
