// The player's driver: typed names and the display names built from them.
#include "game/gamedata/playermade/DynamicPilot.h"

#include "game/gamedata/playermade/FixedText.h"

namespace GameData {

namespace {

// "First Last" and "F. Last"; both empty unless both parts are given, so that a display
// never shows half a name.
void BuildNames(std::u16string_view first, std::u16string_view last, TextLib::TextEntry& complete,
                TextLib::TextEntry& shortName)
{
    ZUN::TWString full;
    ZUN::TWString initial;
    if (!first.empty() && !last.empty()) {
        full.append(first).append(u" ").append(last);
        // Takes one UTF-16 unit, which the emptiness test above guarantees is there: "Player" and
        // "One" give "Player One" and "P. One".
        initial.push_back(first[0]);
        initial.append(u". ").append(last);
    }
    // Written even when the strings are empty, so clearing either half of a name also removes the
    // display names built earlier.
    complete.SetText(std::u16string_view(full));
    shortName.SetText(std::u16string_view(initial));
}

} // namespace

ZUN_METADATA_DEFINE(DynamicPilot, "GameData::DynamicPilot")
{
    c.Member("PilotInfo", &DynamicPilot::m_PilotInfo);
    c.Member("Name", &DynamicPilot::m_szName);
    c.Member("Surname", &DynamicPilot::m_szSurname);
    // The flag lives inside m_PilotInfo but is also reachable here directly under its own name.
    c.NestedMember("IsMan", &DynamicPilot::m_PilotInfo, &PilotData::m_bIsMan);
    c.Member("CodriverName", &DynamicPilot::m_szCodriverName);
    c.Member("CodriverSurname", &DynamicPilot::m_szCodriverSurname);
    c.Member("NumberPlate", &DynamicPilot::m_szNumberPlate);
    c.Member("StoredNumber", &DynamicPilot::m_iStoredNumber);
}

// Each first name is stored directly and the surname through its setter, which rebuilds the
// display names from both fields. The first name must therefore be in place before the surname is
// set; otherwise the rebuild would find half a name and leave both texts empty.
DynamicPilot::DynamicPilot()
{
    CopyFixedText(m_szName, u"Player");
    SetSurname(u"One");
    CopyFixedText(m_szCodriverName, u"Player");
    SetCodriverSurname(u"Two");
    SetNumberPlate(u"TEMPPLATE");
    SetCodriverIsMan(1);
    SetCodriverNation(ZUN::CObjectId("france"));
    SetNation(ZUN::CObjectId("italy"));
    SetNumber(0);
    SetIsMan(1);
}

std::u16string_view DynamicPilot::FieldText(const char16_t (&field)[kNameLength]) { return FixedTextView(field); }

void DynamicPilot::SetName(std::u16string_view name)
{
    // Stored before the refresh, because the refresh reads the field and not the argument; the
    // display names thus show the name as cut to the field's length.
    CopyFixedText(m_szName, name);
    RefreshDriverTexts();
}

void DynamicPilot::SetSurname(std::u16string_view surname)
{
    CopyFixedText(m_szSurname, surname);
    RefreshDriverTexts();
}

void DynamicPilot::SetCodriverName(std::u16string_view name)
{
    CopyFixedText(m_szCodriverName, name);
    RefreshCodriverTexts();
}

void DynamicPilot::SetCodriverSurname(std::u16string_view surname)
{
    CopyFixedText(m_szCodriverSurname, surname);
    RefreshCodriverTexts();
}

// The plate is part of no display name, so nothing is rebuilt.
void DynamicPilot::SetNumberPlate(std::u16string_view plate) { CopyFixedText(m_szNumberPlate, plate); }

// Needed after the name fields were filled without the setters, as when they are loaded through
// reflection.
void DynamicPilot::RefreshTexts()
{
    RefreshDriverTexts();
    RefreshCodriverTexts();
}

void DynamicPilot::RefreshDriverTexts()
{
    BuildNames(FieldText(m_szName), FieldText(m_szSurname), m_PilotInfo.m_MenuInformation.m_CompleteName,
               m_PilotInfo.m_MenuInformation.m_ShortName);
}

void DynamicPilot::RefreshCodriverTexts()
{
    BuildNames(FieldText(m_szCodriverName), FieldText(m_szCodriverSurname),
               m_PilotInfo.m_CoPilotInformation.m_CompleteName, m_PilotInfo.m_CoPilotInformation.m_ShortName);
}

} // namespace GameData
