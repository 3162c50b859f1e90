// The game modes the director enters by name: the menu flow each runs, the controller made
// for it, the kind its races give the sound provider and the mode the statistics record.
// One table; a mode whose controller is not made here gets the game-mode base.
#pragma once
#include <cstdint>
#include <string_view>

class GameModeMacroController;

struct GameModeEntry {
    // The game-mode name the director passes ("SUPERSTAGE" ...).
    const char* mode;
    // The menu flow the mode runs.
    const char* flow;
    // Makes the mode's controller; null: the game-mode base stands in.
    GameModeMacroController* (*create)(void* package);
    // The sound provider's mode kind; -1: left as it is.
    int32_t soundKind;
    // The statistics container's game mode; null: none.
    const char* statsMode;
};

// The entry of a game-mode name; null for a name the game does not know.
const GameModeEntry* FindGameMode(std::string_view mode);
// The mode's controller, given its sound kind and statistics mode.
GameModeMacroController* CreateGameModeController(const GameModeEntry& entry, void* package);
// Gives a mode of the table the controller a library above the flow makes (the career);
// false for a name the table does not hold. A later call replaces the earlier maker.
bool SetGameModeCreator(std::string_view mode, GameModeMacroController* (*create)(void* package));
