/*
 * Backs up a device into one file from a small modal window, with the device data passing through
 * shared ModVar buffers. The reads leave their results there (password and lock bytes, program
 * data, FIR taps), and the code after a read must take them out before the next one. RunBackup,
 * started once by a timer, checks the locks, collects the entries in memory and writes them last.
 * Because it pumps events between slots, the button and the close event can set AbortRequested and
 * m_cancelled while it is still on the stack.
 */
#include "rackpilot/programs/frmbackup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/programs/programrefresh.h"

namespace {
namespace SF = ModVar::SettingsField;
// LockedNames is indexed up to this count less one, so it needs at least 50 entries.
constexpr int kPrograms = 50;
constexpr int kExportLockBit = 12;

QString S(const char* key) { return ModLanguage::GetString(QLatin1String(key)); }

bool SixEqual(const std::array<quint8, 6>& a, const quint8* b) {
    return std::equal(a.begin(), a.end(), b);
}
}  // namespace

FrmBackup::FrmBackup(qint16 device, QWidget* parent)
    : QDialog(parent), m_dev(ModVar::IsValidSlot(device) ? device : 0) {
    setModal(true);
    Label2 = new QLabel(this);
    UiLayout::Place(Label2, 240, 240, 4000, 285);
    ProgressBar1 = new QProgressBar(this);
    UiLayout::Place(ProgressBar1, 240, 600, 4000, 240);
    LabelButton = new QPushButton(this);
    LabelButton->setFocusPolicy(Qt::NoFocus);
    UiLayout::Place(LabelButton, 1500, 1000, 1500, 400);
    connect(LabelButton, &QPushButton::clicked, this, [this] { LabelButton_Click(); });
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    resize(UiLayout::Px(4500), UiLayout::Px(1700));
    Form_Load();
}

void FrmBackup::Form_Load() {
    setWindowTitle(S("StrBACKUP"));
    Label2->setText(S("StrPleasewait") + QStringLiteral("....."));
    LabelButton->setText(S("StrABORT"));
    LockedNames.fill(QString());
    LockedLiveName.clear();
    AbortRequested = 0;
    Timer1.start(100);
    Label2->hide();
    ProgressBar1->hide();
}

void FrmBackup::Timer1_Timer() {
    Timer1.stop();
    RunBackup(m_dev);
    if (m_cancelled) return;  // the window is already closed
    if (BackupPending == 0)
        Platform::MsgBox(S("StrDone"), Platform::MsgButtons::Ok, Platform::MsgIcon::Information,
                         S("StrBACKUP"));
    // Marks the close as the run's own; otherwise closeEvent would ask whether to abort a finished
    // run.
    m_closingByRun = true;
    close();
}

// Sets a flag and nothing more, because this runs inside the event pumping of RunBackup; AskAbort
// puts the question when the current slot is done.
void FrmBackup::LabelButton_Click() { AbortRequested = -1; }

void FrmBackup::closeEvent(QCloseEvent* e) {
    if (m_closingByRun || m_cancelled) {
        QDialog::closeEvent(e);
        return;
    }
    if (Platform::MsgBox(S("StrDoyouwanttoabort"), Platform::MsgButtons::YesNo,
                         Platform::MsgIcon::None, S("StrBACKUP")) == Platform::MsgResult::Yes) {
        m_cancelled = true;  // the run ends at its next check without writing anything
        // A pending button request is dropped, as the close has already answered it.
        AbortRequested = 0;
        QDialog::closeEvent(e);
    } else {
        e->ignore();
        AbortRequested = -1;
    }
}

// Escape lands here and is sent through close, so that closeEvent asks its question. Once a flag
// is set, closeEvent reaches this method through QDialog, and the base call then really ends the
// dialog.
void FrmBackup::reject() {
    if (m_closingByRun || m_cancelled)
        QDialog::reject();  // closeEvent has decided
    else
        close();
}

bool FrmBackup::AskAbort() {
    if (AbortRequested != -1) return false;
    AbortRequested = 0;
    return Platform::MsgBox(S("StrDoyouwanttoabort"), Platform::MsgButtons::YesNo,
                            Platform::MsgIcon::None, S("StrBACKUP")) == Platform::MsgResult::Yes;
}

// Compares whatever password the last ReadStoredProgramPwd left in ModVar::StoredPwd, so it is
// meaningful only after that read.
qint16 FrmBackup::checkPswProgramtPreset(qint16 device) {
    if (!ModVar::IsValidSlot(device)) return 0;
    return SixEqual(ModVar::StoredPwd, ModVar::TypedProgramPwd[device].data()) ? -1 : 0;
}

qint16 FrmBackup::IsStoredPwdAdminPwd(qint16 device) {
    if (!ModVar::IsValidSlot(device)) return 0;
    return SixEqual(ModVar::StoredPwd, ModVar::DeviceSettings[device].data() + SF::kAdminPassword)
               ? -1
               : 0;
}

// Tried in order: a zero first byte, the administrator password with AdminState 1, the typed
// program password. The helpers answer -1 for a match but this method answers 1, so the results
// must not be mixed up in comparisons.
qint16 FrmBackup::IsStoredProgramUnlocked(qint16 device) {
    if (ModVar::StoredPwd[0] == 0) return 1;
    if (IsStoredPwdAdminPwd(device) == -1 && ModVar::ProgramLists[device].AdminState == 1) return 1;
    return checkPswProgramtPreset(device) == -1 ? 1 : 0;
}

