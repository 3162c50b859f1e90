/*
 * Checks how a player orders, focuses, reuses, shares and closes its movies, and how a movie finds
 * its characters, companion files and textures. Movies are written as bytes, opened from memory or
 * from files in a test folder, and from then on known by a key, where 0 means that the opening
 * failed. Tests that depend on imports, placed shapes or bitmap fills run one Update first, since
 * the results are read from the movie after its first frame. Two tests use a character manager
 * directly, and one uses the table of exported names alone.
 */
#include "libs/plixplayer/Bitmap.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/Shape.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

TEST(Player, MoviesAreOrderedByLayerThenPositionThenKey)
{
    CXR_ZPlayer player;
    const std::vector<uint8_t> bytes = EmptyFrames(5);
    const int32_t a = player.OpenMovieImage("A.mwf", bytes.data(), bytes.size(), false);
    const int32_t b = player.OpenMovieImage("B.mwf", bytes.data(), bytes.size(), false);
    const int32_t c = player.OpenMovieImage("C.mwf", bytes.data(), bytes.size(), false);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    // All three share the default layer and position, so the key decides and they stand in the
    // order of opening. Index 0 is the lowest.
    EXPECT_EQ(player.FindMovie(a), player.GetMovieAt(0));
    EXPECT_EQ(player.FindMovie(c), player.GetMovieAt(2));
    // Layer 2 lifts the first movie above the other two, whatever its key.
    player.SetMovieOrder(player.FindMovie(a), 2, 1);
    EXPECT_EQ(player.FindMovie(a), player.GetMovieAt(2));
    // In the same layer as the movie it joins, position 0 puts this one at the bottom.
    player.SetMovieOrder(player.FindMovie(c), 1, 0);
    EXPECT_EQ(player.FindMovie(c), player.GetMovieAt(0));
    EXPECT_EQ(nullptr, player.GetMovieAt(3));
    player.CloseMovie(b);
    EXPECT_EQ(nullptr, player.FindMovie(b));
    EXPECT_EQ(2u, player.GetMovieCount());
    player.CloseMovie(b); // a key that names nothing
    EXPECT_EQ(2u, player.GetMovieCount());
}

TEST(Player, FocusGoesToTheTopmostMovieThatWantsItAndOthersAreHeld)
{
    CXR_ZPlayer player;
    const std::vector<uint8_t> bytes = EmptyFrames(5);
    const int32_t page = player.OpenMovieImage("Page.mwf", bytes.data(), bytes.size(), true);
    // Both want the focus and rank equally, so the later one is on top and takes it. Closing it
    // returns the focus to the page and ends the page's hold.
    const int32_t dialog = player.OpenMovieImage("Dialog.mwf", bytes.data(), bytes.size(), true);
    EXPECT_EQ(player.FindMovie(dialog), player.GetFocusMovie());
    EXPECT_TRUE(player.FindMovie(page)->GetNavigationMng()->IsHeld());
    EXPECT_FALSE(player.HasInputFocus(player.FindMovie(page)));
    player.CloseMovie(dialog);
    EXPECT_EQ(player.FindMovie(page), player.GetFocusMovie());
    EXPECT_FALSE(player.FindMovie(page)->GetNavigationMng()->IsHeld());
}

