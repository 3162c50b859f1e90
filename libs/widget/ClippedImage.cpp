// A picture shown only in part.
#include "libs/widget/ClippedImage.h"

#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"

namespace Widgets {

ClippedImage::ClippedImage(const char* name, uint8_t stretchDirection, uint8_t axisFlags)
    : Image(name), m_uiStretchDirection(stretchDirection), m_uiAxisFlags(axisFlags)
{
}

void ClippedImage::RegisterDataProperties()
{
    Widget::RegisterDataProperties();
    using Functor = DataView::DataRequesterFunctor<ClippedImage>;
    AddDataRequester(ZUN::CObjectId("Percentage"), std::make_unique<Functor>(this, &ClippedImage::OnPercentageData));
    AddDataRequester(ZUN::CObjectId("StretchDirection"),
                     std::make_unique<Functor>(this, &ClippedImage::OnStretchData));
}

bool ClippedImage::OnPercentageData(DataView::IModel* model)
{
    ZUN::GVector2 value{};
    if (DataView::TryGetValue(model, &value)) SetPercentage(value.x, value.y);
    return false;
}

bool ClippedImage::OnStretchData(DataView::IModel* model)
{
    bool value = false;
    if (DataView::TryGetValue(model, &value)) SetStretchDirection(value);
    return false;
}

void ClippedImage::SetPercentage(float horizontal, float vertical)
{
    m_afPercentage[0] = horizontal;
    m_afPercentage[1] = vertical;
    for (float& f : m_afClipRect) f = -1.0f;
}

void ClippedImage::SetStretchAxes(const ZUN::TString& text)
{
    if (text == "Y") m_uiAxisFlags = kClipVertical;
    else if (text == "X") m_uiAxisFlags = kClipHorizontal;
    else if (text == "XY" || text == "YX") m_uiAxisFlags = kClipVertical | kClipHorizontal;
}

} // namespace Widgets
