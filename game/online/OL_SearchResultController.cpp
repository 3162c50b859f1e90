/*
 * Holds the list of found matches, the row picked for details and the password typed for a match.
 * The password lives in a fixed buffer that is wiped before each new entry and again on
 * destruction. A flag bound to the page tells whether a password was taken.
 */
#include "game/online/OL_SearchResultController.h"

#include <algorithm>

ZUN_METADATA_DEFINE(OL_SearchResultController, "OL_SearchResultController")
{
    using C = OL_SearchResultController;
    c.NoInstancer();
    c.Member("PasswordResult", &C::m_bPasswordResult);
    c.Member("PasswordResponse", &C::m_szPasswordResponse);
    c.Member("SearchResults", &C::m_SearchResults);
    c.Member("ScrollingText", &C::m_ScrollingText);
    c.Member("UpdatingList", &C::m_bUpdatingList);
    c.Member("Aborted", &C::m_bAborted);
    c.Member("UpdatingScrollingText", &C::m_bUpdatingScrollingText);
    c.Member("InfoIdx", &C::m_iInfoIdx);
}

OL_SearchResultController::OL_SearchResultController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_SearchResultController::~OL_SearchResultController() { WipePasswordResponse(); }

bool OL_SearchResultController::SetPasswordResponse(std::u16string_view password)
{
    WipePasswordResponse();
    // The wipe has already happened, so a refused password also removes the earlier one. The
    // length must stay below the capacity: the unit left over keeps its zero and ends the text,
    // which is why no terminator is written.
    if (password.size() >= kPasswordCapacity) return false;
    std::copy(password.begin(), password.end(), m_szPasswordResponse);
    m_bPasswordResult = true;
    return true;
}

void OL_SearchResultController::WipePasswordResponse()
{
    // Written through a volatile view so that the clearing is not left out as a dead store.
    volatile char16_t* units = m_szPasswordResponse;
    for (size_t i = 0; i < kPasswordCapacity; ++i) units[i] = 0;
    m_bPasswordResult = false;
}

std::u16string_view OL_SearchResultController::GetPasswordResponse() const
{
    // The search stops at the capacity even if no zero is found. The view returned points into the
    // member buffer, so its text is gone after the next wipe.
    const char16_t* end = std::find(m_szPasswordResponse, m_szPasswordResponse + kPasswordCapacity, u'\0');
    return {m_szPasswordResponse, size_t(end - m_szPasswordResponse)};
}

bool OL_SearchResultController::SetInfoIndex(int32_t row)
{
    // With an empty list every row is refused, and a refused row leaves the earlier choice in
    // place.
    if (row < 0 || size_t(row) >= m_SearchResults.Results.Match.Count()) return false;
    m_iInfoIdx = row;
    return true;
}
