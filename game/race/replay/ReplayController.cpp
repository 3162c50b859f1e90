#include "game/race/replay/ReplayController.h"

#include <algorithm>

#include "game/race/replay/ReplayElement.h"
#include "platform/engine/Hash.h"

namespace Replay {

ReplayController::ReplayController(uint32_t maxReplayElements, uint32_t framesPerSlot, uint32_t slotCount,
                                   const char* magic, const char* gameName, const char* version)
    : m_uHighlightIndex(maxReplayElements),
      m_uFramesPerSlot(framesPerSlot),
      m_uSlotCount(slotCount),
      m_uElementLimit(maxReplayElements),
      m_auIdHashes{ZUN::Hash64(magic), ZUN::Hash64(gameName), ZUN::Hash64(version)}
{
    m_apElements.reserve(maxReplayElements);
}

ReplayController::~ReplayController() = default;

bool ReplayController::AddElement(ReplayElement* element, bool highlight)
{
    element->SetIndex(uint32_t(m_apElements.size()));
    if (highlight) m_uHighlightIndex = uint32_t(m_apElements.size());
    if (m_apElements.size() == m_apElements.capacity())
        m_apElements.reserve(std::max<size_t>(16, 2 * m_apElements.size()));
    m_apElements.emplace_back(element);
    const bool hasRing = element->GetStateBuffer() != nullptr;
    if (!hasRing) m_bHasStateBuffers = false;
    return hasRing;
}

void ReplayController::ResetElements()
{
    for (auto& element : m_apElements) element->Reset();
}

void ReplayController::Reset()
{
    m_uCurrentFrame = 1;
    m_uLastFrame = 0;
    m_uFirstFrame = 1;
    ResetElements();
}

void ReplayController::ResetToFrame(uint32_t frame)
{
    Reset();
    m_uCurrentFrame = m_uFirstFrame = frame;
}

void ReplayController::RecordStep()
{
    uint32_t maxFirst = m_uFirstFrame;
    bool anyFull = false, anyOverwritable = false;
    for (auto& element : m_apElements) {
        element->Record(m_uCurrentFrame);
        const StateBuffer* ring = element->GetStateBuffer();
        if (ring && ring->IsFull()) anyFull = true;
        if (element->IsOverwritable()) anyOverwritable = true;
        maxFirst = std::max(maxFirst, element->GetFirstHeldFrame());
    }
    if (anyOverwritable) {
        m_uLastFrame = m_uCurrentFrame;
        ++m_uCurrentFrame;
        if (anyFull) m_uFirstFrame = maxFirst;
    } else {
        if (!anyFull) m_uLastFrame = m_uCurrentFrame;
        ++m_uCurrentFrame;
    }
}

bool ReplayController::StepForward()
{
    bool any = false;
    for (auto& element : m_apElements) any = element->PlayForward(m_uCurrentFrame) || any;
    ++m_uCurrentFrame;
    return m_uCurrentFrame <= m_uLastFrame && any;
}

bool ReplayController::StepBackward()
{
    bool any = false;
    for (auto& element : m_apElements) any = element->PlayBackward(m_uCurrentFrame) || any;
    --m_uCurrentFrame;
    return m_uCurrentFrame >= m_uFirstFrame && any;
}

void ReplayController::Seek(uint32_t frame)
{
    m_uCurrentFrame = frame;
    for (auto& element : m_apElements)
        element->Seek(element->Holds(frame) ? frame : element->GetFirstRecordedFrame());
}

void ReplayController::Truncate(uint32_t frame)
{
    m_uCurrentFrame = frame;
    m_uLastFrame = frame - 1;
    for (auto& element : m_apElements) {
        if (element->Holds(frame)) element->Truncate(frame);
        else if (element->GetFirstRecordedFrame() > frame) element->Truncate(element->GetFirstRecordedFrame());
    }
}

void ReplayController::BlendForward(uint32_t frame, float fraction)
{
    for (auto& element : m_apElements) element->BlendForward(frame, fraction);
}

void ReplayController::BlendBackward(uint32_t frame, float fraction)
{
    for (auto& element : m_apElements) element->BlendBackward(frame, fraction);
}

bool ReplayController::IsAnyBufferFull() const
{
    if (!m_bHasStateBuffers) return false;
    for (auto& element : m_apElements)
        if (element->GetStateBuffer() && element->GetStateBuffer()->IsFull()) return true;
    return false;
}

uint32_t ReplayController::KeepHighlight(uint32_t frame)
{
    if (m_uHighlightIndex >= m_uElementLimit || m_uHighlightIndex >= m_apElements.size()) return 0;
    return m_apElements[m_uHighlightIndex]->KeepHighlight(frame);
}

bool ReplayController::DropHighlight(uint32_t frame)
{
    if (m_uHighlightIndex >= m_uElementLimit || m_uHighlightIndex >= m_apElements.size()) return false;
    return m_apElements[m_uHighlightIndex]->DropHighlight(frame);
}

ReplayElement* ReplayController::FindPartner(uint32_t index) const
{
    for (auto& element : m_apElements)
        if (element->GetIndex() == index) return element.get();
    return nullptr;
}

bool ReplayController::AdoptStateBuffers(ReplayController& other, std::string& error)
{
    // Every pair is checked first, so a refusal exchanges nothing.
    for (auto& element : m_apElements)
        if (ReplayElement* partner = other.FindPartner(element->GetIndex()))
            if (!element->CanExchangeStateBuffers(*partner, error)) return false;
    other.Reset();
    for (auto& element : m_apElements)
        if (ReplayElement* partner = other.FindPartner(element->GetIndex()))
            element->ExchangeStateBuffers(*partner, error);
    m_bHasStateBuffers = true;
    other.m_bHasStateBuffers = false;
    return true;
}

} // namespace Replay
