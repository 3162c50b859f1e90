// The car information dialog ("ONLINE_CAR_INFO"): the technical sheet of one car of the
// database ("CAR", its numeric identifier), with the driver's car icon when a driver is given
// ("PILOT", or "none"). The sheet's texts come from the static helpers below.
#pragma once
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/Button.h"
#include "libs/widget/DialogView.h"
#include "libs/widget/Label.h"

namespace DB {
struct Vehicle;
}

class OL_CarInfo : public Widgets::DialogView {
public:
    static constexpr size_t kValueCount = 9;

    explicit OL_CarInfo(CXR_ZFlashFile* movie = nullptr);

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    // The sheet of that car; null: the dialog stays as built.
    void ShowCar(const DB::Vehicle* car);
    const DB::Vehicle* GetCar() const { return m_pCar; }
    Widgets::Label& GetValue(const char* name);

    // "CAR_POWER2W_PARAM": power over weight, two decimals; 1.00 for a weight of (about) 0.
    static TextLib::TextEntry PowerToWeightText(const DB::Vehicle& car);
    // "CAR_WEIGHT_PARAM": the weight, truncated.
    static TextLib::TextEntry WeightText(const DB::Vehicle& car);
    static TextLib::TextEntry PowerText(const DB::Vehicle& car);
    static TextLib::TextEntry TorqueText(const DB::Vehicle& car);

protected:
    void OnShow(const Widgets::DialogTextParams& params, int32_t option) override;

private:
    const DB::Vehicle* m_pCar = nullptr;
    Widgets::Button m_back;
    Widgets::Label m_values[kValueCount];
    Widgets::Label m_none;
};
