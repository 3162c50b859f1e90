#include "fsm/FSMFactory.h"

MenuFSM* CFSMFactory::CreateFSM(const char* flowName, CMacroController* owner, CFSMMachine* director)
{
    return nullptr;
}
