// The car information dialog ("ONLINE_CAR_INFO", the movie "Menu\ol_car_info.mwf"): the
// technical sheet of one car of the database ("CAR", its numeric identifier): its name, its
// maker's large logo, the driver's car icon when a driver is given ("PILOT", or "none") or
// else the icon of the career car made from it, its category's logo, eight figures under
// their titles and its overall rating on a bar of ten steps. The back button closes it.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/widget/DialogViewBase.h"
#include "libs/widget/Label.h"
#include "libs/widget/ProgressBar.h"

namespace DB {
class Vehicle;
class IPilot;
}

inline constexpr ZUN::TypeDescriptor kOL_CarInfoTypeDescriptor{"OL_CarInfo", &Widgets::kDialogViewBaseTypeDescriptor};

class OL_CarInfo : public Widgets::DialogViewBase, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_CarInfoTypeDescriptor;
    // The car's name and its eight figures; the titles of the figures and of the rating.
    static constexpr size_t kValueCount = 9;
    static constexpr size_t kTitleCount = 9;
    static constexpr uint32_t kRatingSteps = 10;
    static constexpr const char* kBrandImage = "IMG_carBrandBig";
    static constexpr const char* kCarImage = "IMG_carlogo_P1";
    static constexpr const char* kCategoryImage = "IMG_category";
    static constexpr const char* kRatingBar = "MOV_bar_rating";

    explicit OL_CarInfo(CXR_ZFlashFile* movie = nullptr);
    ~OL_CarInfo() override;

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The sheet of that car, with that driver's car icon (none: the career car's); a null
    // car leaves the dialog as built.
    void ShowCar(const DB::Vehicle* car, const DB::IPilot* driver = nullptr);
    const DB::Vehicle* GetCar() const { return m_pCar; }
    // A value label ("TXT_car", "TXT_power" ...) or a title label ("TXT_power_title" ...).
    Widgets::Label& GetValue(const char* name);
    Widgets::Label& GetTitle(const char* name);
    Widgets::Bitmap& GetBrandImage() { return m_brand; }
    Widgets::Bitmap& GetCarImage() { return m_carIcon; }
    Widgets::Bitmap& GetCategoryImage() { return m_category; }
    Widgets::ProgressBar& GetRating() { return m_rating; }

    // "CAR_POWER2W_PARAM": power over weight, two decimals; 1.00 for a weight of (about) 0.
    static TextLib::TextEntry PowerToWeightText(const DB::Vehicle& car);
    // "CAR_WEIGHT_PARAM": the weight, truncated.
    static TextLib::TextEntry WeightText(const DB::Vehicle& car);
    static TextLib::TextEntry PowerText(const DB::Vehicle& car);
    static TextLib::TextEntry TorqueText(const DB::Vehicle& car);

    // The sheets shown by this program and the dialog up now (none), for the run's report.
    static int32_t GetShownCount() { return s_iShown; }
    static const OL_CarInfo* GetOpen() { return s_pOpen; }
    // The picture names shown now ("" for the empty name, "hidden" for a hidden image).
    std::string DescribeImage(const Widgets::Bitmap& image) const;
    // How many of the sheet's parts are bound to objects of its movie (of GetPartCount()).
    int32_t CountBoundParts() const;
    static constexpr int32_t GetPartCount() { return int32_t(1 + kValueCount + kTitleCount + 3 + 1); }
    const std::string& GetBrandName() const { return m_sBrand; }
    const std::string& GetCarIconName() const { return m_sCarIcon; }
    const std::string& GetCategoryName() const { return m_sCategory; }

protected:
    void OnShow(const Widgets::DialogTextParams& params, int32_t option) override;

private:
    void ShowImage(Widgets::Bitmap& image, std::string& kept, const std::string& name);

    const DB::Vehicle* m_pCar = nullptr;
    Widgets::Button m_back;
    std::array<Widgets::Label, kValueCount> m_values;
    std::array<Widgets::Label, kTitleCount> m_titles;
    Widgets::Label m_none;
    Widgets::Bitmap m_brand{kBrandImage};
    Widgets::Bitmap m_carIcon{kCarImage};
    Widgets::Bitmap m_category{kCategoryImage};
    Widgets::ProgressBar m_rating{kRatingBar};
    std::string m_sBrand;
    std::string m_sCarIcon;
    std::string m_sCategory;
    static int32_t s_iShown;
    static const OL_CarInfo* s_pOpen;
};
