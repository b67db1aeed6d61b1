// eqwizard/shell/toolcontext.h — ToolContext: what the tool learns at start-up and keeps for the
// run (its folders, the hand-over file, the user's decimal separator). The composition root builds
// and owns it and hands it by const reference to the window and the parts that read it.
#pragma once
#include <QChar>
#include <QString>
#include <QtGlobal>

namespace eqwizard {

struct ToolContext {
    QString BaseFolder;       // the shipped data (the language table), above the tool's own Bin
    QString AeqFolder;        // the user's AEQ folder: Tmp, Sessions, Project and the presets
    QString HandOverPath;     // the hand-over file rackpilot writes (Bin/bin.ini)
    qint32 DecimalComma = 0;  // 1 when the user's decimal separator is not "."

    // The separator numbers are read and written with.
    QChar DecimalSeparator() const { return DecimalComma ? QChar(',') : QChar('.'); }
    // The state files' folder: AeqFolder + "/Tmp".
    QString TmpFolder() const { return AeqFolder + QStringLiteral("/Tmp"); }
};

}  // namespace eqwizard