TEST(Player, InMemoryMoviesAreReusedWithoutLoadingAndUnloadClosesThem)
{
    const std::string path = Write("Menu/Memory.mwf", EmptyFrames(5));
    CXR_ZPlayer player;
    // The key returned here stands for the movie kept in memory and serves only to unload it. Each
    // opening gives a key of its own.
    const int32_t memory = player.LoadInMemory(path.c_str(), true);
    ASSERT_NE(0, memory) << player.GetLastError();
    const int32_t first = player.OpenMovie(path.c_str(), true);
    ASSERT_NE(0, first);
    CXR_ZFlashFile* movie = player.FindMovie(first);
    EXPECT_TRUE(movie->IsInMemory());
    // Moves the movie on from its first frame, so that frame 0 after the next opening shows a
    // reset and not a movie that never ran.
    player.Update(0.1f);
    player.CloseMovie(first);
    EXPECT_EQ(nullptr, player.FindMovie(first));
    const int32_t second = player.OpenMovie(path.c_str(), true);
    EXPECT_NE(first, second);
    EXPECT_EQ(movie, player.FindMovie(second)) << "the same movie object, reset";
    EXPECT_EQ(0, movie->GetParser()->GetCurrentFrame());
    // The kept movie is open under the second key, and one object cannot serve two openings, so
    // the player loads another.
    const int32_t copy = player.OpenMovie(path.c_str(), true);
    EXPECT_NE(movie, player.FindMovie(copy)) << "open already: a second copy is loaded";
    // Unloading closes the kept movie even while it is open, so its second key no longer finds
    // anything. Repeating the call reports false, as the memory key is then gone.
    EXPECT_TRUE(player.UnloadFromMemory(memory));
    EXPECT_EQ(nullptr, player.FindMovie(second));
    EXPECT_FALSE(player.UnloadFromMemory(memory));
}

TEST(Player, AFileThatCannotOpenGivesKeyZeroAndItsReason)
{
    CXR_ZPlayer player;
    EXPECT_EQ(0, player.OpenMovie((Folder() / "Missing.mwf").string().c_str(), true));
    // The reason names the file, so a caller that gets key 0 can report which movie failed.
    EXPECT_NE(std::string::npos, player.GetLastError().find("Missing.mwf: cannot be opened"));
    EXPECT_EQ(0, player.LoadInMemory((Folder() / "Missing.mwf").string().c_str(), true));
}

TEST(Player, SharedMoviesAreCountedAndImportedBitmapsServeTheImporter)
{
    MovieWriter shared(256, 256, 30.0f);
    shared.DefineBitmap(1, "MENU_BG", 256, 128);
    shared.Export(1, "SharedBackground");
    shared.ShowFrame();
    const std::string sharedPath = Write("Menu/Shared.mwf", shared.Finish());
    MovieWriter page(1280, 720, 30.0f);
    // Neither the folder nor the extension matches the file written above. The import is found as
    // Shared.mwf beside the page. Id 3 is exported there, while id 4 is not and must only produce
    // a report.
    page.Import("Elsewhere\\Shared.swf", {{3, "SharedBackground"}, {4, "NotThere"}});
    // The shape fills with bitmap 3, an id that exists in the page only through the import.
    page.DefineBitmapShape(5, 0, 0, 256, 128, 3);
    page.PlaceObject(5, 1, MovieWriter::Matrix());
    page.ShowFrame();
    std::vector<uint8_t> bytes = page.Finish();
    ASSERT_FALSE(bytes.empty()) << page.GetError();
    const std::string pagePath = Write("Menu/Page.mwf", bytes);

    CXR_ZPlayer player;
    const int32_t key = player.OpenMovie(pagePath.c_str(), true);
    ASSERT_NE(0, key) << player.GetLastError();
    player.Update(0.0f);
    CXR_ZFlashFile* movie = player.FindMovie(key);
    ASSERT_EQ(1u, movie->GetImportedMovies().size());
    CXR_ZFlashFile* source = movie->GetImportedMovies()[0];
    // One importer, one share. The page holds it until it closes.
    EXPECT_EQ(1, source->GetShareCount());
    // The page looks up its own id 3 and gets a bitmap with the texture of the shared movie's
    // bitmap 1, so the ids of the two movies stay separate.
    auto* bitmap = dynamic_cast<CXR_ZBitmap*>(movie->GetCharacterMng()->GetCharacter(3));
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(ZUN::CObjectId("MENU_BG"), bitmap->GetTextureId());
    EXPECT_TRUE(HasReport(movie, "exports no \"NotThere\""));
    // Acquiring by file name returns the movie already loaded and raises its count from 1 to 2.
    // The matching release below brings it back to 1, so that closing the page drops the last
    // share and empties the list.
    EXPECT_EQ(source, player.AcquireSharedMovie(source->GetFileName()));
    EXPECT_EQ(2, source->GetShareCount());
    EXPECT_TRUE(player.ReleaseSharedMovie(source->GetFileName()));
    player.CloseMovie(key);
    EXPECT_TRUE(player.GetSharedMovies().empty());
}

