// The wrong-way warning of the HUD: its picture "IMG_Wrongway", shown and hidden by its
// controller.
#pragma once
#include "libs/widget/Image.h"
#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class WrongWay : public Widget {
public:
    static constexpr ZUN::TypeDescriptor kType{"WrongWay", &Widget::kType};

    WrongWay() { LinkMovieObjectChain(&m_oImage); }
    explicit WrongWay(const char* name) : Widget(name) { LinkMovieObjectChain(&m_oImage); }
    ~WrongWay() override { ReleaseObject(); }

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    Image& GetImage() { return m_oImage; }

private:
    Image m_oImage{"IMG_Wrongway"};
};

} // namespace Widgets::Racing
