/*
 * Carries out one of seven name-entry tasks, chosen by the mode fixed at construction. The opener
 * sets the callbacks and pointers, and Form_Load must run before the dialog is shown, because the
 * constructor leaves the label, title and button without texts. A click on the button leads to
 * BtnSave_Click, which checks the typed name and then branches on the mode. Done tells the opener
 * whether the task was carried out; the dialog can also be accepted while Done is still false.
 */
#include "eqwizard/store/nameentrydialog.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "eqwizard/design/presetfiles.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/msgbox.h"
#include "platform/twips.h"

namespace eqwizard {

namespace {

// The values are the mode numbers the opener passes. 0 and 1 also serve as text indexes for the
// title of the preset overwrite question, so renumbering them changes that title.
enum Mode : qint16 {
    kTargetPreset = 0,
    kPostPreset = 1,
    kNewSession = 2,
    kStore = 3,
    kRenameSession = 4,
    kRenameFile = 5,
    kProject = 6
};

QString Sessions(const QString& aeqFolder) {
    return SessionStore::SessionsFolder(aeqFolder) + QLatin1Char('/');
}

}  // namespace

// Resolves to the minute, so two calls within the same minute give the same name. The format has
// no separator but a space, which keeps the result usable as a single file name.
QString DefaultStoreName(const QDateTime& when) {
    return when.toString(QStringLiteral("ddMMyyyy hhmm"));
}

// value() gives an empty text for an index beyond the list, so a short text list leaves a blank
// caption instead of failing.
QString NameEntryDialog::T(int i) const { return m_context.Texts.SaveDialogTexts.value(i); }
QString NameEntryDialog::Key(const char* key) const {
    return m_context.Language.GetLangText(QString::fromLatin1(key));
}

// m_context is kept as a reference, so the context must outlive the dialog; the folder is copied.
// The widgets are children of the dialog and are deleted with it.
NameEntryDialog::NameEntryDialog(qint16 mode, const ToolContext& context, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_aeqFolder(context.AeqFolder), m_context(context) {
    setModal(true);
    LabelName = new QLabel(this);
    TextName = new QLineEdit(this);
    BtnSave = new FlatPushButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelName);
    layout->addWidget(TextName);
    layout->addWidget(BtnSave, 0, Qt::AlignRight);
    connect(BtnSave, &FlatPushButton::Click, this, [this] { BtnSave_Click(); });
}

// The post-target preset has no case of its own and takes its caption from the default branch.
QString NameEntryDialog::Caption() const {
    switch (m_mode) {
        case kTargetPreset:
            return T(0);
        case kNewSession:
            return T(3);
        case kStore:
            return T(2);
        case kRenameSession:
            return T(4);
        case kRenameFile:
            return T(5);
        case kProject:
            return T(6);
        default:
            return T(1);
    }
}

void NameEntryDialog::Form_Load() {
    // Cleared on each load, so that a dialog loaded again does not report the result of its
    // previous task.
    Done = false;
    LabelName->setText(Key("StrNamelc"));
    TextName->clear();
    setWindowTitle(Caption());
    if (m_mode == kStore) TextName->setText(DefaultStoreName(QDateTime::currentDateTime()));
    if (m_mode == kRenameSession && SessionFolders) TextName->setText(SessionFolders->Current());
    if (m_mode == kRenameFile && Listen) TextName->setText(Listen->ListenFile);
    const bool rename = m_mode == kRenameSession || m_mode == kRenameFile;
    BtnSave->Initialize(rename ? T(5) : T(6), 10, QString(), 0, 0x303030, 0, true, 315, 1125);
    // Sizes are in twips, 1440 to the inch: at 96 dpi, 1125 by 315 come to 75 by 21 pixels.
    BtnSave->setFixedSize(Platform::TwipsToPx(1125), Platform::TwipsToPx(315));
}

// The constant false lets a caller report and leave in one statement; BtnSave_Click returns
// nothing and discards it with void().
bool NameEntryDialog::Refuse(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
    return false;
}

bool NameEntryDialog::Ask(const QString& text, const QString& title) {
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                            title) == Platform::MsgResult::Yes;
}

// False covers both an existing folder and a failed creation, so a caller that must tell them
// apart has to test for the folder beforehand.
bool NameEntryDialog::CreaFolder(const QString& folder) const {
    if (QFileInfo::exists(folder)) {
        Platform::MsgBox(T(13), Platform::MsgButtons::YesNo, Platform::MsgIcon::None, T(14));
        return false;
    }
    return QDir().mkpath(folder);
}

// The result tells whether the folder was absent before the call; the project task relies on it to
// decide whether a failed store may remove the folder again.
qint16 NameEntryDialog::CreaNewFolderPrj(const QString& folder) {
    if (QFileInfo::exists(folder)) return 1;
    QDir().mkpath(folder);
    return 0;
}

