/*
 * Sets up and tears down the native lock; m_bInitialised makes a repeated Init or Delete do
 * nothing and lets Init run again after a Delete.
 */
#include "libs/genericlib/CriticalSection.h"

CriticalSection::~CriticalSection()
{
    if (m_bInitialised) ZUN::DeleteCriticalSection(&m_cs);
}

void CriticalSection::Init(uint32_t spinCount)
{
    if (m_bInitialised) return; // a second set-up would leak the first
    if (spinCount != 0) ZUN::InitializeCriticalSectionAndSpinCount(&m_cs, spinCount);
    else ZUN::InitializeCriticalSection(&m_cs);
    m_bInitialised = true;
}

void CriticalSection::Delete()
{
    if (m_bInitialised) ZUN::DeleteCriticalSection(&m_cs);
    m_bInitialised = false;
}
