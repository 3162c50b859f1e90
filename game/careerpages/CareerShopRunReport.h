// The open career shop page's line of the program's run report: which goods it sells, how
// many items it lists, how many of them the player owns and how many are locked, the
// focused row and whether something was bought since it opened ("Qel2 career shop page:
// cars, items N (owned O, locked L), focus F, bought yes|no"); with the catalogue beside
// it, the catalogue's list and the page numbers its two pages show, whether the second is
// turning in and how many turns were started ("Qel2 career shop catalogue: items N, page P
// on view, page Q turning in|behind, turns T"); on the colours' page also
// its swatches, the focused one's and the focus moves told to the other pages ("Qel2 career
// shop swatches: N, focused #AARRGGBB, focus changes told M").
#pragma once
#include <cstdio>

class CareerShopRunReport {
public:
    static void Print(std::FILE* out);
};