TEST(Player, ASharedMovieThatCannotOpenIsNotFiledAmongImports)
{
    MovieWriter page(1280, 720, 30.0f);
    page.Import("Absent.mwf", {{3, "Anything"}});
    page.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, page.Finish(), nullptr, (Folder() / "Menu" / "Lonely.mwf").string().c_str());
    ASSERT_NE(nullptr, movie);
    player.Update(0.0f);
    // A failed import leaves no null entry behind in either list, so code that walks them meets
    // only opened movies. The page itself still opens and carries the report.
    EXPECT_TRUE(movie->GetImportedMovies().empty());
    EXPECT_TRUE(player.GetSharedMovies().empty());
    EXPECT_TRUE(HasReport(movie, "Absent.mwf, which cannot be opened"));
}

TEST(Player, CompanionFilesAreNamedAfterTheMovie)
{
    struct Case {
        const char* movie;
        const char* dictionary;
        const char* library;
    };
    // The dictionary lies in a "Text" folder beside the movie. The library lies in a "GfxPak"
    // folder that takes the place of the movie's last folder: "Data\UI\Menu.mwf" gives
    // "Data\GfxPak\Menu.lib". A movie without a folder has none to replace, so its library name is
    // empty.
    const Case cases[] = {
        {"Menu\\Sample.mwf", "Menu\\Text\\Sample.ztd", "GfxPak\\Sample.lib"},
        {"Data\\UI\\Menu.mwf", "Data\\UI\\Text\\Menu.ztd", "Data\\GfxPak\\Menu.lib"},
        {"Top.mwf", "Text\\Top.ztd", ""},
    };
    for (const Case& c : cases) {
        CXR_ZPlayer player;
        CXR_ZFlashFile* movie = Open(player, EmptyFrames(1), nullptr, c.movie);
        ASSERT_NE(nullptr, movie);
        EXPECT_EQ(c.dictionary, movie->GetTextDictionaryName());
        EXPECT_EQ(c.library, movie->GetTextureLibraryName());
    }
}

TEST(CharacterMng, DeclaredIdsHaveTheirOwnEntriesAndOthersTheExtraOnes)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(1));
    CXR_ZCharacterMng m(movie);
    // Ids up to the declared 10 have entries of their own, so 5 goes there and 12 goes to the
    // extra ones. The number must be set before the first character is stored; a later change is
    // refused.
    ASSERT_TRUE(m.SetNFlashDefinedChars(10));
    auto* b5 = new CXR_ZBitmap(5, &m);
    auto* b12 = new CXR_ZBitmap(12, &m);
    ASSERT_TRUE(m.AddCharacter(b5));
    ASSERT_TRUE(m.AddCharacter(b12));
    EXPECT_FALSE(m.SetNFlashDefinedChars(20)) << "characters are stored already";
    EXPECT_EQ(b5, m.GetCharacter(5));
    EXPECT_EQ(b12, m.GetCharacter(12));
    EXPECT_EQ(nullptr, m.GetCharacter(13));
    EXPECT_EQ(nullptr, m.GetCharacter(0));
    // This one is on the stack because the refused call does not take it over. The two stored
    // above are made with new and left to the manager.
    CXR_ZBitmap again(5, &m);
    EXPECT_FALSE(m.AddCharacter(&again)) << "its entry is taken";
}

