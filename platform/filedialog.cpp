/*
 * Turns a request for a file name into a path, with an empty string for a cancelled dialog. The
 * open and save helpers build a request for AskFile, which sends it to the installed service, or
 * to the built-in Qt dialogs when none is set. A save answer gets its extension before the
 * existence check, so the replace question concerns the very path that is returned. The installed
 * service and the wording of that question are state shared by the whole process.
 */
#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/msgbox.h"

namespace Platform {
namespace {
QtFileDialog g_qtDialogs;
// Null selects g_qtDialogs; an installed service must stay alive until it is replaced or reset.
FileDialogService* g_service = nullptr;
std::function<QString(const QString&)> g_replaceQuestion;

// Yes when the user lets the save replace the file at path.
bool ConfirmReplace(const QString& path, const QString& title) {
    // Any answer but Yes leaves the file alone and makes AskFile show the dialog again.
    return MsgBox(ReplaceQuestion(QFileInfo(path).fileName()), MsgButtons::YesNo,
                  MsgIcon::Exclamation, title) == MsgResult::Yes;
}
}  // namespace

FileDialogAnswer QtFileDialog::Ask(const FileDialogRequest& request) {
    const bool save = request.Kind == FileDialogRequest::Mode::Save;
    QFileDialog dialog(QApplication::activeWindow(), request.Title, request.Path, request.Filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSizeGripEnabled(false);  // it lay over the corner of the Cancel button
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The dialog would ask about the name as typed, before the extension is added.
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.SelectedFilter.isEmpty()) dialog.selectNameFilter(request.SelectedFilter);
    // The empty Path of a default answer is what AskFile reads as a cancel.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return {};
    return {files.front(), dialog.selectedNameFilter()};
}

FileDialogAnswer RecordingFileDialog::Ask(const FileDialogRequest& request) {
    // Recorded before the queue is looked at, so a request that ends as cancelled is listed too.
    m_asked.push_back(request);
    if (m_answers.empty()) return {};
    QString path = m_answers.front();
    m_answers.pop_front();
    return {path, request.SelectedFilter};
}

void SetFileDialogService(FileDialogService* service) { g_service = service; }

FileDialogService& CurrentFileDialogService() { return g_service ? *g_service : g_qtDialogs; }

QStringList FilterExtensions(const QString& filterEntry) {
    // The patterns are the entry's last parenthesised group, as the dialog reads them; the
    // description before it may show another spelling ("file program (*.Mlc) (*.mlc)").
    const qsizetype open = filterEntry.lastIndexOf(QLatin1Char('('));
    // An entry without parentheses is searched whole, so a bare "*.mlc" works as well.
    const QString patterns = open >= 0 ? filterEntry.mid(open) : filterEntry;
    // The capture runs from the dot to the next space, semicolon, parenthesis or star: "*.tar.gz"
    // gives ".tar.gz", while "*" has no dot and "*.*" has nothing to capture after it.
    const QRegularExpression kPattern(QStringLiteral("\\*(\\.[^\\s;()*]+)"));
    QStringList out;
    for (auto it = kPattern.globalMatch(patterns); it.hasNext();) {
        const QString ext = it.next().captured(1);
        if (ext != QStringLiteral(".*")) out << ext;
    }
    return out;
}

QString WithSaveExtension(const QString& path, const QString& filter,
                          const QString& selectedFilter) {
    // An empty path means cancelled and must not turn into a bare ".mlc".
    if (path.isEmpty()) return path;
    const QString entry =
        selectedFilter.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : selectedFilter;
    const QStringList exts = FilterExtensions(entry);
    // An entry such as "All files (*)" names no extension, so the path stays as typed.
    if (exts.isEmpty()) return path;
    const QString name = QFileInfo(path).fileName();
    for (const QString& ext : exts)
        if (name.size() > 0 && name.endsWith(ext, Qt::CaseInsensitive)) return path;
    // With "(*.mlc)", "S.MLC" was returned unchanged above, but "S.txt" becomes "S.txt.mlc".
    return path + exts.front();
}

void SetReplaceQuestion(std::function<QString(const QString&)> question) {
    g_replaceQuestion = std::move(question);
}

bool HasReplaceQuestion() { return bool(g_replaceQuestion); }

QString ReplaceQuestion(const QString& fileName) {
    if (g_replaceQuestion) return g_replaceQuestion(fileName);
    return fileName + QStringLiteral(" already exists.\r\nDo you want to replace it?");
}

QString AskFile(const FileDialogRequest& request) {
    FileDialogRequest ask = request;
    for (;;) {
        const FileDialogAnswer answer = CurrentFileDialogService().Ask(ask);
        if (ask.Kind != FileDialogRequest::Mode::Save || answer.Path.isEmpty()) return answer.Path;
        const QString path = WithSaveExtension(answer.Path, ask.Filter, answer.Filter);
        // If "S" was typed and S.mlc exists, the check and the question are about S.mlc.
        if (!QFileInfo::exists(path) || ConfirmReplace(path, ask.Title)) return path;
        // No: the dialog again, on the same folder, name and filter.
        ask.Path = path;
        // Keeps the entry the user had switched to, so the next round does not fall back to the
        // one first requested.
        ask.SelectedFilter = answer.Filter;
    }
}

QString GetOpenFileName(const QString& title, const QString& path, const QString& filter) {
    return AskFile({FileDialogRequest::Mode::Open, title, path, filter, {}});
}

QString GetSaveFileName(const QString& title, const QString& path, const QString& filter) {
    return AskFile({FileDialogRequest::Mode::Save, title, path, filter, {}});
}

}  // namespace Platform