// Within the switch, return keeps the dialog open for another try, while break goes on to accept()
// and closes it.
void NameEntryDialog::BtnSave_Click() {
    const QString name = TextName->text().trimmed();
    TextName->setText(name);
    if (name.isEmpty()) {
        Refuse(T(7), windowTitle());
        return;
    }
    // A name is a file or folder name of its own, never a path, and never a hidden one.
    if (!SessionStore::TypedNameIsAllowed(name)) {
        Refuse(T(7), windowTitle());
        return;
    }
    const QString exists = name + QLatin1Char(' ') + T(8) + QStringLiteral(".\r\n") + T(9);
    switch (m_mode) {
        case kTargetPreset:
        case kPostPreset: {
            // The preset file must lie directly in its folder.
            const auto kind =
                m_mode == kTargetPreset ? PresetFiles::Kind::Target : PresetFiles::Kind::PostTarget;
            if (!PresetFiles::PresetPath(m_aeqFolder, kind, name))
                return void(Refuse(T(7), windowTitle()));
            if (PresetNames.contains(name) && !Ask(exists, T(m_mode))) return;
            // An unset callback counts as a failure; calling an empty std::function would throw.
            if (!SavePreset || !SavePreset(name))
                return void(Refuse(Key("StrCantstorefLC"), windowTitle()));
            Done = true;
            break;
        }
        case kNewSession: {
            // Taken before CreaFolder runs, because its false alone does not say whether the
            // folder was already there.
            const bool existed = QFileInfo::exists(Sessions(m_aeqFolder) + name);
            if (!CreaFolder(Sessions(m_aeqFolder) + name)) {
                if (existed) break;  // asked above; the dialog closes either way
                // The folder could not be made (a name too long for the file system, no rights).
                return void(Refuse(Key("StrSessionNotCreated"), windowTitle()));
            }
            // The list is read again so that it holds the new folder, and the session just made
            // becomes the current one by its index there.
            if (SessionFolders) {
                SessionStore::ListSessions(m_aeqFolder, *SessionFolders);
                const qsizetype at = SessionFolders->SessionNames.indexOf(name);
                if (at >= 0) SessionFolders->CurrentSession = qint32(at);
            }
            Done = true;
            break;
        }
        case kStore: {
            if (!SessionFolders || SessionFolders->LastSessionIndex < 0) return;
            const QString folder = Sessions(m_aeqFolder) + SessionFolders->Current();
            // A No keeps the dialog open with the typed name, so another can be entered.
            if (SessionStore::ListFolderFiles(folder, QStringLiteral("*.aeq")).contains(name) &&
                !Ask(exists, T(6)))
                return;
            if (!StoreCurrent || !StoreCurrent(folder + QLatin1Char('/') + name)) return;
            Done = true;
            break;
        }
        case kRenameSession: {
            if (!SessionFolders || SessionFolders->LastSessionIndex < 0) return;
            // A copy, not a reference: the list entry is overwritten below, and the comparison
            // with ListenSession still needs the former name.
            const QString old = SessionFolders->Current();
            const qint16 r = SessionStore::RenameFileOrDir(Sessions(m_aeqFolder) + old,
                                                           Sessions(m_aeqFolder) + name);
            if (r == 1) return void(Refuse(T(10), T(11)));
            if (r == 2) return void(Refuse(T(10), T(12)));
            SessionFolders->SessionNames[SessionFolders->CurrentSession] = name;
            // The loaded file moved along with its folder, so its session name must follow or a
            // later file rename would look in the old folder.
            if (Listen && Listen->ListenSession == old) Listen->ListenSession = name;
            Done = true;
            break;
        }
        case kRenameFile: {
            if (!Listen) return;
            const QString& session = Listen->ListenSession;
            // A reference into Listen: once ListenFile is assigned below, it reads as the new
            // name.
            const QString& file = Listen->ListenFile;
            if (session.isEmpty() || file.isEmpty()) return;
            const QString folder = Sessions(m_aeqFolder) + session + QLatin1Char('/');
            // An unchanged name skips both this test and the rename, and the task counts as done.
            if (name != file && QFileInfo::exists(folder + name + QStringLiteral(".aeq")))
                return void(Refuse(name + QLatin1Char(' ') + Key("StrMsgBox_27") + QLatin1Char('.'),
                                   Key("StrMsgBox_25")));
            // A name the file system refuses (too long) or a file gone meanwhile is reported.
            if (name != file &&
                SessionStore::RenameFileOrDir(folder + file + QStringLiteral(".aeq"),
                                              folder + name + QStringLiteral(".aeq")) != 0)
                return void(Refuse(Key("StrFileNotRenamed"), windowTitle()));
            Listen->ListenFile = name;
            Done = true;
            break;
        }
        case kProject: {
            const QString folder = m_aeqFolder + QStringLiteral("/Project/") + name;
            const bool created = CreaNewFolderPrj(folder) == 0;
            if (!created && !Ask(QStringLiteral("Project:") + name + QLatin1Char(' ') + T(8) +
                                     QLatin1Char(',') + Key("Strdoyouwanttocontinue"),
                                 T(15)))
                return;
            // The project's files carry the project's name inside its folder: "Desk" gives the
            // path Project/Desk/Desk, to which the callback adds the extension.
            if (!StoreCurrent || !StoreCurrent(folder + QLatin1Char('/') + name)) {
                // An empty new folder would be listed, and load, as a broken project.
                if (created) QDir().rmdir(folder);
                return;
            }
            Done = true;
            break;
        }
        default:
            break;
    }
    accept();
}

}  // namespace eqwizard
