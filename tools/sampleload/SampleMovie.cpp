// Plays "Menu\Sample.mwf" (which imports its background from "Menu\SampleShared.mwf") at
// 30 updates a second until its entry stops on "FRM_NAV_EN", then draws one frame and
// prints the stage (with the focus its "DEFAULT_" button takes); with the menu sounds of
// "Sfx\Common.xml" loaded, moves the focus to its first button and tells whether its focus
// sound plays.
#include "tools/sampleload/SampleMovie.h"

#include <cstdio>
#include <string>

#include "libs/genericlib/ObjectId.h"
#include "libs/db/IDataContentList.h"
#include "libs/iolib/RamDrive.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/Font.h"
#include "libs/plixplayer/GfxSemistaticText.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/PlixPreloader.h"
#include "libs/plixplayer/StageDump.h"
#include "libs/plixplayer/TextureLibrarySets.h"
#include "libs/plixplayer/Sound.h"
#include "libs/plixplayer/SoundMng.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/text/ZTextDictionary.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/String.h"
#include "tools/sampleload/SampleReport.h"
#include "ui/render/TextureManager.h"

using SampleReport::Fail;

namespace {

// Voices of the movie's sounds that play now.
int PlayingVoices(CXR_ZFlashFile* movie)
{
    // Voices are counted, not sounds: one sound with two playing voices adds 2. A voice slot
    // without an instance is passed over before IsPlaying is called on it, and a movie with no
    // sounds gives 0.
    int n = 0;
    for (CXR_ZSound* s = movie->GetSoundMng()->GetFirstSound(); s; s = s->m_pNextSound)
        for (int i = 0; i < s->GetVoiceCount(); ++i)
            n += s->GetVoice(i).instance && s->GetVoice(i).instance->IsPlaying() ? 1 : 0;
    return n;
}

// Declared ahead because ShowSampleMovie calls ShowPage, and ShowPage calls the other two, before
// their bodies appear. Both unnamed namespace blocks are the same namespace within this source
// file, so the declarations and the bodies match.
void ShowPage(CXR_ZPlayer& player);
void ShowTexts(CXR_ZPlacedObj* first, int* shown);
void ShowTextures(CXR_ZPlayer& player);

} // namespace

// The order of lifetimes matters here: the sound device is declared first and outlives everything,
// the audio manager runs on it, and the player sits in an inner block so that its destructor has
// finished before ShutdownManager is called. Moving the player out of that block would destroy it
// after the manager has gone.
void ShowSampleMovie()
{
    ZUN::CSoundManager device;
    if (!CXR_AudioManager::InitManager(&device, false)) {
        Fail("the audio manager did not start for the menus");
        CXR_AudioManager::ShutdownManager();
        return;
    }
    {
        CXR_ZPlayer player;
        player.GetSoundMng().LoadMenuSounds();
        // The first library slot is read as the common one. Its pointer may be null, in which case
        // the count prints as 0 and the failure is noted below, but the page is still shown.
        const CXR_SoundLib* common = player.GetSoundMng().GetLibraries()[0].library;
        int beeps = 0;
        for (int i = 0; i < 3; ++i) beeps += player.GetSoundMng().GetSemaphoreSound(i) ? 1 : 0;
        std::printf("%s: %d menu sounds, %d of 3 count-down beeps\n", CXR_ZPlayerSndMng::kCommonLibrary,
                    common ? common->GetTemplateCount() : 0, beeps);
        if (!common) Fail(std::string(CXR_ZPlayerSndMng::kCommonLibrary) + " did not load");
        if (beeps != 3) Fail("the count-down's beeps are not all among the menu sounds");
        ShowPage(player);
    }
    CXR_AudioManager::ShutdownManager();
}

