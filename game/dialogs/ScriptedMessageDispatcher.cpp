/*
 * Stands in for the player by answering posted dialogs from prepared texts. PostMessage records a
 * request and its wait, and each ProcessQueue pass either counts that wait down or tries an
 * answer, taking lined-up answers before the standing one. Requests stay in the list after they
 * close, with their open flag cleared.
 */
#include "game/dialogs/ScriptedMessageDispatcher.h"

#include "game/dialogs/DialogResponseIds.h"

uint64_t ScriptedMessageDispatcher::PostMessage(const ZUN::CObjectId& dialog, IMessageResponse* response,
                                                const IExpectedResponses* expected, const IMessageParams* params,
                                                uint32_t flags)
{
    Request request{m_nextId++, dialog, response, {}, true, {}};
    if (expected)
        for (size_t i = 0; i < expected->Count(); ++i) request.expected.push_back(expected->Get(i));
    if (params)
        for (size_t i = 0; i < params->Count(); ++i) request.params.emplace_back(params->GetNameAt(i), params->GetValueAt(i));
    // The asker reads the waiting id from the moment of posting until an answer or a close
    // replaces it.
    if (response) response->SetResponse(kWaitingResponseId, ZUN::GVariant());
    m_requests.push_back(request);
    // Pushed together with the request, since ProcessQueue pairs m_requests and m_waits by index.
    m_waits.push_back(m_delay);
    return request.id;
}

void ScriptedMessageDispatcher::CloseMessage(uint64_t request, IMessageResponse* response, bool now)
{
    for (Request& r : m_requests) {
        // A request already answered or closed keeps its response; the closer below is told either
        // way.
        if (r.id != request || !r.open) continue;
        r.open = false;
        if (r.response) r.response->SetResponse(kClosedResponseId, ZUN::GVariant());
    }
    // Nothing to play out here: the closer hears the close done at once.
    if (response) response->SetResponse(kClosedResponseId, ZUN::GVariant());
}

void ScriptedMessageDispatcher::ProcessQueue()
{
    for (size_t i = 0; i < m_requests.size(); ++i) {
        Request& r = m_requests[i];
        if (!r.open) continue;
        // A wait of 2 uses up two passes, and the third one answers.
        if (m_waits[i] > 0) {
            --m_waits[i];
            continue;
        }
        // A lined-up answer is the player's to a question: a message shown without a
        // response (a progress message) does not take it.
        if (!m_queued.empty() && !r.response) continue;
        const std::string& text = m_queued.empty() ? m_answer : m_queued.front();
        if (text.empty()) continue;
        const ZUN::CObjectId answer(text);
        // An empty expected list accepts whatever comes. A refused answer stays at the front of
        // the queue and the request stays open for the next pass.
        bool accepted = r.expected.empty();
        for (const ZUN::CObjectId& e : r.expected) accepted = accepted || e.IsEqual(answer);
        if (!accepted) continue;
        // The text refers into the queue, so the id is built before this removal. Each lined-up
        // answer serves one request, while m_answer serves as many as accept it.
        if (!m_queued.empty()) m_queued.pop_front();
        r.open = false;
        if (r.response) r.response->SetResponse(answer, ZUN::GVariant());
    }
}

size_t ScriptedMessageDispatcher::GetOpenCount() const
{
    size_t n = 0;
    for (const Request& r : m_requests) n += r.open ? 1 : 0;
    return n;
}
