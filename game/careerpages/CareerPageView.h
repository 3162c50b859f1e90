// A career page's view: a plain view that reports the career class it was made for. The
// career's views have no behaviour of their own; their descriptors carry the view's
// properties, so a page descriptor sets them as on any view.
#pragma once
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/widget/View.h"

class CareerPageView : public Widgets::View {
public:
    CareerPageView(const ZUN::TypeDescriptor& type, CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &m_type; }

    // The page factory's creator of the career view of that descriptor.
    template <const ZUN::TypeDescriptor& Type>
    static Widgets::View* Create(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);

private:
    const ZUN::TypeDescriptor& m_type;
};

template <const ZUN::TypeDescriptor& Type>
Widgets::View* CareerPageView::Create(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
{
    return MemNew<CareerPageView>(Type, movie, name, parent);
}
