// The three descriptor kinds of the page descriptor files: a widget ("Widget"), a plug-in
// ("Plugin") and a view ("View", a page when it stands at the top of a file). They add only
// their kind and their copy to the descriptor tree node.
#pragma once
#include "libs/genericlib/Descriptor.h"
#include "libs/widget/ToolkitClassDescriptors.h"

namespace Widgets::Descriptors {

class WidgetDescriptor : public Descriptor {
public:
    using Descriptor::Descriptor;
    void GetTypeId(ZUN::CObjectId& typeId) const override { typeId = Ids::kWidgetKind; }
    Descriptor* Clone() const override { return CloneAs(*this); }
};

class PluginDescriptor : public WidgetDescriptor {
public:
    using WidgetDescriptor::WidgetDescriptor;
    void GetTypeId(ZUN::CObjectId& typeId) const override { typeId = Ids::kPluginKind; }
    Descriptor* Clone() const override { return CloneAs(*this); }
};

class ViewDescriptor : public PluginDescriptor {
public:
    using PluginDescriptor::PluginDescriptor;
    void GetTypeId(ZUN::CObjectId& typeId) const override { typeId = Ids::kViewKind; }
    Descriptor* Clone() const override { return CloneAs(*this); }
};

// The kind of a descriptor: 0 widget, 1 plug-in, 2 view, -1 anything else.
inline int DescriptorKindOf(const Descriptor& descriptor)
{
    ZUN::CObjectId kind;
    descriptor.GetTypeId(kind);
    if (kind.IsEqual(Ids::kWidgetKind)) return 0;
    if (kind.IsEqual(Ids::kPluginKind)) return 1;
    if (kind.IsEqual(Ids::kViewKind)) return 2;
    return -1;
}

} // namespace Widgets::Descriptors
