/*
 * Fills the car information dialog's technical sheet from one database record and closes the
 * dialog on its back button. Showing the dialog reads the car's number from the "CAR" parameter,
 * looks the record up and hands it to ShowCar, which writes the nine labels by name. Placed
 * objects go first to the button and the labels, then to the base dialog.
 */
#include "game/online/OL_CarInfo.h"

#include <cstdlib>
#include <iterator>
#include <string>

#include "game/dialogs/DialogResponseIds.h"
#include "game/menu/controllers/VehicleInfoSheet.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"

namespace {

// A name's place in this table is its label's index in m_values; the constructor and GetValue both
// rely on that.
constexpr const char* kValues[OL_CarInfo::kValueCount] = {"TXT_car",  "TXT_power",  "TXT_weight",
                                                          "TXT_train", "TXT_displac", "TXT_year",
                                                          "TXT_hpower", "TXT_transm", "TXT_torque"};

// Widens char by char without decoding UTF-8, so it suits only ASCII, such as the formatted
// numbers passed here.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TextLib::TextEntry WithParams(const char* name, std::initializer_list<std::pair<const char16_t*, std::string>> params)
{
    TextLib::TextEntry text(name, 0);
    for (const auto& [param, value] : params) text.SetParamText(param, Wide(value));
    return text;
}

} // namespace

OL_CarInfo::OL_CarInfo(CXR_ZFlashFile* movie) : DialogView(movie), m_back("PCBTN_back"), m_none("")
{
    m_back.SetTextById("BACK", 0);
    m_back.SetImageByName("icon_back");
    m_back.SetSelectable(false);
    for (size_t i = 0; i < kValueCount; ++i) {
        m_values[i].SetName(kValues[i]);
        m_values[i].SetTextMode(1);
    }
}

// The name must not be null, as it is compared as a string, and case counts.
Widgets::Label& OL_CarInfo::GetValue(const char* name)
{
    for (size_t i = 0; i < kValueCount; ++i)
        if (std::string_view(kValues[i]) == name) return m_values[i];
    // An unknown name gets the spare, unnamed label, so the caller can still write without a check
    // and none of the sheet's labels changes.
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

void OL_CarInfo::ShowCar(const DB::Vehicle* car)
{
    // Replaced even by null: GetCar then answers null, while the labels keep the texts they had.
    m_pCar = car;
    if (!car) return;
    GetValue("TXT_car").SetText(car->m_Texts);
    GetValue("TXT_power").SetText(PowerToWeightText(*car));
    GetValue("TXT_weight").SetText(WeightText(*car));
    GetValue("TXT_train").SetText(car->m_Traction);
    GetValue("TXT_displac").SetText(WithParams("CAR_DISPLACEMENT_PARAM", {{u"param", std::to_string(car->m_iDisplacementCC)}}));
    TextLib::TextEntry year;
    // The year is plain characters, not a text id with parameters. The wide string is a temporary
    // that ends with this statement, so the view on it is good only during the call.
    year.SetText(std::u16string_view(Wide(std::to_string(car->m_iProductionYear))));
    GetValue("TXT_year").SetText(year);
    GetValue("TXT_hpower").SetText(PowerText(*car));
    TextLib::TextEntry transmission("CAR_TRANSMISSION_PARAM", 0);
    transmission.SetParamText(u"speeds", Wide(std::to_string(car->m_iTransmissionSpeeds)));
    // WithParams sets only string parameters, and "tran" is set from a text entry, so this text is
    // built by hand.
    transmission.SetParamEntry(u"tran", car->m_TransmissionMode);
    GetValue("TXT_transm").SetText(transmission);
    GetValue("TXT_torque").SetText(TorqueText(*car));
}

void OL_CarInfo::OnShow(const Widgets::DialogTextParams& params, int32_t option)
{
    DialogView::OnShow(params, option);
    const std::u16string* id = Widgets::FindDialogParam(params, u"CAR");
    if (!id) return;
    const std::string digits(id->begin(), id->end());
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // Only a number read to its very end is accepted: "12" gives 12, while "12a" stops at the
    // letter and an empty text has no digits, so both leave the sheet unfilled.
    if (digits.empty() || (end && *end)) return;
    ShowCar(DB::FindVehicleByXLastId(int32_t(value)));
}

bool OL_CarInfo::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (m_back.Attach(object)) return true;
    for (Widgets::Label& label : m_values)
        if (label.Attach(object)) return true;
    return DialogView::OnObjectEvent(object);
}

int32_t OL_CarInfo::OnTransition(CXR_ZTransitionSlot& slot)
{
    // The base sees every transition, the back button's included; its result is answered for the
    // other clips, while the back button answers 0 after closing.
    const int32_t handled = DialogView::OnTransition(slot);
    if (PlixName::EqualNoCase(slot.name, "PCBTN_back")) {
        const ZUN::CObjectId closed(kClosedResponseId);
        const ZUN::GVariant none;
        Close(&closed, &none);
        return 0;
    }
    return handled;
}
