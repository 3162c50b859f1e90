#include "game/phantom/PhantomManager.h"

#include <algorithm>

PhantomManager::~PhantomManager()
{
    if (PhantomsRegister::GetCurrent() == &m_register) PhantomsRegister::SetCurrent(nullptr);
}

void PhantomManager::Setup(int32_t kind, const Player& player, bool copyPlayerCar)
{
    m_iKind = kind;
    m_player = player;
    m_bCopy = copyPlayerCar;
    m_recording.clear();
    m_started.clear();
    m_register.Clear();
    PhantomsRegister::SetCurrent(&m_register);
}

void PhantomManager::Clear()
{
    m_player = Player();
    m_recording.clear();
    m_started.clear();
    m_register.Clear();
    if (PhantomsRegister::GetCurrent() == &m_register) PhantomsRegister::SetCurrent(nullptr);
}

void PhantomManager::StartSlot(int32_t slot)
{
    if (std::find(m_started.begin(), m_started.end(), slot) == m_started.end()) m_started.push_back(slot);
}