TEST(CharacterMng, ReleasedCharactersAreParkedUntilTheMovieReleasesThem)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(1));
    CXR_ZCharacterMng m(movie);
    m.SetNFlashDefinedChars(4);
    auto* b = new CXR_ZBitmap(2, &m);
    m.AddCharacter(b);
    // Taking a reference initialises the character.
    b->AddRef();
    EXPECT_TRUE(b->IsInitialised());
    // Dropping the last reference does not undo the character: it waits in the release list, still
    // initialised, and the next AddRef takes it out again without starting over.
    b->Release();
    EXPECT_TRUE(b->IsInReleaseList());
    EXPECT_TRUE(b->IsInitialised());
    b->AddRef();
    EXPECT_FALSE(b->IsInReleaseList());
    b->Release();
    // Only this call lets the parked character go. After it the test asks the manager by id and no
    // longer uses the pointer.
    m.ReleaseAll();
    EXPECT_EQ(nullptr, m.GetCharacter(2));
}

TEST(ExportAssets, NamesAreAddedOnceAndBounded)
{
    CXR_ZExportAssets e;
    EXPECT_TRUE(e.AddAssets(3, "Title"));
    EXPECT_FALSE(e.AddAssets(3, "Other"));
    // This name has 32 characters and is refused, while the one below with 31 is accepted. The
    // refusal leaves id 4 unused, or the second try would fail as a repeated id.
    EXPECT_FALSE(e.AddAssets(4, "ThisNameIsThirtyTwoCharactersLon"));
    EXPECT_TRUE(e.AddAssets(4, "ThisNameIsThirtyOneCharactersLo"));
    EXPECT_EQ(3, e.FindId("Title"));
    // Names are compared with their letter case, and 0 stands for a name that is not found.
    EXPECT_EQ(0, e.FindId("title"));
    EXPECT_STREQ("Title", e.FindName(3));
}

TEST(Player, TheAsynchronousTextureLoaderIsMadeOnlyWhenTheSettingIsOnAndServesEveryMovie)
{
    const std::vector<uint8_t> bytes = EmptyFrames(2);
    // The setting is static, so this start depends on every test that turns it on turning it off
    // again, as the last line here does.
    ASSERT_FALSE(CXR_ZPlayer::IsAsyncTextureLoading()) << "off until the UI set-up turns it on";
    {
        CXR_ZPlayer player;
        EXPECT_EQ(player.GetAsyncLoader(), nullptr);
        EXPECT_EQ(player.GetTextureManager().GetName(), "ZPlayer");
        EXPECT_EQ(player.GetTextureManager().GetLoader(), nullptr);
        const int32_t key = player.OpenMovieImage("Menu\\Page.mwf", bytes.data(), bytes.size(), false);
        ASSERT_NE(key, 0);
        UI::TextureManager* textures = player.FindMovie(key)->GetTextureManager();
        ASSERT_NE(textures, nullptr);
        // The movie has a texture manager of its own, which takes its loader from the player and
        // therefore has none either.
        EXPECT_EQ(textures->GetLoader(), nullptr);
        EXPECT_FALSE(textures->RequestTexture("Menu\\Pic.dds", UI::TextureManager::kDefaultKind, true))
            << "without a loader an asynchronous request is refused";
    }
    CXR_ZPlayer::SetAsyncTextureLoading(true);
    {
        CXR_ZPlayer player;
        // Turned off straight after construction. The player keeps its loader, and movies opened
        // later still receive it, so the setting matters only at the moment a player is made.
        CXR_ZPlayer::SetAsyncTextureLoading(false); // read once, at construction
        ASSERT_NE(player.GetAsyncLoader(), nullptr);
        EXPECT_EQ(player.GetAsyncLoader()->GetName(), "ZPlayer Async Texture Loader");
        EXPECT_EQ(player.GetTextureManager().GetName(), "ZPlayer");
        EXPECT_EQ(player.GetTextureManager().GetLoader(), player.GetAsyncLoader());
        const int32_t a = player.OpenMovieImage("Menu\\A.mwf", bytes.data(), bytes.size(), false);
        const int32_t b = player.OpenMovieImage("Menu\\B.mwf", bytes.data(), bytes.size(), false);
        ASSERT_TRUE(a && b);
        // Both movies point to the player's single loader instead of making one each.
        EXPECT_EQ(player.FindMovie(a)->GetTextureManager()->GetLoader(), player.GetAsyncLoader());
        EXPECT_EQ(player.FindMovie(b)->GetTextureManager()->GetLoader(), player.GetAsyncLoader());
    }
    CXR_ZPlayer::SetAsyncTextureLoading(false);
}

