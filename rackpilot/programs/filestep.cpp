/*
 * Turns a file request into a platform dialog call and the answer into a checked name. RunFileStep
 * builds the filter with QtFilter, asks for the path, and passes the name without its ending to
 * the character check.
 */
#include "rackpilot/programs/filestep.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/filedialog.h"
#include "rackpilot/link/filenamecheck.h"

namespace Programs {

QString QtFilter(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList entries;
    // An odd last part has no pattern and is dropped: "a|*.x|b" gives only "a (*.x)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return entries.join(QStringLiteral(";;"));
}

std::optional<ChosenFile> RunFileStep(const QString& userFolder, const FileStepRequest& request,
                                      const LanguageTable::Table& table) {
    Platform::FileDialogRequest ask;
    ask.Kind = request.Save ? Platform::FileDialogRequest::Mode::Save
                            : Platform::FileDialogRequest::Mode::Open;
    ask.Filter = QtFilter(request.Filter);
    // The finished filter is split again so that the preselected entry matches its text exactly;
    // index 2 picks entries[1].
    const QStringList entries = ask.Filter.split(QStringLiteral(";;"));
    if (request.FilterIndex > 1 && request.FilterIndex <= entries.size())
        ask.SelectedFilter = entries[request.FilterIndex - 1];
    if (!request.Folder.isEmpty())
        ask.Path = userFolder + QLatin1Char('/') + request.Folder + QLatin1Char('/');
    const QString path = Platform::AskFile(ask);
    if (path.isEmpty()) return std::nullopt;

    ChosenFile chosen{path, QFileInfo(path).fileName(), QString()};
    // The last four characters are taken as the extension whatever they are.
    if (chosen.Title.size() < 4) return std::nullopt;
    // "room.mlc" gives "room", while "room.json" gives "room." and a four-character title gives an
    // empty name.
    chosen.Name = chosen.Title.left(chosen.Title.size() - 4);
    if (!BlockCommands::CheckFileNameChars(chosen.Name, request.Save, table)) return std::nullopt;
    return chosen;
}

}  // namespace Programs
