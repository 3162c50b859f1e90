// What the racing HUD widget tests share: the race overprint movie opened in a player whose
// view hands its named objects to the widgets, and readers of texts.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"
#include "libs/widget/tests/RacingMovie.h"
#include "libs/widget/tests/WidgetTestSupport.h"

namespace RacingTest {

inline std::string Literal(const TextLib::TextEntry& e) { return ZUN::Utf16ToLatin1(e.GetLiteralText().c_str()); }

// A parameter's text, "<none>" when the entry has no such parameter.
inline std::string Param(const TextLib::TextEntry& e, const char16_t* name)
{
    const TextLib::TextEntryParam* p = e.FindParam(name);
    return p ? ZUN::Utf16ToLatin1(p->text.c_str()) : "<none>";
}

// The overprint movie open with the widgets given; a font in memory for its edit texts.
struct Overprint {
    static constexpr float kFrame = 1.0f / 30.0f;
    CXR_ZPlayer player;
    WidgetTest::PageView* view = new WidgetTest::PageView; // the movie's once opened
    CXR_ZFlashFile* movie = nullptr;

    void Open(std::vector<CXR_ZCallbackInterface*> roots)
    {
        view->roots = std::move(roots);
        const std::vector<uint8_t> bytes = OverprintMovie();
        ASSERT_FALSE(bytes.empty()) << "the movie writer failed";
        WidgetTest::PageView* v = view;
        const int32_t key = player.OpenMovieImage("Menu\\Overprint.mwf", bytes.data(), bytes.size(), true,
                                                  [v](CXR_ZFlashFile*, const char*) { return v; });
        ASSERT_NE(0, key) << player.GetLastError();
        movie = player.FindMovie(key);
        movie->GetParser()->Parse(nullptr);
        auto* field = dynamic_cast<CXR_ZEditText*>(movie->GetCharacterMng()->GetCharacter(1));
        ASSERT_NE(field, nullptr);
        field->SetFont(TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:.'+-/", 10, 10));
        Step();
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            player.Update(kFrame);
            player.Draw(kFrame);
        }
    }
};

} // namespace RacingTest
