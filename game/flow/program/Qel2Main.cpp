// Qel2: the rally game. Starts from the launcher's settings on the engine and runs until the
// player quits (see ProgramOptions.h for the command line). The program shows the game in an
// OpenGL window: it registers that window's maker with the engine (tools and tests do not).
#include "game/flow/program/ProgramEntry.h"
#include "platform/render/gl/GlDisplayWindow.h"

int main(int argc, char** argv)
{
    ZUN::GlDisplayWindow::Register();
    return RunProgram(argc, argv);
}
