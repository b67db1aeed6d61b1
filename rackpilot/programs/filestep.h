// rackpilot/programs/filestep.h — the one way a file command asks for its file: the open or save
// dialog through Platform's file-dialog service, then the file-name check.
#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

#include "rackpilot/link/languagetable.h"

namespace Programs {

struct FileStepRequest {
    bool Save = false;
    // Description and pattern pairs separated by "|": "file program (*.Mlc)|*.mlc".
    QString Filter;
    qint16 FilterIndex = 0;  // 1-based entry of Filter shown first; 0 and 1 both the first
    // Folder under the user folder ("Preset", "FIR", "Backup", "Project"); empty: the dialog's
    // own default folder.
    QString Folder;
};

struct ChosenFile {
    QString Path;   // full path of the chosen file
    QString Title;  // its name with extension, without the folder
    QString Name;   // Title less its last four characters (the name that passed the check)
};

// Shows the dialog (in request.Folder under userFolder) and checks the chosen name. nullopt when
// the user cancelled, when the title is shorter than four characters, or when the name check
// refused it (the check told the user, in table's language); nothing is opened or created in any
// case.
std::optional<ChosenFile> RunFileStep(const QString& userFolder, const FileStepRequest& request,
                                      const LanguageTable::Table& table);

// "a|*.x|b|*.y" as the Qt filter "a (*.x);;b (*.y)".
QString QtFilter(const QString& pairs);

}  // namespace Programs
