// Builds menu flows by name from the flow files it knows.
#pragma once

class CMacroController;
class CFSMMachine;
class MenuFSM;

class CFSMFactory {
public:
    // The flow of that name, started by its host; null when no flow file describes it (no
    // flow file is read yet, so every name gives none).
    static MenuFSM* CreateFSM(const char* flowName, CMacroController* owner, CFSMMachine* director);
};
