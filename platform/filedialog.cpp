#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace Platform {
namespace {
QtFileDialog g_qtDialogs;
FileDialogService* g_service = nullptr;
}  // namespace

QString QtFileDialog::Ask(const FileDialogRequest& request) {
    QWidget* parent = QApplication::activeWindow();
    QString selected = request.SelectedFilter;
    if (request.Kind == FileDialogRequest::Mode::Save)
        return QFileDialog::getSaveFileName(parent, request.Title, request.Path, request.Filter,
                                            &selected);
    return QFileDialog::getOpenFileName(parent, request.Title, request.Path, request.Filter,
                                        &selected);
}

QString RecordingFileDialog::Ask(const FileDialogRequest& request) {
    m_asked.push_back(request);
    if (m_answers.empty()) return QString();
    QString path = m_answers.front();
    m_answers.pop_front();
    return path;
}

void SetFileDialogService(FileDialogService* service) { g_service = service; }

FileDialogService& CurrentFileDialogService() { return g_service ? *g_service : g_qtDialogs; }

QStringList FilterExtensions(const QString& filterEntry) {
    // The patterns are the entry's last parenthesised group, as the dialog reads them; the
    // description before it may show another spelling ("file program (*.Mlc) (*.mlc)").
    const qsizetype open = filterEntry.lastIndexOf(QLatin1Char('('));
    const QString patterns = open >= 0 ? filterEntry.mid(open) : filterEntry;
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
    if (path.isEmpty()) return path;
    const QString entry =
        selectedFilter.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : selectedFilter;
    const QStringList exts = FilterExtensions(entry);
    if (exts.isEmpty()) return path;
    const QString name = QFileInfo(path).fileName();
    for (const QString& ext : exts)
        if (name.size() > 0 && name.endsWith(ext, Qt::CaseInsensitive)) return path;
    return path + exts.front();
}

QString AskFile(const FileDialogRequest& request) {
    const QString path = CurrentFileDialogService().Ask(request);
    if (request.Kind != FileDialogRequest::Mode::Save) return path;
    return WithSaveExtension(path, request.Filter, request.SelectedFilter);
}

QString GetOpenFileName(const QString& title, const QString& path, const QString& filter) {
    return AskFile({FileDialogRequest::Mode::Open, title, path, filter, {}});
}

QString GetSaveFileName(const QString& title, const QString& path, const QString& filter) {
    return AskFile({FileDialogRequest::Mode::Save, title, path, filter, {}});
}

}  // namespace Platform
