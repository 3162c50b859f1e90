// Writes the launcher's settings file with an online account for the online service's tests:
// `launcheraccount FOLDER NICK EMAIL` takes the password from standard input and leaves
// FOLDER/Settings.dat, a fresh record naming that account, as the launcher would save it.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "startdeck/core/LauncherSettings.h"
#include "startdeck/core/SettingsFile.h"
#include "startdeck/core/UserFolder.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: launcheraccount FOLDER NICK EMAIL  (the password on standard input)\n");
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    std::string why;
    if (!Startdeck::CreateFolderPath(argv[1], true, &why)) {
        std::fprintf(stderr, "launcheraccount: %s\n", why.c_str());
        return 1;
    }
    LauncherSettings record;
    Startdeck::MakeFreshSettings(record);
    Startdeck::EncodeInvertedText(record.accountNick, argv[2]);
    Startdeck::EncodeInvertedText(record.accountEmail, argv[3]);
    Startdeck::EncodeInvertedText(record.accountPassword, password);
    if (!Startdeck::SaveSettingsFile(std::string(argv[1]) + "/Settings.dat", record, &why)) {
        std::fprintf(stderr, "launcheraccount: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