bool FrmBackup::CheckExportLocks(qint16 device) {
    bool locked = false;
    LockedLiveName.clear();
    if (ModCommon::IsProgramFunctionLocked(device, kExportLockBit) == 1 &&
        ModCommon::IsProgramUnlocked(device) == 0) {
        LockedLiveName = QStringLiteral("Current Program");
        locked = true;
    }
    LockedNames.fill(QString());
    for (qint16 p = 0; p < kPrograms; ++p) {
        // A slot is never judged by the bytes another slot's read left behind.
        if (!ModDevice::ReadStoredProgramPwd(device, p) || !Programs::IsConnected(device)) {
            Platform::MsgBox(S("StrCantdoBackup"), Platform::MsgButtons::Ok,
                             Platform::MsgIcon::Critical, S("StrBACKUP"));
            return false;
        }
        // StoredLockByte[0] supplies bits 8 to 15, so bit 12 is its 0x10 bit: 0x10 and 0x01 make
        // 4097, and 4097 >> 12 is 1. With 0x0F and 0xFF the word is 4095 and the program is not
        // locked.
        const int word = ModVar::StoredLockByte[0] * 256 + ModVar::StoredLockByte[1];
        if ((word >> kExportLockBit & 1) && IsStoredProgramUnlocked(device) == 0) {
            // Slots count from 0 but are shown from 1, so slot 49 is listed as Program 50.
            LockedNames[p] = QStringLiteral("Program ") + QString::number(p + 1);
            locked = true;
        }
    }
    if (!locked) return true;
    QString list;
    if (!LockedLiveName.isEmpty()) list += LockedLiveName + QStringLiteral("\r\n");
    for (const QString& n : LockedNames)
        if (!n.isEmpty()) list += n + QStringLiteral("\r\n");
    const QString text = S("StrThefollowingLC") + QStringLiteral(":\r\n") + list +
                         QStringLiteral("\r\n") + S("Strcantbeexported") + QStringLiteral(", ") +
                         S("Strdoyouwanttocontinue");
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                            S("StrBACKUP")) == Platform::MsgResult::Yes;
}

bool FrmBackup::RunBackup(qint16 device) {
    const auto normal = [this] { LabelButton->setCursor(UiLayout::PointerCursor(99)); };
    LabelButton->setCursor(UiLayout::PointerCursor(11));
    // Set before the checks, so that each early return leaves the run marked as incomplete for
    // Timer1_Timer.
    BackupPending = 255;
    Label2->show();
    Label2->repaint();
    ProgressBar1->setMaximum(ModDevice::kBackupEntryCount);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    if (!ModVar::IsValidSlot(device) || !Programs::IsConnected(device) ||
        !CheckExportLocks(device)) {
        normal();
        return false;
    }

    std::vector<ModDevice::BackupEntry> entries;
    entries.reserve(ModDevice::kBackupEntryCount);
    // The live program is entry 0 and stored program p becomes entry p + 1, so the list ends with
    // 51 entries.
    entries.push_back({quint8(LockedLiveName.isEmpty() ? 0 : 1), BuildProgramFileBlock(device)});
    ProgressBar1->setValue(1);
    const auto failed = [&](bool tell) {
        if (tell)
            Platform::MsgBox(S("StrCantdoBackup"), Platform::MsgButtons::Ok,
                             Platform::MsgIcon::Critical, S("StrBACKUP"));
        normal();
        return false;
    };
    for (qint16 p = 0; p < kPrograms; ++p) {
        QApplication::processEvents();
        if (m_cancelled) return failed(false);
        if (!ModDevice::ReadStoredProgram(device, p)) return failed(Programs::IsConnected(device));
        std::vector<quint8> block(ModVar::kProgramFileBlockSize, 0);
        // Packs the program just read; the result is taken from ModVar::TransferBuf right below,
        // so no other use of that buffer may come between.
        ModVar::PackProgram(device, 1);
        std::copy_n(ModVar::TransferBuf.begin(), ModVar::kProgramBlockSize,
                    block.begin() + ModVar::kSettingsBlockSize);
        for (qint16 ch = 4; ch < 8; ++ch) {
            if (!ModDevice::ReadFirTapsForBackup(device, p, ch))
                return failed(Programs::IsConnected(device));
            // A reference into the shared store: the taps are converted into block before the next
            // channel is read. Channels 4 to 7 use entries 0 to 3.
            const auto& taps = ModVar::FirTapsStored[ch - 4].Taps;
            for (int t = 0; t < ModVar::kFirTapCount; ++t) {
                const auto bytes = ModDevice::TapToDevice(taps[t]);
                std::copy(bytes.begin(), bytes.end(),
                          block.begin() + ModVar::kFirBlockOffset +
                              ModVar::kFirBlockStride * (ch - 4) + 3 * t);
            }
        }
        entries.push_back({quint8(LockedNames[p].isEmpty() ? 0 : 1), std::move(block)});
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        if (!Programs::IsConnected(device)) return failed(false);
        QApplication::processEvents();
        if (m_cancelled || AskAbort()) return failed(false);
    }
    // The only write of the run, reached when each slot has been read and no abort was confirmed.
    if (!ModDevice::WriteBackupFile(ModDevice::BackupFile, ModVar::DeviceTable[device].ModelCode,
                                    entries))
        return failed(true);
    normal();
    BackupPending = 0;
    return true;
}
