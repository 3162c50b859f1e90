// A UI texture shown over a movie object.
#include "libs/widget/Bitmap.h"

#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"

namespace Widgets {

void Bitmap::RegisterDataProperties()
{
    Widget::RegisterDataProperties();
    AddDataRequester(ZUN::CObjectId("Image"),
                     std::make_unique<DataView::DataRequesterFunctor<Bitmap>>(this, &Bitmap::OnImageData));
}

bool Bitmap::OnImageData(DataView::IModel* model)
{
    const char* name = nullptr;
    if (DataView::TryGetValue(model, &name)) SetTextureByName(name);
    return false;
}

void Bitmap::SetTextureByName(const char* name) { m_oTextureId = ZUN::CObjectId(name ? name : ""); }

} // namespace Widgets
