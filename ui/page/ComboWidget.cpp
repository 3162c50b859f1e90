/*
 * Keeps a list of choices and shows one of them through the inherited text. Bind fills an empty
 * list from the query, selects the first choice and only then runs the text widget's own Bind,
 * which must see the final text. Afterwards ShowNext steps through the list by way of Select,
 * which keeps index and text in step.
 */
#include "ui/page/ComboWidget.h"

ZUN_METADATA_DEFINE(UI::ComboWidget, "ComboWidget")
{
    c.Parent<UI::TextWidget>().StructId(UI::ComboWidget::ClassId());
    c.Member("Domain", &UI::ComboWidget::Domain);
    c.Member("DomainQuery", &UI::ComboWidget::DomainQuery);
}

namespace UI {

uint64_t ComboWidget::ClassId()
{
    static const uint64_t id = ZUN::Hash64("ComboWidget");
    return id;
}

Widget* ComboWidget::Clone(Widget* target) const
{
    ComboWidget* out = CloneTarget<ComboWidget>(target);
    if (!out) return nullptr;
    out->m_uiSelected = m_uiSelected;
    // A clone that receives choices here does not run its query when bound, since Bind queries
    // only for an empty domain.
    out->Domain.Assign(Domain);
    out->DomainQuery.SetSource(DomainQuery.GetSource().c_str());
    CloneTextInto(*out);
    return out;
}

void ComboWidget::Bind(ZUN::CXR_MetadataRegistryContext* context)
{
    if (!DomainQuery.IsEmpty() && Domain.Empty()) {
        DomainQuery.Evaluate(m_results, context);
        for (size_t i = 0; i < m_results.GetCount(); ++i) Domain.PushBack(Query::ResultText(m_results, i));
    }
    // Each Bind returns to the first choice, whatever was selected before.
    if (!Domain.Empty()) Select(0);
    else Text.clear();
    TextWidget::Bind(context);
}

void ComboWidget::Select(uint32_t index)
{
    if (index >= Domain.Count()) return;
    m_uiSelected = index;
    Text = Domain[index];
}

void ComboWidget::ShowNext()
{
    // Also keeps an empty domain from reaching the modulo below, which would divide by zero. With
    // three choices and index 2 selected, (2 + 1) % 3 goes back to 0.
    if (Domain.Count() < 2) return;
    Select(uint32_t((m_uiSelected + 1) % Domain.Count()));
}

void ComboWidget::AddChoice(const char* text)
{
    Domain.PushBack(ZUN::TString(text ? text : ""));
}

} // namespace UI
