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

    // The descriptor's setters: each column query adds one column; a malformed text leaves
    // the description as it was.
    void SetStateQuery(const ZUN::TString& query) { m_oDescription.LoadStateQuery(query); }
    void SetImageQuery(const ZUN::TString& query) { m_oDescription.LoadImageColumns(query); }
    void SetTextQuery(const ZUN::TString& query) { m_oDescription.Load(query); }
    void SetWidgetQuery(const ZUN::TString& query) { m_oDescription.LoadWidgetColumns(query); }
    const DynamicModelDescription& GetDescription() const { return m_oDescription; }

private:
    DynamicModelDescription m_oDescription;
};

} // namespace Widgets
