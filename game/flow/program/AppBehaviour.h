// The game as the engine runs it: one entity behaviour updated once per frame. The first
// update initialises the application, the second only advances, later ones run the
// application's frame; once the director's quit flag is set the behaviour hands the engine
// the exit and, ten frames later, posts a close to the window.
#pragma once
#include <cstdint>

#include "game/flow/program/TMX09App.h"
#include "platform/render/BehaviourBase.h"

namespace ZUN {

class IAllocator;

class CAppBehaviour : public IBehaviourBase {
public:
    enum EState : int32_t { kNotInitialized = 1, kRunning = 2, kInitializedThisFrame = 3, kQuitting = 4 };
    // Frames between the quit flag and the close message.
    static constexpr int32_t kQuitCountDown = 10;

    explicit CAppBehaviour(IAllocator* allocator) : m_pAllocator(allocator) {}

    void SetEngine(CEngine* engine) override { m_pEngine = engine; }
    void SetEnabled(bool enabled) override { m_bEnabled = enabled; }
    bool IsEnabled() const override { return m_bEnabled; }
    int Update(float total, float step) override;
    DeallocatorFunc GetDeallocatorFunc() const override;

    int OnInit(CEngine* engine);
    int32_t GetState() const { return m_iState; }
    int32_t GetQuitCountDown() const { return m_iQuitCountDown; }
    CTMX09App& GetApp() { return m_app; }
    IAllocator* GetAllocator() const { return m_pAllocator; }

private:
    IAllocator* m_pAllocator;
    bool m_bEnabled = true;
    CEngine* m_pEngine = nullptr;
    int32_t m_iState = kNotInitialized;
    CTMX09App m_app;
    int32_t m_iQuitCountDown = -1;
};

} // namespace ZUN

// The allocator the game behaviour came from (the last one given to CreateGameBehaviour).
extern ZUN::IAllocator* BehaviourAllocator;

// Makes the game behaviour through `allocator` (count 1) into *out (null when the allocation
// failed); true.
bool CreateGameBehaviour(ZUN::IBehaviourBase** out, ZUN::IAllocator* allocator);
