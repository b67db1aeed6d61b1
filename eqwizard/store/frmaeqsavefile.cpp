/*
 * Asks for one name and carries out the action the dialog was opened for: saving a preset, making
 * or renaming a session, storing or renaming a correction, or saving a project. Form_Load must run
 * before each showing, as it takes over the shared DialogMode and clears Done. UCBtnSave_Click
 * checks the name, then acts by mode; a refusal returns and leaves the dialog open for another
 * try, while success sets Done and closes it. The dialog can also close with Done false, so the
 * caller has to read Done and not just the dialog's result.
 */
#include "eqwizard/store/frmaeqsavefile.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "eqwizard/design/presetfiles.h"
#include "eqwizard/shell/modcommon.h"
#include "eqwizard/shell/modlanguage.h"
#include "eqwizard/shell/modlanguagestrings.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/modaeqsession.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "eqwizard/widgets/ucbutton.h"
#include "platform/msgbox.h"
#include "platform/twips.h"

namespace eqwizard {

namespace {

// The values must match what DialogMode is set to. 0 and 1 also serve as text numbers, for the
// title of the preset overwrite question.
enum Mode : qint16 {
    kTargetPreset = 0,
    kPostPreset = 1,
    kNewSession = 2,
    kStore = 3,
    kRenameSession = 4,
    kRenameFile = 5,
    kProject = 6
};

QString T(int i) { return ModLanguageStrings::SaveDialogTexts.value(i); }
QString Key(const char* key) { return ModLanguage::GetLangText(QString::fromLatin1(key)); }
QString Sessions() { return ModAEQSession::SessionsFolder() + QLatin1Char('/'); }
// value() gives an empty name for an index outside the list, where [] would be out of bounds.
QString CurrentSessionName() {
    return ModAEQSession::SessionNames.value(ModAEQSession::CurrentSession);
}

}  // namespace

// The pattern has no colon or slash, so the result can serve as a file name. It stops at the
// minute: a second store within the same minute proposes the same name and meets the overwrite
// question.
QString DefaultStoreName(const QDateTime& when) {
    return when.toString(QStringLiteral("ddMMyyyy hhmm"));
}

FrmAEQSaveFile::FrmAEQSaveFile(QWidget* parent) : QDialog(parent) {
    setModal(true);
    Label2 = new QLabel(this);
    Text1 = new QLineEdit(this);
    UCBtnSave = new UCButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Text1);
    layout->addWidget(UCBtnSave, 0, Qt::AlignRight);
    connect(UCBtnSave, &UCButton::Click, this, [this] { UCBtnSave_Click(); });
}

// The text numbers do not follow the modes: mode 2 takes text 3 and mode 3 text 2. kPostPreset
// gets its title from the default branch.
QString FrmAEQSaveFile::Caption() const {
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

void FrmAEQSaveFile::Form_Load() {
    // Copied, so a later change of DialogMode does not alter what the open dialog does.
    m_mode = ModAEQCommon::DialogMode;
    Done = false;
    Label2->setText(Key("StrNamelc"));
    Text1->clear();
    setWindowTitle(Caption());
    if (m_mode == kStore) Text1->setText(DefaultStoreName(QDateTime::currentDateTime()));
    if (m_mode == kRenameSession) Text1->setText(CurrentSessionName());
    if (m_mode == kRenameFile) Text1->setText(ModAEQListen::ListenFile);
    const bool rename = m_mode == kRenameSession || m_mode == kRenameFile;
    UCBtnSave->Initialize(rename ? T(5) : T(6), 10, QString(), 0, 0x303030, 0, true, 315, 1125);
    UCBtnSave->setFixedSize(Platform::TwipsToPx(1125), Platform::TwipsToPx(315));
}

bool FrmAEQSaveFile::Refuse(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
    return false;
}

bool FrmAEQSaveFile::Ask(const QString& text, const QString& title) {
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                            title) == Platform::MsgResult::Yes;
}

// False means either that the folder was there or that it could not be made; the click handler
// looks beforehand to tell the two apart.
bool FrmAEQSaveFile::CreaFolder(const QString& folder) {
    if (QFileInfo::exists(folder)) {
        Platform::MsgBox(T(13), Platform::MsgButtons::YesNo, Platform::MsgIcon::None, T(14));
        return false;
    }
    return QDir().mkpath(folder);
}

qint16 FrmAEQSaveFile::CreaNewFolderPrj(const QString& folder) {
    if (QFileInfo::exists(folder)) return 1;
    QDir().mkpath(folder);
    return 0;
}

