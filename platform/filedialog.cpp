#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>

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

QString GetOpenFileName(const QString& title, const QString& path, const QString& filter) {
    return CurrentFileDialogService().Ask({FileDialogRequest::Mode::Open, title, path, filter});
}

QString GetSaveFileName(const QString& title, const QString& path, const QString& filter) {
    return CurrentFileDialogService().Ask({FileDialogRequest::Mode::Save, title, path, filter});
}

}  // namespace Platform
