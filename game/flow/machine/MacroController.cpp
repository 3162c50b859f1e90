#include "game/flow/machine/MacroController.h"

#include "platform/engine/Log.h"

namespace {

CMacroController* g_stackTop = nullptr;
const ZUN::LogContext s_flowLog("/GAME/FLOW");

} // namespace

CMacroController::CMacroController(void* package) : m_pNext(g_stackTop), m_modules(kReservedModules)
{
    g_stackTop = this;
}

CMacroController::~CMacroController()
{
    if (g_stackTop == this) {
        g_stackTop = m_pNext;
        return;
    }
    // Destroyed out of order: take it out of the chain where it stands, so that neither the
    // stack top nor a controller above it keeps pointing at it.
    s_flowLog.Log(1, "CMacroController: a controller below the top was destroyed; unlinked from the stack");
    for (CMacroController* c = g_stackTop; c; c = c->m_pNext) {
        if (c->m_pNext == this) {
            c->m_pNext = m_pNext;
            break;
        }
    }
}

CMacroController* CMacroController::GetStackTop() { return g_stackTop; }

IModule* CMacroController::GetModule(const ZUN::TypeDescriptor& type) const
{
    for (const CMacroController* c = this; c; c = c->m_pNext)
        if (void* module = c->m_modules.Find(type.GetId())) return static_cast<IModule*>(module);
    return nullptr;
}

bool CMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    o_label = event.view();
    return true;
}

void CMacroController::OnProfileChange()
{
    if (auto* sequence = GetModule<ISequenceModule>()) sequence->OnSequenceEvent(ZUN::CObjectId("ProfileChange"));
    FireProfileChangeLabel();
}

void CMacroController::OnInviteRequest()
{
    if (auto* sequence = GetModule<ISequenceModule>()) sequence->OnSequenceEvent(ZUN::CObjectId("ProfileChange"));
    FireInviteRequestLabel();
}

bool CMacroController::RegisterModule(IModule* module)
{
    if (!module) return false;
    const ZUN::TypeDescriptor* type = module->GetTypeDescriptor();
    if (!type || !type->IsA(IModule::kType)) return false;
    if (!m_modules.RegisterByInterfaces(static_cast<void*>(module), type)) return false;
    module->SetHandler(this);
    return true;
}

void CMacroController::FireLabel(std::string_view label) const
{
    if (!m_pLabelSink) return;
    m_pLabelSink->FireLabel(FSMLabel(label));
}