void FrmAEQSaveFile::UCBtnSave_Click() {
    const QString name = Text1->text().trimmed();
    // The field then shows the name as it will be used.
    Text1->setText(name);
    if (name.isEmpty()) {
        Refuse(T(7), windowTitle());
        return;
    }
    // A name is a file or folder name of its own, never a path, and never a hidden one.
    if (!ModAEQSession::TypedNameIsAllowed(name)) {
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
            if (!PresetFiles::PresetPath(ModCommon::AeqFolder, kind, name))
                return void(Refuse(T(7), windowTitle()));
            if (PresetNames.contains(name) && !Ask(exists, T(m_mode))) return;
            // A callback that was not set counts as a failed save.
            if (!SavePreset || !SavePreset(name))
                return void(Refuse(Key("StrCantstorefLC"), windowTitle()));
            Done = true;
            break;
        }
        case kNewSession: {
            const bool existed = QFileInfo::exists(Sessions() + name);
            if (!CreaFolder(Sessions() + name)) {
                if (existed) break;  // asked above; the dialog closes either way
                // The folder could not be made (a name too long for the file system, no rights).
                return void(Refuse(Key("StrSessionNotCreated"), windowTitle()));
            }
            // Listed again first so that the new name can be found; the current session is an
            // index into this list.
            ModAEQSession::ListSessions();
            const qsizetype at = ModAEQSession::SessionNames.indexOf(name);
            if (at >= 0) ModAEQSession::CurrentSession = qint32(at);
            Done = true;
            break;
        }
        case kStore: {
            if (ModAEQSession::LastSessionIndex < 0) return;
            const QString folder = Sessions() + CurrentSessionName();
            // The order of the tests matters: ListFolderFiles has to run before FolderFileList is
            // searched.
            if (ModAEQSession::ListFolderFiles(folder, QStringLiteral("*.aeq")) >= 0 &&
                ModAEQSession::FolderFileList.contains(name) && !Ask(exists, T(6)))
                return;
            // The path is handed over without an extension. A failed store keeps the dialog open
            // and shows no message here.
            if (!StoreCurrent || !StoreCurrent(folder + QLatin1Char('/') + name)) return;
            Done = true;
            break;
        }
        case kRenameSession: {
            if (ModAEQSession::LastSessionIndex < 0) return;
            const QString old = CurrentSessionName();
            const qint16 r = ModAEQSession::RenameFileOrDir(Sessions() + old, Sessions() + name);
            if (r == 1) return void(Refuse(T(10), T(11)));
            if (r == 2) return void(Refuse(T(10), T(12)));
            ModAEQSession::SessionNames[ModAEQSession::CurrentSession] = name;
            // The listen page's file is looked up by session name, so that name has to follow the
            // renamed folder.
            if (ModAEQListen::ListenSession == old) ModAEQListen::ListenSession = name;
            Done = true;
            break;
        }
        case kRenameFile: {
            const QString& session = ModAEQListen::ListenSession;
            const QString& file = ModAEQListen::ListenFile;
            if (session.isEmpty() || file.isEmpty()) return;
            const QString folder = Sessions() + session + QLatin1Char('/');
            // An unchanged name skips this check and the rename, and ends as Done; without the
            // comparison the file would be found to clash with itself.
            if (name != file && QFileInfo::exists(folder + name + QStringLiteral(".aeq")))
                return void(Refuse(name + QLatin1Char(' ') + Key("StrMsgBox_27") + QLatin1Char('.'),
                                   Key("StrMsgBox_25")));
            // A name the file system refuses (too long) or a file gone meanwhile is reported.
            if (name != file &&
                ModAEQSession::RenameFileOrDir(folder + file + QStringLiteral(".aeq"),
                                               folder + name + QStringLiteral(".aeq")) != 0)
                return void(Refuse(Key("StrFileNotRenamed"), windowTitle()));
            // file refers to ListenFile itself, so the look-up must come before ListenFile takes
            // the new name.
            const qsizetype at = ModAEQSession::SessionFileList.indexOf(file);
            if (at >= 0) ModAEQSession::SessionFileList[at] = name;
            ModAEQListen::ListenFile = name;
            Done = true;
            break;
        }
        case kProject: {
            const QString folder = ModCommon::AeqFolder + QStringLiteral("/Project/") + name;
            // Remembers whether the folder was there before this click: only an existing one needs
            // the question, and only a new one is removed after a failed store.
            const bool created = CreaNewFolderPrj(folder) == 0;
            if (!created && !Ask(QStringLiteral("Project:") + name + QLatin1Char(' ') + T(8) +
                                     QLatin1Char(',') + Key("Strdoyouwanttocontinue"),
                                 T(15)))
                return;
            if (!StoreCurrent || !StoreCurrent(folder + QLatin1Char('/') + name)) {
                // An empty new folder would be listed, and load, as a broken project.
                if (created) QDir().rmdir(folder);
                return;
            }
            Done = true;
            break;
        }
        // A mode outside the list closes the dialog with Done still false.
        default:
            break;
    }
    accept();
}

}  // namespace eqwizard
