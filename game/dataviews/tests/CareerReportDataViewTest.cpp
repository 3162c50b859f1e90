// The career reports' data view: its five properties by the names the report pages read,
// four lines each, none shown before a report fills them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dataviews/CareerReportDataView.h"
#include "libs/widget/ModelPath.h"

TEST(CareerReportDataView, FourLinesOfTextCarAndIconNoneShownByTheirPagesNames)
{
    DataView::CareerReportDataView report;
    EXPECT_TRUE(report.GetClassId().IsEqual(ZUN::CObjectId("CareerReportDataView")));
    std::vector<std::string> names;
    for (size_t i = 0; i < report.GetPropertyCount(); ++i) names.push_back(report.GetPropertyName(i));
    // A view keeps its properties by name.
    EXPECT_EQ(names, (std::vector<std::string>{"NewItems", "NewItemsIcons", "NewItemsT", "ShowItems", "ShowMech"}));
    EXPECT_EQ(report.NewItems.GetCount(), 4u);
    EXPECT_EQ(report.NewItemsT.GetCount(), 4u);
    EXPECT_EQ(report.NewItemsIcons.GetCount(), 4u);
    ASSERT_EQ(report.ShowItems.GetCount(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(report.ShowItems[i].Get()) << i;
    EXPECT_FALSE(report.ShowMech.Get());
    // A line is reached by its place, as the pages bind it.
    EXPECT_EQ(Widgets::DataView::FindModelByPath(&report, "ShowItems/3"), &report.ShowItems[3]);
}