// A shape filled with a bitmap whose texture the movie's textures hold draws that texture's
// texels: its corners take the corners of the sprite's rectangle of the sheet; a bitmap of a
// texture the movie does not hold draws untextured.
TEST(Player, ABitmapFillDrawsTheSpriteOfItsTexture)
{
    MovieWriter page(1280, 720, 30.0f);
    page.DefineBitmap(1, "UNIT_MARK", 28, 14);
    page.DefineBitmapShape(2, 0, 0, 28, 14, 1);
    page.DefineBitmap(3, "NOT_HELD", 28, 14);
    page.DefineBitmapShape(4, 0, 0, 28, 14, 3);
    page.PlaceObject(2, 1, MovieWriter::Matrix());
    page.PlaceObject(4, 2, MovieWriter::Matrix());
    page.ShowFrame();
    const std::vector<uint8_t> bytes = page.Finish();
    ASSERT_FALSE(bytes.empty()) << page.GetError();
    CXR_ZPlayer player;
    // Created here with a reference that belongs to the test, and dropped once the movie's
    // textures have the sprite.
    ZUN::ITexture* sheet = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    const int32_t key = player.OpenMovieImage("Menu\\Gauge.mwf", bytes.data(), bytes.size(), false);
    ASSERT_NE(0, key) << player.GetLastError();
    CXR_ZFlashFile* movie = player.FindMovie(key);
    // The sprite: the sheet's right half, its top quarter.
    movie->GetTextureManager()->AddSprite(sheet, ZUN::CObjectId("UNIT_MARK"), {0.5f, 0.0f}, {1.0f, 0.25f}, false,
                                          false);
    // From here the comparison with the mesh's texture relies on the movie's textures keeping the
    // sheet alive.
    ZUN::ObjectRef::Release(sheet);
    // The sprite must be known before this first frame is run, since the fill's texture and
    // coordinates are read right after it.
    player.Update(0.0f);
    const auto* shape = dynamic_cast<const CXR_ZShape*>(movie->GetCharacterMng()->GetCharacter(2));
    ASSERT_NE(nullptr, shape);
    ASSERT_EQ(1u, shape->GetFillMeshes().size());
    const CXR_ZMesh& mesh = shape->GetFillMeshes()[0];
    EXPECT_EQ(sheet, mesh.GetTexture());
    ASSERT_GE(mesh.GetVertexCount(), 3u);
    // The limits start outside the range 0 to 1, so the first vertex replaces all four. A mesh
    // with unmapped coordinates would span 0 to 1 both ways, not 0.5 to 1 across and 0 to 0.25
    // down.
    float left = 2, right = -1, top = 2, bottom = -1;
    for (const ZUN::GVector2& uv : mesh.GetShownUvs()) {
        left = std::min(left, uv.x);
        right = std::max(right, uv.x);
        top = std::min(top, uv.y);
        bottom = std::max(bottom, uv.y);
    }
    EXPECT_NEAR(0.5f, left, 1e-4f);
    EXPECT_NEAR(1.0f, right, 1e-4f);
    EXPECT_NEAR(0.0f, top, 1e-4f);
    EXPECT_NEAR(0.25f, bottom, 1e-4f);
    const auto* untextured = dynamic_cast<const CXR_ZShape*>(movie->GetCharacterMng()->GetCharacter(4));
    ASSERT_NE(nullptr, untextured);
    ASSERT_EQ(1u, untextured->GetFillMeshes().size());
    // The shape still has its fill mesh, only without a texture, so a missing picture does not
    // remove the shape.
    EXPECT_EQ(nullptr, untextured->GetFillMeshes()[0].GetTexture());
    player.CloseMovie(key);
}
