// The dispatcher of a program without dialog pages: it records every request and answers it
// with the answer a script chose ("YES", "NO" ... as `Qel2 --answer=` gives it), after the
// number of frames given, or leaves it waiting when no answer is scripted. An answer the
// request does not accept is not given: the request keeps waiting. A test can line up a
// player's answers one request at a time ("DeleteAndSave", then "Confirm" ...).
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/dialogs/MessageDispatcher.h"

class ScriptedMessageDispatcher : public DialogDispatcherBase {
public:
    struct Request {
        uint64_t id;
        ZUN::CObjectId dialog;
        IMessageResponse* response;
        std::vector<ZUN::CObjectId> expected;
        bool open;
        // The parameters posted with it, in their order.
        std::vector<std::pair<std::string, ZUN::GVariant>> params;
    };

    // Empty: no answer is ever given.
    void SetAnswer(const std::string& answer) { m_answer = answer; }
    const std::string& GetAnswer() const { return m_answer; }
    // Answers given before the standing one, the first to the next request answered; each
    // is used once.
    void QueueAnswer(const std::string& answer) { m_queued.push_back(answer); }
    // Frames a request waits before it is answered.
    void SetAnswerDelay(uint32_t frames) { m_delay = frames; }

    uint64_t PostMessage(const ZUN::CObjectId& dialog, IMessageResponse* response, const IExpectedResponses* expected,
                         const IMessageParams* params, uint32_t flags) override;
    uint64_t ShowMessageWithResponses(const ZUN::CObjectId& dialog, IMessageResponse* response,
                                      const IExpectedResponses* expected, uint32_t flags) override
    {
        return PostMessage(dialog, response, expected, nullptr, flags);
    }
    void CloseMessage(uint64_t request, IMessageResponse* response, bool now) override;
    // Once per frame: answers the open requests whose wait is over.
    void ProcessQueue();

    const std::vector<Request>& GetRequests() const { return m_requests; }
    size_t GetOpenCount() const;

private:
    std::string m_answer;
    std::deque<std::string> m_queued;
    uint32_t m_delay = 1;
    uint64_t m_nextId = 1;
    std::vector<Request> m_requests;
    std::vector<uint32_t> m_waits;
};
