// platform/appinfo.h — the programs' version, their --help/--version command line and the
// window icon.
#pragma once
#include <QIcon>
#include <QString>
#include <optional>

namespace Platform {

// The version of this build: the one set by project() in the root CMakeLists.txt.
QString AppVersion();

// Reads --help (-h) and --version (-v) from the command line before any window exists. Either
// one prints its text to standard output and yields the exit code 0; anything else, including
// other arguments (eqwizard's slot and port), yields nullopt and the program starts as usual.
std::optional<int> HandleInfoOptions(int argc, char** argv, const QString& program,
                                     const QString& description);

// The programs' icon, painted at the usual sizes (the installed SVG shows the same picture).
QIcon AppIcon();

}  // namespace Platform
