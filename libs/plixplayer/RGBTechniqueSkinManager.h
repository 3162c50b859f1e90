// The UI's skin colour: one of the player's named colours, published again under "SKIN" so that
// markup and gauges naming the skin follow it, written into skinned edit texts as they draw,
// and paired with the colours that have a skinned look.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/ISkinManager.h"

class ColorsDictionary;

class RGBTechniqueSkinManager : public ISkinManager {
public:
    // The name the skin colour is published again under.
    static constexpr const char* kSkinName = "SKIN";
    // The game's own skin.
    static constexpr const char* kDefaultSkin = "QEL_GREEN";

    // Over the player's named colours (not owned; null: no skin is ever valid), with the skin
    // set at once.
    RGBTechniqueSkinManager(ColorsDictionary* colours, const ZUN::CObjectId& skinName);

    // Found: the colour becomes the skin, valid, and "SKIN" names it too. Not found: the
    // stored colour stays but the skin is not valid.
    void SetSkin(const ZUN::CObjectId& colourName) override;
    void ReapplySkin() override;
    // The edit text takes the skin colour.
    void ColourEditText(CXR_ZPlacedObj* placed, CXR_ZFlashFile* movie, CXR_ZEditText* field) override;
    // (the source colour, the skin colour when valid else the source colour, 0).
    ColourPair GetColourPair(const uint32_t* sourceColour) const override;

    bool IsSkinValid() const { return m_bValid; }
    uint32_t GetSkinColour() const { return m_uiColour; }
    const ZUN::CObjectId& GetSkinName() const { return m_oName; }

private:
    ColorsDictionary* m_pColours = nullptr;
    uint32_t m_uiColour = 0;
    bool m_bValid = false;
    ZUN::CObjectId m_oName;
    ZUN::CObjectId m_oSkinId;
};
