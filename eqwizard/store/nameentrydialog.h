// eqwizard/store/nameentrydialog.h — NameEntryDialog, the modal name-entry dialog of the design
// page's presets, the sessions, stored corrections and projects. Its task is the mode the opener
// gives it: 0 save the target as a
// target preset, 1 save the post EQ as a post-target preset, 2 new session, 3 store the current
// correction in the current session, 4 rename the current session, 5 rename the stored file
// loaded for listening, 6 new project. A typed name is one path component; anything else is
// refused with a message and the dialog stays open.
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class FlatPushButton;
struct ListenState;
struct SessionList;

#include "eqwizard/shell/toolcontext.h"

namespace eqwizard {

class NameEntryDialog : public QDialog {
    Q_OBJECT
public:
    // context: the user's AEQ folder the names are made in and the tool's texts.
    NameEntryDialog(qint16 mode, const ToolContext& context, QWidget* parent = nullptr);

    // The task the opener gave.
    qint16 Mode() const { return m_mode; }

    // Caption, default name and button of the mode.
    void Form_Load();
    // Acts on the trimmed name; closes the dialog when done, stays open on a refusal or a
    // failure.
    void BtnSave_Click();

    // Writes the current correction to path + ".aeq" (modes 3 and 6; mode 6 also writes the
    // project's colours); false when it could not. Set by the opener.
    std::function<bool(const QString& path)> StoreCurrent;
    // The stored correction loaded for listening, which the renames (modes 4 and 5) read and
    // follow; none: no file to rename. Set by the opener.
    ListenState* Listen = nullptr;
    // The session list, which the session modes (2, 3 and 4) read and change; none: no session
    // to act on. Set by the opener.
    SessionList* SessionFolders = nullptr;
    // Modes 0 and 1, set by the opener: the names of the preset menu (the built-in entries
    // included; a name among them is overwritten only after a Yes), and the writer that saves
    // the current target or post EQ under a name and makes it the current preset; false when
    // it could not.
    QStringList PresetNames;
    std::function<bool(const QString& name)> SavePreset;

    QLabel* LabelName = nullptr;
    QLineEdit* TextName = nullptr;
    FlatPushButton* BtnSave = nullptr;
    bool Done = false;  // the task was carried out

    // Creates the folder; false with the session-exists message (Yes/No) when it exists.
    bool CreaFolder(const QString& folder) const;
    // 1 when the folder exists (nothing created), else 0 after creating it.
    static qint16 CreaNewFolderPrj(const QString& folder);

private:
    bool Refuse(const QString& text, const QString& title);
    bool Ask(const QString& text, const QString& title);
    QString Caption() const;
    const qint16 m_mode;
    const QString m_aeqFolder;
    const ToolContext& m_context;
    // Text i of the save dialog's list; the text of key.
    QString T(int i) const;
    QString Key(const char* key) const;
};

// Default name of a stored correction at when: "ddMMyyyy hhmm".
QString DefaultStoreName(const QDateTime& when);

}  // namespace eqwizard
