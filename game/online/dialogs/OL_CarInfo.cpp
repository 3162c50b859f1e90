/*
 * Fills a technical sheet for one car from database records. The constructor names the labels,
 * sets the fixed titles and loads the picture libraries; OnObjectEvent binds these parts to movie
 * objects as they are offered. OnShow turns the text parameters into a car and an optional driver
 * and passes them to ShowCar, which writes the values, pictures and rating. Two static members
 * track how many sheets were shown and which dialog was shown last, and the names of the pictures
 * are kept beside the images so that they can be reported.
 */
#include "game/online/dialogs/OL_CarInfo.h"

#include <cstdlib>
#include <string>

#include "game/dialogs/DialogResponseIds.h"
#include "game/menu/controllers/VehicleInfoSheet.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/TextureLibrarySets.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/View.h"

int32_t OL_CarInfo::s_iShown = 0;
const OL_CarInfo* OL_CarInfo::s_pOpen = nullptr;

namespace {

// The index here is the index into m_values. It does not pair with kTitles: TXT_car has no title
// there, the rating title has no value here, and the year is at 5 here but at 7 there.
constexpr const char* kValues[OL_CarInfo::kValueCount] = {"TXT_car",  "TXT_power",  "TXT_weight",
                                                          "TXT_train", "TXT_displac", "TXT_year",
                                                          "TXT_hpower", "TXT_transm", "TXT_torque"};
// Each title label and the dictionary text it shows.
constexpr const char* kTitles[OL_CarInfo::kTitleCount][2] = {
    {"TXT_power_title", "OL_TITLE_POWER2W"},       {"TXT_weight_title", "OL_TITLE_WEIGHT"},
    {"TXT_train_title", "OL_TITLE_TRACTION"},      {"TXT_displac_title", "OL_TITLE_DISPLACEMENT"},
    {"TXT_hpower_title", "OL_TITLE_HP"},           {"TXT_transm_title", "OL_TITLE_TRANSMISSION"},
    {"TXT_torque_title", "OL_TITLE_TORQUE"},       {"TXT_year_title", "OL_TITLE_YEAR"},
    {"TXT_rating_title", "OL_TITLE_RATING"}};
// The picture libraries of the logos and icons the sheet shows.
constexpr const char* kLibraries[] = {"GfxPak/IconsCareerCars.lib", "GfxPak/IconsClass.lib", "GfxPak/IconsCarBrand.lib",
                                      "GfxPak/IconsCarBrandBig.lib", "GfxPak/IconsOlMenu.lib"};
constexpr const char* kDriverLogos = "DriverLogos";

// Widens char by char without decoding, so the text has to be plain ASCII, such as the formatted
// numbers passed here.
std::u16string CarInfoWide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TextLib::TextEntry WithParams(const char* name, std::initializer_list<std::pair<const char16_t*, std::string>> params)
{
    // Each value fills the parameter of that name in the dictionary text; the names have to match
    // those the text uses.
    TextLib::TextEntry text(name, 0);
    for (const auto& [param, value] : params) text.SetParamText(param, CarInfoWide(value));
    return text;
}

// A whole decimal number of the dialog's parameters; false for anything else.
bool ReadRecordId(const std::u16string& text, int32_t& out)
{
    const std::string digits(text.begin(), text.end());
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // strtol leaves `end` at the first character it did not read, so "12x" is refused while "12"
    // passes. Empty text needs its own check, because there `end` already points at the
    // terminator. `out` is written only on success.
    if (digits.empty() || (end && *end)) return false;
    out = int32_t(value);
    return true;
}

} // namespace

OL_CarInfo::OL_CarInfo(CXR_ZFlashFile* movie) : DialogViewBase(movie), m_back("PCBTN_back"), m_none("")
{
    m_back.SetTextById("BACK", 0);
    m_back.SetImageByName("icon_back");
    m_back.SetSelectable(false);
    // The labels in the arrays are built without names, so they need them here, before
    // OnObjectEvent offers them any object.
    for (size_t i = 0; i < kValueCount; ++i) {
        m_values[i].SetName(kValues[i]);
        m_values[i].SetTextMode(1);
    }
    for (size_t i = 0; i < kTitleCount; ++i) {
        m_titles[i].SetName(kTitles[i][0]);
        m_titles[i].SetTextById(kTitles[i][1], 0);
        m_titles[i].SetTextMode(1);
    }
    m_rating.SetMode(Widgets::ProgressBar::kModeSteps);
    m_rating.SetRange(0, kRatingSteps);
    // Without a movie the sheet can still be built and filled; just the picture libraries and the
    // navigation setting are left out.
    if (movie) {
        movie->LoadTexture(Widgets::View::GetNavigationIconsLibraryName());
        if (TextureLibrarySets* sets = TextureLibrarySets::GetInstance())
            sets->LoadSet(movie->GetTextureManager(), ZUN::CObjectId(kDriverLogos));
        for (const char* library : kLibraries) movie->LoadTexture(library);
        // The navigation takes the next pass of input after a shortcut button has fired.
        if (CXR_ZNavigationMng* navigation = movie->GetNavigationMng()) navigation->SetNoSkipAfterButton(true);
    }
}

