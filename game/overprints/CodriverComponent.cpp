/*
 * Forwards each notification to the subscribed listeners' OnCodriverNotification through the
 * component's own publisher.
 */
#include "game/overprints/CodriverComponent.h"

#include "game/overprints/CodriverNotification.h"

void CodriverComponent::Publish(const CodriverNotification& notification)
{
    m_listeners.NotifyAll(&CodriverListener::OnCodriverNotification, notification);
}
