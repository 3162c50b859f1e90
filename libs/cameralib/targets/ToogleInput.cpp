/*
 * Turns an action's value into single press events. Bind looks up the action map and hashes the
 * command name once; IsTriggered then compares the current value with the threshold and remembers
 * whether the button was down. The parameter record owns its two texts, which is why it has its
 * own copy operations and destructor.
 */
#include "libs/cameralib/targets/ToogleInput.h"

#include <cstring>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace cameralib {

namespace {

char* CopyToggleText(const char* text)
{
    if (!text) return nullptr;
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(MemAlloc(n + 1));
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

} // namespace

ZUN_METADATA_DEFINE(CXR_ToogleInput::SXR_Params, "cameralib::CXR_ToogleInput::SXR_Params")
{
    c.Member("m_szActionMap", &SXR_Params::m_szActionMap);
    c.Member("m_szCommandName", &SXR_Params::m_szCommandName);
    c.Member("m_fThereshold", &SXR_Params::m_fThereshold);
}

CXR_ToogleInput::SXR_Params::~SXR_Params()
{
    // Both texts go back through MemFree, so whatever fills them has to allocate with MemAlloc; a
    // string literal must not be stored here.
    MemFree(m_szCommandName);
    MemFree(m_szActionMap);
}

CXR_ToogleInput::SXR_Params::SXR_Params(const SXR_Params& other)
    : m_szActionMap(CopyToggleText(other.m_szActionMap)), m_szCommandName(CopyToggleText(other.m_szCommandName)),
      m_fThereshold(other.m_fThereshold)
{
}

CXR_ToogleInput::SXR_Params& CXR_ToogleInput::SXR_Params::operator=(const SXR_Params& other)
{
    if (this == &other) return *this;
    // Both copies are made before the old texts are released. A failed allocation leaves a null
    // name, which Bind accepts and treats as unbound.
    char* map = CopyToggleText(other.m_szActionMap);
    char* command = CopyToggleText(other.m_szCommandName);
    MemFree(m_szCommandName);
    MemFree(m_szActionMap);
    m_szActionMap = map;
    m_szCommandName = command;
    m_fThereshold = other.m_fThereshold;
    return *this;
}

void CXR_ToogleInput::Bind(CameraContext& context, const char* actionMapName, const char* commandName,
                           float threshold)
{
    m_pInputManager = context.inputManager;
    // Rounded in double with the slightly short half the button data were tuned with.
    m_iThreshold = int(double(threshold) * 128.0 + double(0.48f));
    // Starting as not pressed means that an action already held at this moment fires on the first
    // query.
    m_bPressed = false;
    m_iActionMap = 0;
    m_uiCommand = 0;
    // Leaving here keeps the command at 0, which IsTriggered reads as unbound.
    if (!m_pInputManager || !actionMapName || !*actionMapName) return;
    m_iActionMap = m_pInputManager->FindActionMap(actionMapName, 0);
    m_uiCommand = commandName ? ZUN::Hash64(commandName) : 0;
}

void CXR_ToogleInput::Init(CameraContext& context, const SXR_Params& params)
{
    Bind(context, params.m_szActionMap, params.m_szCommandName, params.m_fThereshold);
}

bool CXR_ToogleInput::IsTriggered(CameraContext& context)
{
    // These exits leave m_bPressed alone, so a button that goes down while input is disabled and
    // is still held fires once input returns.
    if (!context.inputEnabled || !m_pInputManager || !m_uiCommand) return false;
    const ZUN::CInputAction* action = m_pInputManager->GetActionByHash(m_iActionMap, m_uiCommand);
    if (!action) return false;
    const bool down = action->m_iValue >= m_iThreshold;
    // With a threshold of 64, the values 60, 64, 80, 50, 70 fire at 64 and at 70. A second call in
    // the same frame finds the button already down and answers false.
    const bool result = down && !m_bPressed;
    m_bPressed = down;
    return result;
}

} // namespace cameralib
