/*
 * Drives the application from the engine's per-frame call, and makes and frees the behaviour that
 * holds it. CreateGameBehaviour builds the object in memory from the given allocator, and the
 * deallocator the object reports gives that memory back to the same one. In between, Update walks
 * a one-way state machine: initialise, let one frame pass, run, then count down and ask the window
 * to close.
 */
#include "game/flow/program/AppBehaviour.h"

#include <new>

#include "game/flow/program/ExitThreadSync.h"
#include "game/flow/director/GDController.h"
#include "game/flow/program/WindowAppBridge.h"
#include "platform/engine/Allocator.h"
#include "platform/render/Engine.h"

ZUN::IAllocator* BehaviourAllocator = nullptr;

namespace ZUN {

namespace {

// Input device kinds the game reads: the keyboard and the pads.
constexpr int kInputKeyboard = 1;
constexpr int kInputPads = 3;

void FreeBehaviour(Object* object)
{
    auto* behaviour = static_cast<CAppBehaviour*>(object);
    // Read before the destructor runs, because the pointer is a member of the object being
    // destroyed.
    IAllocator* allocator = behaviour->GetAllocator();
    behaviour->~CAppBehaviour();
    allocator->Free(behaviour, __FILE__, __LINE__, "CAppBehaviour", kAllocObject);
}

} // namespace

DeallocatorFunc CAppBehaviour::GetDeallocatorFunc() const { return &FreeBehaviour; }

int CAppBehaviour::OnInit(CEngine* engine)
{
    SEngineParams params;
    if (engine) engine->GetEngineParameters(&params);
    // Must come before BindToEngine, which runs the application's Initialize and so needs the
    // engine already set.
    m_app.SetEngine(engine);
    if (engine) {
        engine->RegisterInputDevice(kInputKeyboard);
        engine->RegisterInputDevice(kInputPads);
    }
    m_app.BindToEngine(params.m_hSecond, params.m_hWindow);
    if (engine) {
        engine->SetCallback(CEngine::kCallbackWindowMessage, &WindowMessageCallback, nullptr);
        engine->SetCallback(CEngine::kCallbackActivated, &AppActivatedCallback, nullptr);
    }
    return 0;
}

int CAppBehaviour::Update(float total, float step)
{
    switch (m_iState) {
    case kNotInitialized:
        OnInit(m_pEngine);
        m_iState = kInitializedThisFrame;
        break;
    case kInitializedThisFrame:
        m_iState = kRunning;
        break;
    case kRunning:
        m_app.Update(total, step);
        if (CXR_App::GetInstance() && m_app.GetDirector() && m_app.GetDirector()->GetQuit()) {
            m_iState = kQuitting;
            m_iQuitCountDown = kQuitCountDown;
            if (m_pEngine)
                if (CXR_ExitThreadSync* exit = CXR_ExitThreadSync::Create(m_pEngine))
                    m_pEngine->GetThreadManager()->Add(exit);
        }
        break;
    case kQuitting:
        // The count starts at 10 on the frame that sees the quit flag; the next ten updates bring
        // it to 0 and the one after posts the close. The -1 then matches neither branch, so the
        // message is posted once.
        if (m_iQuitCountDown > 0) {
            --m_iQuitCountDown;
        } else if (m_iQuitCountDown == 0) {
            if (m_pEngine && m_pEngine->GetWindow()) m_pEngine->GetWindow()->PostMessage(WM_CLOSE, 0, 0);
            m_iQuitCountDown = -1;
        }
        break;
    default:
        break;
    }
    return 0;
}

} // namespace ZUN

bool CreateGameBehaviour(ZUN::IBehaviourBase** out, ZUN::IAllocator* allocator)
{
    BehaviourAllocator = allocator;
    ZUN::IBehaviourBase* behaviour = nullptr;
    if (allocator) {
        void* block = allocator->Allocate(sizeof(ZUN::CAppBehaviour), __FILE__, __LINE__, "CAppBehaviour",
                                          ZUN::kAllocObject);
        if (block) {
            // Placement new does not give the block back when the constructor throws, so it is
            // freed here by hand.
            try {
                behaviour = new (block) ZUN::CAppBehaviour(allocator);
            } catch (...) {
                allocator->Free(block, __FILE__, __LINE__, "CAppBehaviour", ZUN::kAllocObject);
                behaviour = nullptr;
            }
        }
    }
    if (behaviour) ZUN::ObjectRef::AddRef(behaviour);
    if (out) *out = behaviour;
    return true;
}
