// A page view whose rows come from queries its descriptor gives ("StateQuery",
// "ImageQuery", "TextQuery", "WidgetQuery"): dynamic menu bars and tables, standings,
// overviews and results views, the photo manager.
#pragma once
#include "libs/widget/DynamicModelDescription.h"
#include "libs/widget/View.h"

namespace Widgets {

class DynamicModelView : public View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kDynamicModelViewTypeDescriptor;

    DynamicModelView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The descriptor's setters.
    void SetStateQuery(const ZUN::TString& query) { m_oDescription.stateQuery = query; }
    void SetImageQuery(const ZUN::TString& query) { m_oDescription.imageQuery = query; }
    void SetTextQuery(const ZUN::TString& query) { m_oDescription.textQuery = query; }
    void SetWidgetQuery(const ZUN::TString& query) { m_oDescription.widgetQuery = query; }
    const DynamicModelDescription& GetDescription() const { return m_oDescription; }

private:
    DynamicModelDescription m_oDescription;
};

} // namespace Widgets
