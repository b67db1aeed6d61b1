/*
 * Gathers a device's live program and its stored programs in memory and writes them as one backup
 * file. A one-shot timer started on construction calls RunBackup, which first settles the export
 * locks and then reads slot after slot on the window's own thread. Between slots it lets events
 * through; the abort button and the close box set flags in that time, and the loop acts on them at
 * its next check. BackupPending carries the result to the timer handler, which reports completion
 * and closes the window.
 */
#include "rackpilot/programs/backupdialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "common/device/tapcode.h"
#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/programs/programrefresh.h"

namespace {
namespace SF = DeviceTables::SettingsField;
// LockedNames is indexed by slot and has 50 entries, so this count must not grow without it.
constexpr int kPrograms = 50;
constexpr int kExportLockBit = 12;

QString S(const char* key) { return LanguageTable::GetString(QLatin1String(key)); }

bool SixEqual(const std::array<quint8, 6>& a, const quint8* b) {
    return std::equal(a.begin(), a.end(), b);
}
}  // namespace

// An invalid slot falls back to 0. choice is kept by reference and used at the end of the run, so
// it must outlive the dialog.
BackupDialog::BackupDialog(qint16 device, DeviceSlots::BackupChoice& choice, QWidget* parent)
    : QDialog(parent), m_dev(DeviceTables::IsValidSlot(device) ? device : 0), m_choice(choice) {
    setModal(true);
    WaitLabel = new QLabel(this);
    UiLayout::Place(WaitLabel, 240, 240, 4000, 285);
    ProgressBar = new QProgressBar(this);
    UiLayout::Place(ProgressBar, 240, 600, 4000, 240);
    LabelButton = new QPushButton(this);
    LabelButton->setFocusPolicy(Qt::NoFocus);
    UiLayout::Place(LabelButton, 1500, 1000, 1500, 400);
    connect(LabelButton, &QPushButton::clicked, this, [this] { LabelButton_Click(); });
    StartTimer.setSingleShot(true);
    connect(&StartTimer, &QTimer::timeout, this, [this] { StartTimer_Timer(); });
    resize(UiLayout::Px(4500), UiLayout::Px(1700));
    Form_Load();
}

void BackupDialog::Form_Load() {
    setWindowTitle(S("StrBACKUP"));
    WaitLabel->setText(S("StrPleasewait") + QStringLiteral("....."));
    LabelButton->setText(S("StrABORT"));
    LockedNames.fill(QString());
    LockedLiveName.clear();
    AbortRequested = 0;
    // The run waits for the event loop, so the constructor returns before any slot is read.
    StartTimer.start(100);
    WaitLabel->hide();
    ProgressBar->hide();
}

void BackupDialog::StartTimer_Timer() {
    StartTimer.stop();
    RunBackup(m_dev);
    if (m_cancelled) return;  // the window is already closed
    // Each early exit of the run leaves 255 here, so the message appears only after a complete
    // one.
    if (BackupPending == 0)
        Platform::MsgBox(S("StrDone"), Platform::MsgButtons::Ok, Platform::MsgIcon::Information,
                         S("StrBACKUP"));
    // Set before close, so that closeEvent lets the window go without the abort question.
    m_closingByRun = true;
    close();
}

void BackupDialog::LabelButton_Click() { AbortRequested = -1; }

void BackupDialog::closeEvent(QCloseEvent* e) {
    if (m_closingByRun || m_cancelled) {
        QDialog::closeEvent(e);
        return;
    }
    if (Platform::MsgBox(S("StrDoyouwanttoabort"), Platform::MsgButtons::YesNo,
                         Platform::MsgIcon::None, S("StrBACKUP")) == Platform::MsgResult::Yes) {
        m_cancelled = true;  // the run ends at its next check without writing anything
        AbortRequested = 0;
        QDialog::closeEvent(e);
    } else {
        e->ignore();
        AbortRequested = -1;
    }
}

// QDialog::closeEvent calls reject on a visible dialog. With a flag set this must therefore reach
// the base class, as calling close again would never hide the window.
void BackupDialog::reject() {
    if (m_closingByRun || m_cancelled)
        QDialog::reject();  // closeEvent has decided
    else
        close();
}

// Clearing the request before asking makes one press give one question; after No the run goes on
// and a later press asks again.
bool BackupDialog::AskAbort() {
    if (AbortRequested != -1) return false;
    AbortRequested = 0;
    return Platform::MsgBox(S("StrDoyouwanttoabort"), Platform::MsgButtons::YesNo,
                            Platform::MsgIcon::None, S("StrBACKUP")) == Platform::MsgResult::Yes;
}

qint16 BackupDialog::checkPswProgramtPreset(const StoredPwd& stored, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return 0;
    return SixEqual(stored, DeviceTables::TypedProgramPwd[device].data()) ? -1 : 0;
}

qint16 BackupDialog::IsStoredPwdAdminPwd(const StoredPwd& stored, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return 0;
    return SixEqual(stored, DeviceTables::DeviceSettings[device].data() + SF::kAdminPassword) ? -1
                                                                                              : 0;
}

