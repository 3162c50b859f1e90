// How a dynamic view describes its model's columns: the descriptor's "WidgetQuery",
// "TextQuery" and "ImageQuery" each add one column ("path, column[, converter]") and
// "StateQuery" names the row state ("path[, converter]"); ApplyTo gives them to a model.
//
//     description.Load("Driver/Name, 0");                 // text column 0, "TextEntry"
//     description.LoadImageColumns("Car/Logo, 1, DriverTrend");
//     description.ApplyTo(model);
#pragma once
#include <string_view>
#include <vector>

#include "libs/widget/DynamicMetadataModel.h"

namespace Widgets {

class DynamicModelDescription {
public:
    DynamicModelDescription();

    // False, the description unchanged, for a text without a path, a column that is not an
    // integer, a path longer than a column holds, or more pieces than the kind has.
    bool LoadWidgetColumns(std::string_view text);
    bool LoadImageColumns(std::string_view text);
    bool Load(std::string_view text);
    bool LoadStateQuery(std::string_view text);

    // The model's columns become the description's (widget, image, then text columns), then
    // its state query; the chained model follows.
    void ApplyTo(DynamicMetadataModel& model) const;

    const std::vector<DynamicColumnEntry>& GetWidgetColumns() const { return m_aWidgetColumns; }
    const std::vector<DynamicColumnEntry>& GetImageColumns() const { return m_aImageColumns; }
    const std::vector<DynamicColumnEntry>& GetTextColumns() const { return m_aTextColumns; }
    const char* GetStatePath() const { return m_sStatePath.c_str(); }
    const ZUN::CObjectId& GetStateConverter() const { return m_oStateConverter; }

private:
    static bool LoadColumn(std::vector<DynamicColumnEntry>& list, std::string_view text, const char* defaultConverter);

    std::vector<DynamicColumnEntry> m_aWidgetColumns;
    std::vector<DynamicColumnEntry> m_aImageColumns;
    std::vector<DynamicColumnEntry> m_aTextColumns;
    ZUN::TFixedStringA<129> m_sStatePath;
    ZUN::CObjectId m_oStateConverter;
};

} // namespace Widgets