OL_CarInfo::~OL_CarInfo()
{
    // Another sheet may have been shown since and taken the pointer over; that one must stay
    // registered.
    if (s_pOpen == this) s_pOpen = nullptr;
}

// Finds the label by its exact, case-sensitive name, which must not be null. An unknown name gives
// the shared spare label m_none, so a caller can write to the result without a check;
// OnObjectEvent never offers that label an object, so such text does not reach the movie.
Widgets::Label& OL_CarInfo::GetValue(const char* name)
{
    for (size_t i = 0; i < kValueCount; ++i)
        if (std::string_view(kValues[i]) == name) return m_values[i];
    return m_none;
}

Widgets::Label& OL_CarInfo::GetTitle(const char* name)
{
    for (size_t i = 0; i < kTitleCount; ++i)
        if (std::string_view(kTitles[i][0]) == name) return m_titles[i];
    return m_none;
}

TextLib::TextEntry OL_CarInfo::PowerToWeightText(const DB::Vehicle& car)
{
    return WithParams("CAR_POWER2W_PARAM", {{u"param", VehicleInfoSheet::PowerToWeight(car.m_iPowerCV, car.m_fWeight)}});
}

TextLib::TextEntry OL_CarInfo::WeightText(const DB::Vehicle& car)
{
    return WithParams("CAR_WEIGHT_PARAM", {{u"param", std::to_string(VehicleInfoSheet::WholeKilograms(car.m_fWeight))}});
}

TextLib::TextEntry OL_CarInfo::PowerText(const DB::Vehicle& car)
{
    return WithParams("CAR_POWER_PARAM", {{u"cv", std::to_string(car.m_iPowerCV)}, {u"rpm", std::to_string(car.m_iPowerRPM)}});
}

TextLib::TextEntry OL_CarInfo::TorqueText(const DB::Vehicle& car)
{
    return WithParams("CAR_TORQUE_PARAM",
                      {{u"param", std::to_string(car.m_iTorqueNm)}, {u"rpm", std::to_string(car.m_iTorqueRPM)}});
}

// Keeps the name beside the image for DescribeImage. An empty name still makes the image visible,
// which is how "none" differs from "hidden" there.
void OL_CarInfo::ShowImage(Widgets::Bitmap& image, std::string& kept, const std::string& name)
{
    kept = name;
    image.SetTextureByName(name.c_str());
    image.SetVisible(true);
}

std::string OL_CarInfo::DescribeImage(const Widgets::Bitmap& image) const
{
    if (!image.IsVisible()) return "hidden";
    // Told apart by address: any image other than the brand and the car icon is reported under the
    // category's name, so pass one of this dialog's own three.
    const std::string& name = &image == &m_brand ? m_sBrand : &image == &m_carIcon ? m_sCarIcon : m_sCategory;
    return name.empty() ? "none" : name;
}

// With everything bound this gives 2 + 9 + 9 + 3 = 23, the same as GetPartCount(). A part added to
// the sheet has to be counted in both.
int32_t OL_CarInfo::CountBoundParts() const
{
    int32_t bound = int32_t(m_back.IsBound()) + int32_t(m_rating.IsBound());
    for (const Widgets::Label& label : m_values) bound += int32_t(label.IsBound());
    for (const Widgets::Label& label : m_titles) bound += int32_t(label.IsBound());
    for (const Widgets::Bitmap* image : {&m_brand, &m_carIcon, &m_category}) bound += int32_t(image->IsBound());
    return bound;
}