// A first byte of zero unlocks without any comparison. The administrator password opens the
// program only while AdminState is 1; otherwise the typed program password must match.
// ProgramLists is indexed only after the -1 result has shown the slot to be valid.
qint16 BackupDialog::IsStoredProgramUnlocked(const StoredPwd& stored, qint16 device) {
    if (stored[0] == 0) return 1;
    if (IsStoredPwdAdminPwd(stored, device) == -1 &&
        DeviceTables::ProgramLists[device].AdminState == 1)
        return 1;
    return checkPswProgramtPreset(stored, device) == -1 ? 1 : 0;
}

// Also fills LockedLiveName and LockedNames, which RunBackup later turns into the flag of each
// entry, so it must run before the reading loop.
bool BackupDialog::CheckExportLocks(qint16 device) {
    bool locked = false;
    LockedLiveName.clear();
    if (LockRules::IsProgramFunctionLocked(device, kExportLockBit) == 1 &&
        LockRules::IsProgramUnlocked(device) == 0) {
        LockedLiveName = QStringLiteral("Current Program");
        locked = true;
    }
    LockedNames.fill(QString());
    for (qint16 p = 0; p < kPrograms; ++p) {
        // A slot is never judged by the bytes another slot's read left behind.
        const auto stored = DeviceSlots::ReadStoredProgramPwd(device, p);
        if (!stored || !Programs::IsConnected(device)) {
            Platform::MsgBox(S("StrCantdoBackup"), Platform::MsgButtons::Ok,
                             Platform::MsgIcon::Critical, S("StrBACKUP"));
            return false;
        }
        // The first byte is the high one: bytes 0x10 and 0x00 give 4096, and shifting by 12 leaves
        // 1, so the program is export-locked.
        const int word = stored->LockBits[0] * 256 + stored->LockBits[1];
        if ((word >> kExportLockBit & 1) && IsStoredProgramUnlocked(stored->Pwd, device) == 0) {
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
    // Yes does not leave the locked programs out; they are still read and their entries carry flag
    // 1.
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                            S("StrBACKUP")) == Platform::MsgResult::Yes;
}

bool BackupDialog::RunBackup(qint16 device) {
    const auto normal = [this] { LabelButton->setCursor(UiLayout::PointerCursor(99)); };
    LabelButton->setCursor(UiLayout::PointerCursor(11));
    BackupPending = 255;
    WaitLabel->show();
    WaitLabel->repaint();
    ProgressBar->setMaximum(DeviceSlots::kBackupEntryCount);
    ProgressBar->setValue(0);
    ProgressBar->show();
    if (!DeviceTables::IsValidSlot(device) || !Programs::IsConnected(device) ||
        !CheckExportLocks(device)) {
        normal();
        return false;
    }

    std::vector<DeviceSlots::BackupEntry> entries;
    entries.reserve(DeviceSlots::kBackupEntryCount);
    entries.push_back({quint8(LockedLiveName.isEmpty() ? 0 : 1), BuildProgramFileBlock(device)});
    ProgressBar->setValue(1);
    // tell is false where the user closed or aborted the run or the connection is gone;
    // BackupPending stays 255 either way.
    const auto failed = [&](bool tell) {
        if (tell)
            Platform::MsgBox(S("StrCantdoBackup"), Platform::MsgButtons::Ok,
                             Platform::MsgIcon::Critical, S("StrBACKUP"));
        normal();
        return false;
    };
    for (qint16 p = 0; p < kPrograms; ++p) {
        // Without this the button and the close box would go unheard during the reads.
        QApplication::processEvents();
        if (m_cancelled) return failed(false);
        const auto stored = DeviceSlots::ReadStoredProgram(device, p);
        if (!stored) return failed(Programs::IsConnected(device));
        // Zero-filled, so the settings part in front of the program stays zero for a stored
        // program.
        std::vector<quint8> block(DeviceTables::kProgramFileBlockSize, 0);
        const auto program = DeviceTables::PackProgram(*stored);
        std::ranges::copy(program, block.begin() + DeviceTables::kSettingsBlockSize);
        for (qint16 ch = 4; ch < 8; ++ch) {
            const auto stored = DeviceSlots::ReadFirTapsForBackup(device, p, ch);
            if (!stored) return failed(Programs::IsConnected(device));
            const auto& taps = stored->Taps;
            for (int t = 0; t < DeviceTables::kFirTapCount; ++t) {
                // Tap t of channel ch starts at kFirBlockOffset + kFirBlockStride * (ch - 4) + 3 *
                // t: for channel 5 and tap 2 that is one stride and 6 bytes past the offset.
                const auto bytes = TapCode::ToBytes(taps[t]);
                std::copy(bytes.begin(), bytes.end(),
                          block.begin() + DeviceTables::kFirBlockOffset +
                              DeviceTables::kFirBlockStride * (ch - 4) + 3 * t);
            }
        }
        entries.push_back({quint8(LockedNames[p].isEmpty() ? 0 : 1), std::move(block)});
        ProgressBar->setValue(ProgressBar->value() + 1);
        if (!Programs::IsConnected(device)) return failed(false);
        QApplication::processEvents();
        // The cancel flag is tested first, so a window already closed does not ask again.
        if (m_cancelled || AskAbort()) return failed(false);
    }
    if (!DeviceSlots::WriteChosenBackup(m_choice, DeviceTables::DeviceTable[device].ModelCode,
                                        entries))
        return failed(true);
    normal();
    BackupPending = 0;
    return true;
}
