// The program-side views of the movies the UI player opens without a view of the caller's:
// CreateMovieView knows the dialog, keyboard and online movies by their file names, and
// hands every other name to CreateOverprintView, which knows the in-race overprints. The
// tables are data: each row names its view class, and the class's creator is filed in the
// row by the code that builds the class. A row whose class has no creator yet gives no
// view, and says so once.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class CXR_ZFlashFile;
class CXR_ZView;

namespace FrontEnd {

// Makes the view of a movie (its only construction argument, with the row's argument
// where the row has one); null when it could not be made. The player owns what it makes
// and releases it with the movie.
using MovieViewCreator = CXR_ZView* (*)(CXR_ZFlashFile* movie, const char* argument);

struct MovieViewRow {
    // Compared with the file name over its own length, without regard to letter case.
    const char* prefix;
    // The view class; null for a movie that runs without a view.
    const char* className;
    // The second construction argument of the background dialog (else null).
    const char* argument;
};

class MovieViewFactory {
public:
    // The two tables in the order their rows are tested.
    static const MovieViewRow* GetMovieViewRows(size_t* count);
    static const MovieViewRow* GetOverprintViewRows(size_t* count);

    // The first row of each table whose prefix the name begins with; null for none (or a
    // null name).
    static const MovieViewRow* FindMovieViewRow(const char* fileName);
    static const MovieViewRow* FindOverprintViewRow(const char* fileName);

    // Files the creator in every row of both tables naming the class (null takes it back);
    // the number of rows it was filed in.
    static size_t SetCreator(const char* className, MovieViewCreator creator);
    static MovieViewCreator GetCreator(const char* className);

    // Rows whose class had no creator when a movie reached them, each told once.
    static const std::vector<std::string>& GetReports();
    // Every creator and report forgotten (tests).
    static void Reset();

    // Builds the view of a row: null for a row without a class, or whose class has no
    // creator (reported once), or whose creator made none.
    static CXR_ZView* CreateFromRow(const MovieViewRow& row, CXR_ZFlashFile* movie);
};

// The player's view factory: the first matching row of the dialog table decides (a row
// without a class: no view at all); a name no row knows goes to CreateOverprintView.
CXR_ZView* CreateMovieView(CXR_ZFlashFile* movie, const char* fileName);
// The overprint table the same way; null when no row matches.
CXR_ZView* CreateOverprintView(CXR_ZFlashFile* movie, const char* fileName);

} // namespace FrontEnd