void OL_CarInfo::ShowCar(const DB::Vehicle* car, const DB::IPilot* driver)
{
    // The pointer is kept, not a copy, so the record must outlive its use through GetCar(). It is
    // stored before the check: a null car clears GetCar() but leaves the labels and pictures
    // untouched.
    m_pCar = car;
    if (!car) return;
    GetValue("TXT_car").SetText(car->m_Texts);
    const DB::Manufacturer* maker = DB::FindManufacturer(car->m_oManufacturer);
    // An unknown maker sets an empty texture name but keeps the image visible.
    ShowImage(m_brand, m_sBrand, maker ? std::string(maker->m_szBrandTextureNameBig.c_str()) : std::string());
    // The driver's own car icon, else the icon of the career car made from this car.
    const DB::CareerVehicle* career = driver ? nullptr : DB::FindCareerVehicleByLinkedId(car->m_oId);
    if (driver)
        ShowImage(m_carIcon, m_sCarIcon, driver->GetCarIcon().c_str());
    else if (career)
        ShowImage(m_carIcon, m_sCarIcon, career->m_szIcon.c_str());
    else {
        // The kept name is cleared together with hiding the image, so that GetCarIconName() does
        // not return the icon of a car shown earlier.
        m_sCarIcon.clear();
        m_carIcon.SetVisible(false);
    }
    // Without a category record the picture and its kept name stay as they were.
    if (const DB::Category* category = DB::FindCategory(car->m_oCategory))
        ShowImage(m_category, m_sCategory, category->m_szTextureMiniLogo.c_str());
    GetValue("TXT_power").SetText(PowerToWeightText(*car));
    GetValue("TXT_weight").SetText(WeightText(*car));
    GetValue("TXT_train").SetText(car->m_Traction);
    GetValue("TXT_displac").SetText(WithParams("CAR_DISPLACEMENT_PARAM", {{u"param", std::to_string(car->m_iDisplacementCC)}}));
    TextLib::TextEntry year;
    // The year is set as plain text, not through a dictionary entry like the figures around it.
    // The view refers to a temporary string that lives only to the end of this statement.
    year.SetText(std::u16string_view(CarInfoWide(std::to_string(car->m_iProductionYear))));
    GetValue("TXT_year").SetText(year);
    GetValue("TXT_hpower").SetText(PowerText(*car));
    TextLib::TextEntry transmission("CAR_TRANSMISSION_PARAM", 0);
    transmission.SetParamText(u"speeds", CarInfoWide(std::to_string(car->m_iTransmissionSpeeds)));
    // The mode is itself a text entry, so it goes in as an entry parameter, while the number of
    // speeds goes in as characters.
    transmission.SetParamEntry(u"tran", car->m_TransmissionMode);
    GetValue("TXT_transm").SetText(transmission);
    GetValue("TXT_torque").SetText(TorqueText(*car));
    // The rating's whole steps: a negative one counts as none, one above the bar fills it.
    const float overall = car->m_fOverall > 0.0f ? car->m_fOverall : 0.0f;
    m_rating.SetValue(overall >= float(kRatingSteps) ? kRatingSteps : uint32_t(overall));
}

void OL_CarInfo::OnShow(const Widgets::DialogTextParams& params, int32_t option)
{
    DialogViewBase::OnShow(params, option);
    // Counted and registered before the parameters are read, so a sheet whose car is missing or
    // unreadable counts as shown too.
    ++s_iShown;
    s_pOpen = this;
    const std::u16string* id = Widgets::FindDialogParam(params, u"CAR");
    int32_t carId = 0;
    if (!id || !ReadRecordId(*id, carId)) return;
    const DB::Vehicle* car = DB::FindVehicleByXLastId(carId);
    if (!car) return;
    const DB::IPilot* driver = nullptr;
    int32_t driverId = 0;
    // A missing, "none" or unreadable pilot leaves the driver null, and ShowCar then falls back to
    // the career car's icon.
    if (const std::u16string* pilot = Widgets::FindDialogParam(params, u"PILOT"); pilot && *pilot != u"none" &&
                                                                                  ReadRecordId(*pilot, driverId))
        driver = DB::FindPilotByXLastId(driverId);
    ShowCar(car, driver);
}

// The first part to accept the object ends the search. The rating bar is asked twice, for itself
// and then through Offer, before the base class gets the object.
bool OL_CarInfo::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (m_back.Attach(object)) return true;
    for (Widgets::Label& label : m_values)
        if (label.Attach(object)) return true;
    for (Widgets::Label& label : m_titles)
        if (label.Attach(object)) return true;
    for (Widgets::Bitmap* image : {&m_brand, &m_carIcon, &m_category})
        if (image->Attach(object)) return true;
    if (m_rating.Attach(object) || m_rating.Offer(object)) return true;
    return DialogViewBase::OnObjectEvent(object);
}

int32_t OL_CarInfo::OnTransition(CXR_ZTransitionSlot& slot)
{
    // The plug-ins see every transition first, the back button's too.
    const int32_t handled = DialogViewBase::OnTransition(slot);
    // The name is compared without regard to case. For the back button the base class's result is
    // dropped and 0 returned, after Close has been given the closed response.
    if (PlixName::EqualNoCase(slot.name, "PCBTN_back")) {
        const ZUN::CObjectId closed(kClosedResponseId);
        const ZUN::GVariant none;
        Close(&closed, &none);
        return 0;
    }
    return handled;
}
