/*
 * Stores the inputs and texts that a reader passes in for one configuration and answers queries
 * from them.
 */
#include "game/input/DefaultGameControllerOptionsHelper.h"
#include "game/input/InputText.h"

using Input::CutUtf8;
using Input::CutUtf16;

void DefaultGameControllerOptionsHelper::GetActions(ZUN::CGrowableArray<int32_t>& out) const { out.Assign(m_aActions); }

bool DefaultGameControllerOptionsHelper::IsReassignable(int32_t inputId) const
{
    // IndexOf gives the list's count when nothing is found, so equality means "not listed".
    return m_aUnreassignable.IndexOf(inputId) == m_aUnreassignable.Count();
}

void DefaultGameControllerOptionsHelper::AddAction(int32_t inputId, bool counted)
{
    m_aActions.PushBack(inputId);
    // Two counted entries and one placeholder give a list of three and a count of 2.
    if (counted) ++m_iActionCount;
}

void DefaultGameControllerOptionsHelper::SetName(std::u16string_view name)
{
    m_szName = CutUtf16(name, kTextLength);
}

void DefaultGameControllerOptionsHelper::SetKeyScript(std::string_view script) { m_szKeyScript = CutUtf8(script, kTextLength); }

void DefaultGameControllerOptionsHelper::SetActionNamesTextEntry(std::string_view entry)
{
    m_szActionNamesTextEntry = CutUtf8(entry, kTextLength);
}
