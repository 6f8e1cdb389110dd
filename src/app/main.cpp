/*
 * Reads the launch mode from the raw arguments, before a Qt application exists, and runs the
 * matching program.
 */
#include "app/Program.h"

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Velkaro::App::LaunchMode mode = Velkaro::App::ReadLaunchMode(arguments);
    return mode.dedicatedServer ? Velkaro::App::RunTableServer(argc, argv, mode) : Velkaro::App::RunClient(argc, argv);
}
