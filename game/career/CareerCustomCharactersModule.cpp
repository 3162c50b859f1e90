/*
 * Routes every read and write about a person of the career team to one of two records. The driver
 * and the codriver live in the custom pilot, the team manager and the chief engineer in the career
 * office. Each getter tests for the first pair and otherwise asks OfficePerson, whose null means
 * the default answer. Nothing is cached here, so a change made through a setter is seen by the
 * next getter.
 */
#include "game/career/CareerCustomCharactersModule.h"

#include "game/gamedata/career/CareerOffice.h"
#include "game/gamedata/playermade/DynamicPilot.h"
#include "game/gamedata/playermade/FixedText.h"
#include "libs/text/TextEntry.h"

namespace {

// Returns a pointer into the office itself, so the setters change the career's own record. The
// driver and the codriver give null like an absent office, which lets the setters call this for
// every person.
GameData::CareerOffice::CustomCharacterInfo* OfficePerson(GameData::CareerOffice* office,
                                                          ICareerCustomCharactersModule::Person person)
{
    if (!office) return nullptr;
    if (person == ICareerCustomCharactersModule::kTeamManager) return &office->TeamManagerInfo;
    if (person == ICareerCustomCharactersModule::kChiefEngineer) return &office->ChiefEngineerInfo;
    return nullptr;
}

} // namespace

// The view does not own its text: it is good only while the record lives and the name is not
// changed.
std::u16string_view CareerCustomCharactersModule::GetName(Person person) const
{
    if (person == kDriver || person == kCodriver) {
        if (!m_pPilot) return {};
        return person == kDriver ? GameData::FixedTextView(m_pPilot->m_szName)
                                 : GameData::FixedTextView(m_pPilot->m_szCodriverName);
    }
    const auto* info = OfficePerson(m_pOffice, person);
    return info ? GameData::FixedTextView(info->Name) : std::u16string_view();
}

std::u16string_view CareerCustomCharactersModule::GetSurname(Person person) const
{
    if (person == kDriver || person == kCodriver) {
        if (!m_pPilot) return {};
        return person == kDriver ? GameData::FixedTextView(m_pPilot->m_szSurname)
                                 : GameData::FixedTextView(m_pPilot->m_szCodriverSurname);
    }
    const auto* info = OfficePerson(m_pOffice, person);
    return info ? GameData::FixedTextView(info->Surname) : std::u16string_view();
}

// Without a pilot the driver and the codriver get the empty text entry, so an earlier text does
// not stay on the page.
void CareerCustomCharactersModule::GetDisplayText(Person person, TextLib::TextEntry& out) const
{
    if (person == kDriver || person == kCodriver) {
        if (!m_pPilot)
            out.SetFromName("EMPTY_STRING", 0);
        else
            out.Assign(person == kDriver ? m_pPilot->GetShortName() : m_pPilot->GetCodriverShortName());
        return;
    }
    // For the office's people `out` is written only when their record is there; otherwise it keeps
    // what it held.
    if (const auto* info = OfficePerson(m_pOffice, person)) out.Assign(info->GetDisplayName());
}

ZUN::CObjectId CareerCustomCharactersModule::GetNationality(Person person) const
{
    if (person == kDriver || person == kCodriver) {
        if (!m_pPilot) return {};
        return person == kDriver ? m_pPilot->GetNation() : m_pPilot->GetCodriverNation();
    }
    const auto* info = OfficePerson(m_pOffice, person);
    return info ? info->Nationality : ZUN::CObjectId();
}

// Answers true when there is no record to ask.
bool CareerCustomCharactersModule::IsMale(Person person) const
{
    if (person == kDriver || person == kCodriver) {
        if (!m_pPilot) return true;
        return person == kDriver ? m_pPilot->IsMan() : m_pPilot->IsCodriverMan();
    }
    const auto* info = OfficePerson(m_pOffice, person);
    return info ? info->IsMan : true;
}

// At most one of the three tests holds in a call, since OfficePerson gives null for the driver and
// the codriver. The other setters below follow the same pattern.
void CareerCustomCharactersModule::SetName(Person person, std::u16string_view name)
{
    if (person == kDriver && m_pPilot) m_pPilot->SetName(name);
    if (person == kCodriver && m_pPilot) m_pPilot->SetCodriverName(name);
    if (auto* info = OfficePerson(m_pOffice, person)) info->SetName(name, true);
}

void CareerCustomCharactersModule::SetSurname(Person person, std::u16string_view surname)
{
    if (person == kDriver && m_pPilot) m_pPilot->SetSurname(surname);
    if (person == kCodriver && m_pPilot) m_pPilot->SetCodriverSurname(surname);
    if (auto* info = OfficePerson(m_pOffice, person)) info->SetSurname(surname, true);
}

void CareerCustomCharactersModule::SetNationality(Person person, const ZUN::CObjectId& nationality)
{
    if (person == kDriver && m_pPilot) m_pPilot->SetNation(nationality);
    if (person == kCodriver && m_pPilot) m_pPilot->SetCodriverNation(nationality);
    // The office's people are plain fields written in place, while the pilot is changed through
    // its own setters.
    if (auto* info = OfficePerson(m_pOffice, person)) info->Nationality = nationality;
}

void CareerCustomCharactersModule::SetMale(Person person, bool male)
{
    if (person == kDriver && m_pPilot) m_pPilot->SetIsMan(male);
    if (person == kCodriver && m_pPilot) m_pPilot->SetCodriverIsMan(male);
    if (auto* info = OfficePerson(m_pOffice, person)) info->IsMan = male;
}
