// platform/filedialog.h — the one file-dialog service every form uses. The application shows
// real dialogs; tests install a RecordingFileDialog that records each request and answers at once.
// A save that would replace an existing file asks first, on the path that is really written.
#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace Platform {

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode Kind = Mode::Open;
    QString Title;
    QString Path;            // folder, or folder and proposed file name
    QString Filter;          // Qt form: "Program files (*.mlc);;All files (*)"
    QString SelectedFilter;  // the entry of Filter shown first; "" for the first
};

struct FileDialogAnswer {
    QString Path;    // as chosen; "" when the user cancelled
    QString Filter;  // the entry of the request's Filter shown when the dialog closed
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual FileDialogAnswer Ask(const FileDialogRequest& request) = 0;
};

// Qt's own dialog (not the desktop's), the same on every desktop and for the tests that drive
// it. Its overwrite question is left out: AskFile asks on the path it returns.
class QtFileDialog : public FileDialogService {
public:
    FileDialogAnswer Ask(const FileDialogRequest& request) override;
};

// Records every request and answers from a queue; with the queue empty it cancels (""). The
// filter of an answer is the request's SelectedFilter.
class RecordingFileDialog : public FileDialogService {
public:
    FileDialogAnswer Ask(const FileDialogRequest& request) override;
    void QueueAnswer(const QString& path) { m_answers.push_back(path); }
    const std::vector<FileDialogRequest>& Asked() const { return m_asked; }
    void Clear() {
        m_asked.clear();
        m_answers.clear();
    }

private:
    std::vector<FileDialogRequest> m_asked;
    std::deque<QString> m_answers;
};

// Installs the service (not owned; nullptr restores the Qt dialogs).
void SetFileDialogService(FileDialogService* service);
FileDialogService& CurrentFileDialogService();

// The extensions of a filter entry's patterns (its last parenthesised group), dot included:
// "Program (*.mlc *.Mlc)" gives ".mlc", ".Mlc"; a "*" or "*.*" pattern gives none.
QStringList FilterExtensions(const QString& filterEntry);
// A save path carries the extension of the filter entry shown (SelectedFilter, else the first):
// a file name ending in none of that entry's extensions (case ignored) gets the first appended,
// so "S" becomes "S.mlc" and the load dialog of the same kind lists it.
QString WithSaveExtension(const QString& path, const QString& filter,
                          const QString& selectedFilter = QString());

// The question asked before a save replaces a file, in the program's language, for the file's
// name (each program sets it; nullptr restores the English text).
void SetReplaceQuestion(std::function<QString(const QString& fileName)> question);
bool HasReplaceQuestion();
QString ReplaceQuestion(const QString& fileName);

// Asks through the installed service; "" when cancelled. A save answer passes through
// WithSaveExtension (with the filter entry the dialog closed on); when that file exists, the
// replace question comes (a Yes/No message box) and No shows the dialog again.
QString AskFile(const FileDialogRequest& request);
QString GetOpenFileName(const QString& title, const QString& path, const QString& filter);
QString GetSaveFileName(const QString& title, const QString& path, const QString& filter);

}  // namespace Platform
