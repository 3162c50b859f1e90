/*
 * Looks a named colour up in the shared dictionary, caches its value and copies the entry to the
 * skin's own id; ReapplySkin repeats the lookup with the last requested name and so picks up a
 * changed entry.
 */
#include "libs/plixplayer/RGBTechniqueSkinManager.h"

#include "libs/plixplayer/ColorsDictionary.h"
#include "libs/plixplayer/EditText.h"

RGBTechniqueSkinManager::RGBTechniqueSkinManager(ColorsDictionary* colours, const ZUN::CObjectId& skinName)
    : m_pColours(colours), m_oName(skinName), m_oSkinId(kSkinName)
{
    SetSkin(skinName);
}

void RGBTechniqueSkinManager::SetSkin(const ZUN::CObjectId& colourName)
{
    if (!m_pColours) return;
    // Stored before the lookup, so that after a failed one ReapplySkin still knows which name to
    // try again.
    m_oName = colourName;
    uint32_t colour = 0;
    if (!m_pColours->Find(colourName, &colour)) {
        m_bValid = false;
        return;
    }
    m_uiColour = colour;
    m_bValid = true;
    m_pColours->CopyEntry(m_oSkinId, colourName);
}

void RGBTechniqueSkinManager::ReapplySkin() { SetSkin(m_oName); }

void RGBTechniqueSkinManager::ColourEditText(CXR_ZPlacedObj*, CXR_ZFlashFile*, CXR_ZEditText* field)
{
    if (field) field->SetColor(m_uiColour, 0);
}

ISkinManager::ColourPair RGBTechniqueSkinManager::GetColourPair(const uint32_t* sourceColour) const
{
    ColourPair pair = ISkinManager::GetColourPair(sourceColour);
    if (m_bValid) pair.skinned = m_uiColour;
    return pair;
}