namespace {

// Most failures here are noted and the checks go on, so one run reports as much as it can. Only a
// movie that did not open, one that closed itself or a missing first button ends the function
// early, because the later steps would have nothing to work on.
void ShowPage(CXR_ZPlayer& player)
{
    const char* name = "Menu\\Sample.mwf";
    const int32_t key = player.OpenMovie(name, true);
    if (!key) {
        Fail(player.GetLastError());
        return;
    }
    // This pointer is good only while the player still holds the movie, which is why the code
    // below looks the key up again before using it.
    CXR_ZFlashFile* movie = player.FindMovie(key);
    // The entry lasts a few frames; a page that never stops is a fault of the page.
    int updates = 0;
    // The order of the conditions matters: the key is looked up before the movie's parser is
    // touched, since an update may have closed the movie. The cap of 90 updates at 1/30 s is 3
    // seconds. A page that stops during the 12th update leaves the count at 12.
    for (; updates < 90 && player.FindMovie(key) && !movie->GetParser()->IsStopped(); ++updates)
        player.Update(1.0f / 30.0f);
    if (!player.FindMovie(key)) {
        Fail(std::string(name) + " ended and was closed before its stop");
        return;
    }
    if (!movie->GetParser()->IsStopped()) Fail(std::string(name) + " did not stop within 3 seconds");
    player.Draw(1.0f / 30.0f);
    const int frame = movie->GetParser()->GetCurrentFrame();
    std::printf("%s: stopped after %d updates at frame %d (\"FRM_NAV_EN\" is frame %d), %zu draw calls, "
                "%zu shared movie(s)\n",
                name, updates, frame, movie->GetParser()->FindFrameLabel("FRM_NAV_EN", nullptr),
                player.GetRenderer().GetRecords().size(), player.GetSharedMovies().size());
    // Stopping is not enough: a stop on any other frame than the labelled one is a failure too.
    if (frame != movie->GetParser()->FindFrameLabel("FRM_NAV_EN", nullptr)) Fail("the page did not stop on its entry's end");
    if (movie->GetImportedMovies().empty()) Fail("the page's background was not imported");
    // The string is printed before it is tested, so the output shows what the dictionary gave back
    // even when the text is missing.
    const char16_t* title = player.GetTextDictionarySet().GetString(ZUN::CObjectId("SAMPLE_MENU_TITLE"), 0);
    std::printf("  title text: \"%s\"\n", ZUN::Utf16ToUtf8(title).c_str());
    if (CXR_ZTextDictionary::IsMissing(title)) Fail("the page's texts Menu\\Text\\Sample.ztd are missing");
    std::fputs(StageDump::Dump(*movie).c_str(), stdout);
    for (const std::string& report : movie->GetReports()) Fail(report);
    int texts = 0;
    // One counter is shared by the whole recursion and must start at 0, as ShowTexts only adds to
    // it.
    ShowTexts(movie->GetDisplayList()->GetFirstObject(), &texts);
    if (texts == 0) Fail("no edit text of the page was laid out");
    ShowTextures(player);

    // The page's first focus ("DEFAULT_Continue") was set on an earlier frame, so the
    // navigation has had a focus since: the first button takes it, as the pads would move
    // it, and its focus sound plays.
    CXR_ZPlacedObj* start = movie->GetDisplayList()->FindPlacedByName("BTN_Start");
    // The name belongs to the placed holder, while the object that takes the focus is its first
    // child. The IsNavigationObject test below is what permits the unchecked static_cast in the
    // SetFocus call.
    CXR_ZPlacedObj* button = start ? start->GetFirstChild() : nullptr;
    if (!button || !button->IsNavigationObject()) {
        Fail("the page's first button is missing");
        return;
    }
    CXR_ZNavigationMng* navigation = movie->GetNavigationMng();
    if (!navigation->HadFocus()) Fail("the page had no focus before its first button took it");
    navigation->SetFocus(static_cast<CXR_ZNavigationObj*>(button));
    player.Update(1.0f / 30.0f);
    const int playing = PlayingVoices(movie);
    std::printf("  BTN_Start focused: %d sound(s) playing\n", playing);
    // Exactly one voice is expected: 0 means the focus was silent, and 2 would mean that something
    // else is sounding as well.
    if (playing != 1) Fail("the focused button's sound does not play");
}

// The page's edit texts as laid out with the UI fonts: where each went and how many glyphs.
void ShowTexts(CXR_ZPlacedObj* first, int* shown)
{
    // Walks the siblings and goes down into each one's children before moving to the next, so a
    // parent's text is listed ahead of those inside it. A null first object ends the walk at once.
    for (CXR_ZPlacedObj* o = first; o; o = o->GetNext()) {
        CXR_ZCharacter* c = o->GetCharacter();
        if (c && c->GetType() == CXR_ZCharacter::kEditText) {
            auto* field = static_cast<CXR_ZEditText*>(c);
            // The cast gives null when the object has no text renderer or one of another kind;
            // such a field is skipped without being counted or failed.
            auto* text = dynamic_cast<CXR_ZGfxSemistaticText*>(o->GetTextRenderer());
            if (text && text->GetText()) {
                CXR_ZRect b;
                text->GetBounds(&b);
                std::printf("  text \"%s\": %u glyphs in (%.0f, %.0f)-(%.0f, %.0f), font %s\n",
                            ZUN::Utf16ToUtf8(text->GetText()).c_str(), text->GetGlyphCount(), b.left, b.top, b.right,
                            b.bottom, field->GetFont() && field->GetFont()->GetGlyphCount() ? "with glyphs" : "empty");
                // A text without glyphs fails here but still counts as laid out, so the caller's
                // check for no texts at all stays a separate one.
                if (text->GetGlyphCount() == 0) Fail("an edit text of the page has no glyphs");
                ++*shown;
            }
        }
        ShowTexts(o->GetFirstChild(), shown);
    }
}

// The sample's texture set through the library sets and the menu's preload context.
void ShowTextures(CXR_ZPlayer& player)
{
    // The root path is set through a static call and would stay in force after this function, so
    // the last line sets it again.
    UI::TextureManager::SetRootPath("GfxPak");
    ZUN::TString error;
    TextureLibrarySets* sets = TextureLibrarySets::GetInstance();
    if (!sets->LoadPackage("Data\\UI\\TextureLibrarySets.xml", DB::DefaultContentId, &error))
        Fail(std::string("Data\\UI\\TextureLibrarySets.xml: ") + error.c_str());
    CXR_ZPlixPreloader* preloader = CXR_ZPlixPreloader::GetInstance();
    // The preloader is a single shared instance that outlives the caller's player. It is bound
    // before the preload and unbound at the end, so that it keeps no pointer to a destroyed
    // player.
    CXR_ZPlixPreloader::Bind(&player, CXR_RamDrive::GetInstance());
    if (!preloader->LoadPackage("Data\\PreloadFiles.xml", DB::DefaultContentId, &error))
        Fail(std::string("Data\\PreloadFiles.xml: ") + error.c_str());
    const ZUN::CObjectId context("SampleMenu");
    UI::TextureManager& textures = player.GetTextureManager();
    // Sprites may be held already, so the preload is measured as a difference: 5 before and 8
    // after prints 3, and after the unload the count must be 5 again.
    const size_t before = textures.GetEntryCount();
    preloader->PreloadTextures(context);
    UI::TextureEntry* back = nullptr;
    const bool found = textures.FindTexture(ZUN::CObjectId("NavBack"), &back);
    std::printf("GfxPak\\Sample.lib: preloaded for \"SampleMenu\", %zu sprite(s), NavBack %s\n",
                textures.GetEntryCount() - before, found ? "held" : "missing");
    if (!found) Fail("the sample texture set did not load: " + textures.GetLastError());
    preloader->UnloadTextures(context);
    if (textures.GetEntryCount() != before) Fail("unloading the preload context left sprites behind");
    CXR_ZPlixPreloader::Bind(nullptr, nullptr);
    UI::TextureManager::SetRootPath("");
}

} // namespace
