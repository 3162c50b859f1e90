// The ghost switch notice of the HUD: an icon and a text telling whether the ghost cars
// were switched on or off.
#pragma once
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

class PhantomVisibilityWidget : public Widgets::Widget {
public:
    static constexpr ZUN::TypeDescriptor kType{"PhantomVisibilityWidget", &Widgets::Widget::kType};

    explicit PhantomVisibilityWidget(const char* name = nullptr);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void SetState(bool on);
    bool GetState() const { return m_bOn; }
    // A placed object goes to the text first, then to the icon.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    Widgets::Bitmap& GetBitmap() { return m_oBitmap; }
    Widgets::Label& GetLabel() { return m_oLabel; }

private:
    Widgets::Bitmap m_oBitmap{"IMG_ghost"};
    Widgets::Label m_oLabel{"TXT_ghost"};
    bool m_bOn = true;
};
