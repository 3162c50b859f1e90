/*
 * Rebuilds its children from a query each time it is bound. Each result becomes a template clone
 * or a plain text widget, is published under the iterator name and is then visible to that child's
 * own queries during its Bind. The finished children are owned, arranged and drawn by the base
 * container, while the template stays outside the child list.
 */
#include "ui/page/MetaContainer.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "ui/page/TextWidget.h"

ZUN_METADATA_DEFINE(UI::MetaContainer, "MetaContainer")
{
    c.Parent<UI::Container>().StructId(UI::MetaContainer::ClassId());
    c.Member("Iterator", &UI::MetaContainer::Iterator);
    c.Member("Query", &UI::MetaContainer::QueryObject);
    c.Member("Template", &UI::MetaContainer::Template);
}

namespace UI {

namespace {

// The class a result is published with: its record class, or the value class of the member
// that produced it, so that a query naming the iterator reads the value as text.
ZUN::Metadata::Class* ResultClass(const MetadataObjectList& results)
{
    if (const ZUN::Metadata::Class* record = results.GetItemClass()) return const_cast<ZUN::Metadata::Class*>(record);
    const ZUN::Metadata::Property* member = results.GetProperty();
    ZUN::Metadata::Type* value = member ? member->GetValueClass() : nullptr;
    return value && value->IsClass() ? static_cast<ZUN::Metadata::Class*>(value) : nullptr;
}

} // namespace

MetaContainer::~MetaContainer()
{
    // The template is not among the children, so the base destructor would not delete it.
    MemDeleteObject(Template);
    Template = nullptr;
}

uint64_t MetaContainer::ClassId()
{
    static const uint64_t id = ZUN::Hash64("MetaContainer");
    return id;
}

Widget* MetaContainer::Clone(Widget* target) const
{
    MetaContainer* out = CloneTarget<MetaContainer>(target);
    if (!out) return nullptr;
    out->Iterator = Iterator;
    out->QueryObject.SetSource(QueryObject.GetSource().c_str());
    CloneContainerInto(*out);
    return out;
}

void MetaContainer::Bind(ZUN::CXR_MetadataRegistryContext* context)
{
    // Removes the previous rows first; otherwise a second Bind would add the results again.
    DeleteChildren();
    MetadataObjectList results;
    QueryObject.Evaluate(results, context);
    // Lives only during this call, so a child must not keep the pointer it is bound with.
    ZUN::CXR_MetadataRegistryContext rows(context ? context : GetGlobalMetadataRegistry());
    for (size_t i = 0; i < results.GetCount(); ++i) {
        Widget* child = nullptr;
        if (Template) {
            child = Template->Clone();
        } else if (auto* text = MemNew<TextWidget>()) {
            // Set before the child's Bind below, which measures the text.
            text->Text = Query::ResultText(results, i);
            child = text;
        }
        if (!child) continue;
        // Must come before the child's Bind, whose queries may name the iterator; the next result
        // is published only after this child is bound.
        rows.Insert(Iterator.c_str(), results.GetObject(i), ResultClass(results), 0);
        AddChild(child);
        child->Bind(&rows);
    }
    // Container::Bind is not used here: it would bind the children again with a context that lacks
    // the published result.
    Size = GetLayout().Measure(*this);
}

} // namespace UI
