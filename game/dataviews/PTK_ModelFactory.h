// Builds the menus' fixed option lists from their names alone, so that a page descriptor
// or a page only names its list ("OnOff", "Options_SpeedUnit", "OLGameModes"). Every call
// builds a new model from the current database, so content added since shows up.
#pragma once
#include <cstddef>

#include "libs/genericlib/Singleton.h"
#include "libs/widget/IModelFactory.h"

class PTK_ListModel;

class PTK_ModelFactory : public ZUN::TSingleton<PTK_ModelFactory>, public IModelFactory {
public:
    using Builder = PTK_ListModel* (*)();
    struct Entry {
        const char* name;
        Builder build;
    };

    // The names in the order they are compared (exactly, letter case counts).
    static const Entry* GetEntries(size_t* count);

    // The first entry of that name builds the model; any other name (null included) gives
    // a numeric model from 0 to 100 by 1. When the model cannot be allocated a numeric
    // model from 0 to 1 is made instead (null for the online stage and leaderboard lists).
    PTK_ListModel* CreateModel(const char* name) override;
};
