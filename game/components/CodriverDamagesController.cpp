/*
 * Turns rising part damage into notices for the co-driver. Each damaging collision makes the
 * controller read six area levels, compare them with those of the collision before and queue a
 * notice where a threshold was crossed upwards. The queue is a fixed array emptied from its end,
 * and a popped notice translates itself into a voice request.
 */
#include "game/components/CodriverDamagesController.h"

#include "game/components/DamageComponent.h"

// Severity 1 becomes code 0 and 2 becomes 1; anything else gives 255.
void CodriverDamagesNotification::FillVoiceRequest(CodriverVoiceRequest& request) const
{
    request.General = NoticeType == kOverall;
    request.SeverityCode = Severity == 1 ? 0 : (Severity == 2 ? 1 : 255);
    request.MessageId = GetMessageId();
    request.Flag = Flag;
}

CodriverDamagesController::CodriverDamagesController(DamageComponent* component) : m_pComponent(component)
{
    static const char* const kNames[kAreaCount] = {"Engine", "Cooling", "Brakes", "Steering", "Suspension", "Gearbox"};
    // The order matters: area i is reported as notice type i + 1, so the names must follow the
    // enum from kEngine on.
    for (size_t i = 0; i < kAreaCount; ++i) Areas[i] = ZUN::CObjectId(std::string_view(kNames[i]));
    if (m_pComponent) m_link.SetPublisher(&m_pComponent->GetObservers());
}

CodriverDamagesController::~CodriverDamagesController() { m_link.SetPublisher(nullptr); }

CodriverNotification* CodriverDamagesController::PopNotification()
{
    if (m_count == 0) return nullptr;
    // The notice is copied out of the queue, and the returned pointer is good only until the next
    // pop overwrites m_current.
    m_current = m_queue[--m_count];
    return &m_current;
}

void CodriverDamagesController::Enqueue(const CodriverNotification& notification)
{
    if (m_count >= kQueueSize) return;
    const auto* damage = dynamic_cast<const CodriverDamagesNotification*>(&notification);
    if (!damage) return;
    m_queue[m_count++] = *damage;
}

void CodriverDamagesController::Clear()
{
    m_count = 0;
    for (float& l : LastAreaLevel) l = 0.0f;
    LastMeanLevel = 0.0f;
}

void CodriverDamagesController::Push(int32_t type, int32_t severity)
{
    CodriverDamagesNotification n;
    n.NoticeType = type;
    n.Severity = severity;
    n.Flag = 1;
    Enqueue(n);
}

void CodriverDamagesController::OnCollisionDamage()
{
    if (!m_pComponent) return;
    float sum = 0.0f;
    for (size_t i = 0; i < kAreaCount; ++i) {
        const float a = m_pComponent->GetAreaDamageLevel(Areas[i].Get64());
        // The higher threshold is tried first and ends the search: a jump from 0.4 to 0.95 gives
        // one notice of severity 2, while 0.4 to 0.6 gives severity 1. A level that stays above a
        // threshold gives none.
        for (int n = 1; n >= 0; --n)
            if (LastAreaLevel[i] < Thresholds[n] && Thresholds[n] <= a) {
                Push(int32_t(i + 1), n + 1);
                break;
            }
        LastAreaLevel[i] = a;
        sum += a;
    }
    const float m = sum / float(kAreaCount);
    // One collision queues at most seven notices, six areas and this one, which fit an empty queue
    // of eight.
    if (LastMeanLevel < 0.5f && 0.5f <= m) Push(CodriverDamagesNotification::kOverall, 2);
    LastMeanLevel = m;
}
