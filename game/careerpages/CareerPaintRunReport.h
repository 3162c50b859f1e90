// The open career paint page's line of the program's run report: what the current car
// wears, by place in the database's lists (1 for the first; "none" for an id the list does
// not hold), and the number of owned items the page lists ("Qel2 career paint page: items
// N, livery L, colours P S T"); with no choice page open but the paint hub, what the car
// wears there ("Qel2 career paint hub: livery L, colours P S T"); and on either the paint
// the menus' scene asks the player's car for ("Qel2 shown car paint: livery L, N colour(s)
// AARRGGBB AARRGGBB AARRGGBB"); a colour page adds its bar's swatches and the previews it
// told the other pages of ("Qel2 career paint swatches: #AARRGGBB ..., focus changes told M").
#pragma once
#include <cstdio>

class CareerPaintChoiceController;
class CareerPaintCarController;

class CareerPaintRunReport {
public:
    static void Print(std::FILE* out);
    // The page shown now (null: none); a page going clears itself.
    static void SetOpen(const CareerPaintChoiceController* page);
    static void Close(const CareerPaintChoiceController* page);
    static void SetHubOpen(const CareerPaintCarController* hub);
    static void CloseHub(const CareerPaintCarController* hub);
};
