// The nation flag of an overprint ("IMG_flag"): the movie's own picture until the race's
// configuration names a flag texture, then that UI texture of the movie in its place (drawn
// once it has arrived, as any replaced picture). The hot-seat overprint draws the picture of
// the player at the wheel ("IMG_player") the same way.
#pragma once
#include <string>

#include "libs/widget/Bitmap.h"

class FlagImage : public Widgets::Bitmap {
public:
    static constexpr const char* kObjectName = "IMG_flag";
    // The nations' flags, loaded into the overprint's movie by its view.
    static constexpr const char* kFlagsSet = "GfxPak/IconsNationFlags.lib";
    // Loads the flags' set into the movie's textures (a movie without them shows none).
    static void LoadFlags(CXR_ZFlashFile* movie);

    explicit FlagImage(const char* name = kObjectName) : Widgets::Bitmap(name) {}
    CXR_ZDrawInterface* GetDrawInterface() override { return &m_oDraw; }

    // A null or empty name keeps the movie's own picture (or the flag named before).
    void SetFlag(const char* textureName);
    // A flag texture was named: the movie's picture gives way to it.
    bool IsFlagSet() const { return m_bFlagSet; }
    const std::string& GetFlagName() const { return m_sFlag; }

private:
    // Draws the movie's picture untouched until a flag is named, then as a bitmap does.
    class FlagDraw : public CXR_ZDrawInterface {
    public:
        explicit FlagDraw(FlagImage* owner) : m_pOwner(owner), m_oReplaced(&owner->GetTextureRef()) {}
        bool PreDraw(float dt) override;
        void PostDraw(float) override {}

    private:
        FlagImage* m_pOwner;
        Widgets::Bitmap::BitmapDraw m_oReplaced;
    };

    FlagDraw m_oDraw{this};
    bool m_bFlagSet = false;
    std::string m_sFlag;
};
