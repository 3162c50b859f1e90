// The speed read-out of the HUD: a number padded with zeros to the gauge's digits, drawn from
// cached glyphs, and the picture of its unit ("IMG_kmh" or "IMG_mph").
#pragma once
#include <cstdint>

#include "libs/widget/Image.h"
#include "libs/widget/Label.h"

namespace Widgets::Racing {

class Speed : public Label {
public:
    enum : int32_t { kKmh = 0, kMph = 1 };
    static constexpr const char16_t* kCharacterSet = u"0123456789 ";

    Speed();
    explicit Speed(const char* name);
    ~Speed() override;

    // The unit pictures, km/h first.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // The value written with the digits as its width, leading zeros.
    void SetSpeed(int32_t value);
    // Shows the picture of that unit only (neither for another), then the value 0.
    void SetUnit(int32_t unit, uint16_t digits);
    // The unit alone, keeping the value shown.
    void SetUnits(int32_t unit);

    int32_t GetUnit() const { return m_iUnit; }
    int32_t GetUnits() const { return m_iUnit; }
    uint16_t GetDigits() const { return m_uiDigits; }
    int32_t GetSpeed() const { return m_iSpeed; }
    // How many values it was given: the read-out is rebuilt once per value.
    uint32_t GetChangeCount() const { return m_uiChanges; }
    Image& GetKmhImage() { return m_oKmh; }
    Image& GetMphImage() { return m_oMph; }

private:
    void ShowUnitImages();

    Image m_oKmh{"IMG_kmh"};
    Image m_oMph{"IMG_mph"};
    int32_t m_iUnit = kKmh;
    uint16_t m_uiDigits = 0;
    int32_t m_iSpeed = 0;
    uint32_t m_uiChanges = 0;
};

} // namespace Widgets::Racing
