/*
 * Turns rises in damage into reports for the co-driver to say. The damage component's collision
 * event runs the check, which compares every group with the level stored at the previous check and
 * stacks a report for an upward crossing; the per-frame update does nothing. The reports then wait
 * until they are taken.
 */
#include "game/codriver/CodriverDamagesController.h"

#include "game/components/DamageComponent.h"

CodriverDamagesController::CodriverDamagesController(DamageComponent* component) : m_pComponent(component)
{
    static const char* const kNames[kGroupCount] = {"Engine", "Cooling", "Brakes", "Steering", "Suspension", "Gearbox"};
    for (size_t i = 0; i < kGroupCount; ++i) Areas[i] = ZUN::CObjectId(std::string_view(kNames[i]));
    if (m_pComponent) m_link.SetPublisher(&m_pComponent->GetObservers());
}

CodriverDamagesController::~CodriverDamagesController() { m_link.SetPublisher(nullptr); }

CodriverNotification* CodriverDamagesController::TakeNotification()
{
    if (m_count == 0) return nullptr;
    // Copied out of the stack, so that a report posted later into the same place cannot change the
    // one handed out.
    m_current = m_stack[--m_count];
    return &m_current;
}

void CodriverDamagesController::PostNotification(const CodriverNotification& notification)
{
    if (m_count >= kStackSize || notification.GetKind() != CodriverNotification::kDamages) return;
    const auto* damage = dynamic_cast<const CodriverDamagesNotification*>(&notification);
    if (!damage) return;
    m_stack[m_count++] = *damage;
}

void CodriverDamagesController::Reset()
{
    m_count = 0;
    for (float& l : LastAreaLevel) l = 0.0f;
    LastMeanLevel = 0.0f;
}

void CodriverDamagesController::Post(int32_t type, int32_t severity)
{
    CodriverDamagesNotification n;
    n.Type = type;
    n.Severity = severity;
    n.Flag = 1;
    PostNotification(n);
}

void CodriverDamagesController::CheckDamage()
{
    if (!m_pComponent) return;
    float sum = 0.0f;
    for (size_t i = 0; i < kGroupCount; ++i) {
        const float a = m_pComponent->GetAreaDamageLevel(Areas[i].Get64());
        // The high level first: a jump past both is reported once, as high.
        for (int n = 1; n >= 0; --n)
            if (LastAreaLevel[i] < Thresholds[n] && Thresholds[n] <= a) {
                // Both indexes shift by one to the enum values: cooling (i = 1) rising from 0.3 to
                // 0.6 posts type 2, severity 1.
                Post(int32_t(i + 1), n + 1);
                break;
            }
        // Stored when the level falls too, so a group that was repaired can be reported again.
        LastAreaLevel[i] = a;
        sum += a;
    }
    const float mean = sum / float(kGroupCount);
    // Three groups at 1.0 and three at 0 give a mean of 0.5, which is enough.
    if (LastMeanLevel < 0.5f && 0.5f <= mean)
        Post(CodriverDamagesNotification::kGeneral, CodriverDamagesNotification::kHigh);
    LastMeanLevel = mean;
}
