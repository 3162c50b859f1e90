/*
 * Builds a car's sheet as one string in a fixed buffer and hands it to the target entry at the
 * end. Each line resolves its heading, wraps that in the shared title entry through AppendTitle,
 * then appends the value's own text. The order of the calls in Build is therefore the order of the
 * lines shown.
 */
#include "game/menu/controllers/VehicleInfoSheet.h"

#include <cmath>
#include <cstdio>

#include "libs/db/VehicleRecords.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"

namespace {

// The text an entry shows once its parameters are filled in; empty without the texts.
std::u16string_view SheetText(TextLib::TextEntry& entry)
{
    PlixTextsManager* texts = GetPlixTextsManager();
    const char16_t* shown = texts ? texts->GetText(entry) : nullptr;
    return shown ? std::u16string_view(shown) : std::u16string_view();
}

// Widens char by char, which is right for ASCII only; the callers here pass digits and a decimal
// point.
std::u16string SheetWide(const std::string& narrow) { return std::u16string(narrow.begin(), narrow.end()); }

} // namespace

VehicleInfoSheet::VehicleInfoSheet() : m_title(kTitleText, 0) {}

VehicleInfoSheet::~VehicleInfoSheet()
{
    m_title.Destroy();
    m_text.Assign(u"");
}

std::string VehicleInfoSheet::PowerToWeight(int32_t powerCV, float weight)
{
    // The threshold keeps a zero, negative or NaN weight out of the division and gives "1.00"
    // instead. For example, 300 horsepower and 1200 kg give "0.25".
    const double ratio = weight > 0.00001f ? double(powerCV) / double(weight) : 1.0;
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", ratio);
    return text;
}

uint32_t VehicleInfoSheet::WholeKilograms(float weight)
{
    // A negative or unreadable weight counts as none rather than wrapping round.
    if (!(weight > 0.0f)) return 0;
    // As a float this constant rounds up to 4294967296, one past the largest uint32_t, and
    // converting such a value would be undefined; it is capped instead. An ordinary 1234.9 gives
    // 1234.
    if (weight >= 4294967295.0f) return 4294967295u;
    return uint32_t(std::trunc(weight));
}

void VehicleInfoSheet::AppendTitle(std::u16string_view title)
{
    // The one title entry is reused for each line, its parameter replaced every time.
    m_title.SetParamText(u"text", title);
    m_text.Append(SheetText(m_title));
}

bool VehicleInfoSheet::Build(TextLib::TextEntry& target, const DB::Vehicle* vehicle)
{
    if (!vehicle) return false;
    const DB::Vehicle& v = *vehicle;
    // The buffer is emptied so that a second Build doesn't append to the first car's sheet; a null
    // car has returned before this and leaves the old text.
    m_text.Assign(u"");
    TextLib::TextEntry work;
    work.ReserveText(512);
    work = v.m_Texts;
    m_text.Append(SheetText(work));

    // One titled line: the title's text, then the value's.
    auto line = [&](const char* title, TextLib::TextEntry value) {
        TextLib::TextEntry heading(title, 0);
        // SheetText returns a view of characters it doesn't own, so the heading is copied before
        // AppendTitle makes another text lookup.
        const std::u16string titleText(SheetText(heading));
        AppendTitle(titleText);
        m_text.Append(SheetText(value));
    };
    auto named = [](const char* name) { return TextLib::TextEntry(name, 0); };

    TextLib::TextEntry ratio = named("CAR_POWER2W_PARAM");
    ratio.SetParamText(u"param", SheetWide(PowerToWeight(v.m_iPowerCV, v.m_fWeight)));
    line("OL_TITLE_POWER2W", ratio);
    line("OL_TITLE_TRACTION", v.m_Traction);
    TextLib::TextEntry power = named("CAR_POWER_PARAM");
    power.SetParamUInt(u"cv", uint32_t(v.m_iPowerCV));
    power.SetParamUInt(u"rpm", uint32_t(v.m_iPowerRPM));
    line("OL_TITLE_HP", power);
    TextLib::TextEntry torque = named("CAR_TORQUE_PARAM");
    torque.SetParamInt(u"param", v.m_iTorqueNm);
    torque.SetParamInt(u"rpm", v.m_iTorqueRPM);
    line("OL_TITLE_TORQUE", torque);
    TextLib::TextEntry weight = named("CAR_WEIGHT_PARAM");
    weight.SetParamUInt(u"param", WholeKilograms(v.m_fWeight));
    line("OL_TITLE_WEIGHT", weight);
    TextLib::TextEntry displacement = named("CAR_DISPLACEMENT_PARAM");
    displacement.SetParamInt(u"param", v.m_iDisplacementCC);
    line("OL_TITLE_DISPLACEMENT", displacement);
    TextLib::TextEntry transmission = named("CAR_TRANSMISSION_PARAM");
    transmission.SetParamInt(u"speeds", v.m_iTransmissionSpeeds);
    transmission.SetParamEntry(u"tran", v.m_TransmissionMode);
    line("OL_TITLE_TRANSMISSION", transmission);
    TextLib::TextEntry year;
    // The year has no dictionary entry of its own; its digits are set as literal text.
    year.SetText(SheetWide(std::to_string(v.m_iProductionYear)));
    line("OL_TITLE_YEAR", year);

    target.SetText(m_text.View());
    return true;
}
