// The open career shop page's line of the program's run report: which goods it sells, how
// many items it lists, how many of them the player owns and how many are locked, the
// focused row and whether something was bought since it opened ("Qel2 career shop page:
// cars, items N (owned O, locked L), focus F, bought yes|no").
#pragma once
#include <cstdio>

class CareerShopRunReport {
public:
    static void Print(std::FILE* out);
};
