// What the game flow asks of the application that runs it: the engine (whose main loop a
// scripted run stops), the loading mark, the one-time load of the game data, a quit request,
// the frame-time reset after a long load and the menu input's refresh. The application hands
// itself down to the director it makes, the director to its phases, its quit question and the
// controllers they make. A flow piece made without a host (a test's, a state the flow files
// name) asks the published one.
#pragma once
#include <cstdint>

namespace ZUN {
class CEngine;
}

class IGameFlowHost {
public:
    virtual ~IGameFlowHost() = default;

    virtual ZUN::CEngine* GetEngine() const = 0;
    virtual void SetLoadingMark() = 0;
    virtual void ClearLoadingMark() = 0;
    virtual bool LoadGameData() = 0;
    // Stores the exit value when given; false when the quit was refused.
    virtual bool RequestQuit(const int32_t* exitValue) = 0;
    virtual void RequestFrameTimeReset() = 0;
    virtual void RefreshMenuInput() = 0;

    // The application bound to the engine; null before and after it.
    static IGameFlowHost* GetPublished();
    static void Publish(IGameFlowHost* host);
    // Forgets the host when it is the published one (the application at its end).
    static void Withdraw(const IGameFlowHost* host);
    // The host a flow piece talks to: the published one when none was handed down; the one
    // handed down while it is the published one, none once it went or another took over.
    static IGameFlowHost* Serving(IGameFlowHost* handed);
};
