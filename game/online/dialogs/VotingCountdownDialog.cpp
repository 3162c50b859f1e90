/*
 * Ties the timer widget to a countdown controller that starts in the constructor, so time counts
 * from the first Update and not from a separate call.
 */
#include "game/online/dialogs/VotingCountdownDialog.h"

namespace ONLINE {

VotingCountdownDialog::VotingCountdownDialog(CXR_ZFlashFile* movie) : Widgets::DialogViewBase(movie)
{
    m_timer.SetLabelObjectName("TXT_voting");
    m_timer.SetTextById("OL_VOTING_TITLES", 3);
    m_timer.SetTimeFormat("TIME_FORMAT_4");
    m_icon.SetTextureByName("voting_logo");
    m_countdown.SetWidget(&m_timer);
    m_countdown.SetEnabled(true);
    // The warning limit of 5 lies above the 3 seconds counted, so the count is under it from the
    // start.
    m_countdown.Start(kSeconds, true, kWarningSeconds);
}

VotingCountdownDialog::~VotingCountdownDialog() = default;

void VotingCountdownDialog::Update(float dt)
{
    Widgets::DialogViewBase::Update(dt);
    // Once closed or answered, the count stops and Close is not called again.
    if (IsClosed() || HasResponded()) return;
    m_countdown.Update(dt);
    if (m_countdown.GetRemaining() == 0) Close(nullptr, nullptr);
}

bool VotingCountdownDialog::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (object && (m_timer.Attach(object) || m_timer.OnOffer(object) || m_icon.Attach(object))) return true;
    return Widgets::DialogViewBase::OnObjectEvent(object);
}

} // namespace ONLINE
