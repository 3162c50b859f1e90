// The start-up settings sampleload takes as the game will: the installation folder and the
// expected digest of "data.mix", given on the command line or by a setting file that the
// build writes beside the installation.
#pragma once
#include <string>

struct SampleSettings {
    std::string installation;
    // 40 hexadecimal characters, or empty when no digest was given (data.mix not tested).
    std::string dataMixDigest;
};

// Reads the arguments after the program name:
//   [INSTALLATION_FOLDER] [--data-mix-digest=HEX] [--data-mix-digest-file=FILE]
// The folder defaults to `defaultInstallation`. False, with the reason, for an unknown
// option, a second folder, a digest that is not 40 hexadecimal characters, or a setting
// file that cannot be read or holds no such digest.
bool ParseSampleSettings(int argc, const char* const* argv, const char* defaultInstallation,
                         SampleSettings& o_settings, std::string& o_error);
