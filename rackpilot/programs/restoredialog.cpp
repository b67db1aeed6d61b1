/*
 * Collects five yes/no answers and a backup file, then runs the matching restore procedures on one
 * device. The enabled state of the OK button doubles as the run flag: RunOk clears it, and
 * closing, Escape, the file choice and the second button read it to decide what they may do. The
 * procedures report back through the callbacks in m_host, one of which handles events so that an
 * abort click gets through. A clone takes its own path and closes the dialog when it succeeds; the
 * other choices run one after another until one doesn't finish.
 */
#include "rackpilot/programs/restoredialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lostreply.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/lostreplywatch.h"
#include "rackpilot/programs/programrefresh.h"

namespace {
namespace SF = DeviceTables::SettingsField;
// RunOk compares the label's text with this string to tell that no file has been chosen, so the
// label has to show it unchanged until then.
const QString kNoFile = QStringLiteral("select a backup file");

void Refuse(const char* key, const LanguageTable::Table& table) {
    Platform::MsgBox(table.Text(key), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     table.Text("StrRESTORE"));
}

bool Ask(const QString& text, const LanguageTable::Table& table) {
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                            table.Text("StrRESTORE")) == Platform::MsgResult::Yes;
}
}  // namespace

// An invalid slot number becomes slot 0, so m_dev can index the device tables. Views, curves and
// choice are kept by reference and must outlive the dialog.
RestoreDialog::RestoreDialog(const QString& userFolder, qint16 device,
                             AutoUpdates::LiveViews& views, PlotCurves::CurveStore& curves,
                             DeviceSlots::BackupChoice& choice, QWidget* parent)
    : QDialog(parent),
      m_userFolder(userFolder),
      m_dev(DeviceTables::IsValidSlot(device) ? device : 0),
      m_views(views),
      m_curves(curves),
      m_choice(choice),
      m_host(curves) {
    setModal(true);
    for (int i = 0; i < 6; ++i) {
        LabelBtl[i] = new QLabel(this);
        UiLayout::Place(LabelBtl[i], 240, 240 + 420 * i, 3200, 285);
    }
    for (int i = 0; i < 10; ++i) {
        LabelOptionFix[i] = new QPushButton(this);
        LabelOptionFix[i]->setFocusPolicy(Qt::NoFocus);
        // Even buttons are the NO answers in the left column, odd ones the YES answers in the
        // right, and i / 2 is the row. Button 7 is the YES of row 3, at x 4500 and y 1460.
        UiLayout::Place(LabelOptionFix[i], 3600 + 900 * (i & 1), 200 + 420 * (i / 2), 800, 345);
        connect(LabelOptionFix[i], &QPushButton::clicked, this,
                [this, i] { LabelOptionFix_Click(qint16(i)); });
    }
    LabelNameFileBackup = new QLabel(this);
    UiLayout::Place(LabelNameFileBackup, 3600, 2340, 2600, 285);
    ImageBtn = new QPushButton(QStringLiteral("..."), this);
    ImageBtn->setFocusPolicy(Qt::NoFocus);
    UiLayout::Place(ImageBtn, 6300, 2300, 500, 345);
    connect(ImageBtn, &QPushButton::clicked, this, [this] { ImageBtn_Click(); });
    for (int i = 0; i < 2; ++i) {
        LabelButton[i] = new QPushButton(this);
        LabelButton[i]->setFocusPolicy(Qt::NoFocus);
        UiLayout::Place(LabelButton[i], 1800 + 1800 * i, 3300, 1500, 400);
        connect(LabelButton[i], &QPushButton::clicked, this,
                [this, i] { LabelButton_Click(qint16(i)); });
    }
    ProgressBar = new QProgressBar(this);
    UiLayout::Place(ProgressBar, 240, 2880, 6500, 240);
    resize(UiLayout::Px(7000), UiLayout::Px(3900));
    // These callbacks are the procedures' only way to the progress bar. They must be set before
    // RunOk can pass m_host on, because the procedures call them without testing for empty ones.
    m_host.StartProgress = [this](int full) {
        ProgressBar->setMaximum(full);
        ProgressBar->setValue(0);
        ProgressBar->show();
    };
    m_host.Step = [this] { ProgressBar->setValue(ProgressBar->value() + 1); };
    m_host.HideProgress = [this] { ProgressBar->hide(); };
    m_host.AbortCheck = [this] { return AskAbort(); };
    Form_Load();
}

void RestoreDialog::Form_Load() {
    const LanguageTable::TextOf S{m_views.Texts().Table};
    setWindowTitle(S("StrRESTORE"));
    LabelNameFileBackup->setText(kNoFile);
    // Clone starts at YES and the other four at NO.
    Options = {1, 0, 0, 0, 0};
    // One button of each pair is passed, the chosen one: 1 is the YES of clone, the even numbers
    // are the NO of the others.
    for (qint16 i : {1, 2, 4, 6, 8}) RedrawOption(i);
    ProgressBar->hide();
    AbortRequested = 0;
    LockedNames.fill(QString());
    LockedLiveName.clear();
    const char* captions[6] = {"StrCLONEDEVICE",          "StrRESTORESYSTEMDATA",
                               "StrRESTOREACTUALPROGRAM", "StrRESTOREALLPROGRAMS",
                               "StrRESTORENETWORKDATA",   "StrBACKUPFILENAME"};
    for (int i = 0; i < 6; ++i) LabelBtl[i]->setText(S(captions[i]));
    for (int i = 0; i < 10; ++i) LabelOptionFix[i]->setText(S(i & 1 ? "StrYES" : "StrNO"));
    ImageBtn->setToolTip(S("StrLoadBackupFile"));
    LabelButton[0]->setText(S("StrOK"));
    LabelButton[1]->setText(S("StrCANCEL"));
}

void RestoreDialog::RedrawOption(qint16 i) {
    const auto paint = [](QPushButton* b, bool chosen) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, chosen ? UiLayout::kLit : UiLayout::kDarkFill);
        b->setPalette(p);
        b->setAutoFillBackground(true);
    };
    if (i >= 0 && i < 10) {
        paint(LabelOptionFix[i], true);
        // Flipping the lowest bit gives the other button of the pair, so 6 and 7 are partners.
        paint(LabelOptionFix[i ^ 1], false);
    }
    // A clone takes everything but the network data, which stays the user's choice: copying a
    // backup's address would give two amplifiers one address.
    const bool clone = Options[0] == 1;
    // Pairs 1 to 4 are painted again on each call, since a new answer to clone opens or closes
    // them. With clone at YES, buttons 2 to 7 are disabled and both halves dark, while 8 and 9
    // stay open. The answers in Options are not altered, so they show again once clone goes back
    // to NO.
    for (int k = 2; k < 10; ++k) {
        const bool open = !clone || k / 2 == 4;
        LabelOptionFix[k]->setEnabled(open);
        paint(LabelOptionFix[k], open && Options[k / 2] == (k & 1));
    }
}

void RestoreDialog::LabelOptionFix_Click(qint16 i) {
    if (i < 0 || i >= 10) return;
    // Stored before the redraw, which reads Options to decide which pairs are open.
    Options[i / 2] = qint16(i & 1);
    RedrawOption(i);
}

void RestoreDialog::ImageBtn_Click() {
    if (!LabelButton[0]->isEnabled()) return;
    // A refused file leaves the shown one.
    const QString title =
        DeviceSlots::RestoreBackup(m_choice, m_userFolder, m_dev, m_views.Texts().Table);
    if (!title.isEmpty()) LabelNameFileBackup->setText(title);
}

void RestoreDialog::closeEvent(QCloseEvent* e) {
    if (!LabelButton[0]->isEnabled())
        e->ignore();  // a run is under way
    else
        QDialog::closeEvent(e);
}

void RestoreDialog::reject() {
    if (LabelButton[0]->isEnabled()) QDialog::reject();
}

void RestoreDialog::LabelButton_Click(qint16 index) {
    if (index == 1) {
        // The second button cancels when idle. During a run it only raises the flag; the run goes
        // on until a procedure next calls AbortCheck.
        if (LabelButton[0]->isEnabled())
            reject();
        else
            AbortRequested = -1;
        return;
    }
    if (index == 0 && LabelButton[0]->isEnabled()) RunOk();
}

bool RestoreDialog::AskAbort() {
    const LanguageTable::TextOf S{m_views.Texts().Table};
    // The run keeps the GUI thread busy, so a click on the abort button is delivered only here.
    // Without this call the flag could not change between two checks.
    QApplication::processEvents();
    if (AbortRequested != -1) return false;
    // Lowered before the question, so that after a No the run goes on and a later click asks
    // again.
    AbortRequested = 0;
    return Ask(S("StrDoyouwanttoabort"), S.Of);
}

// Entry 0 is the live program and entry p + 1 is stored program p, so the vector needs 51 entries.
// Both name fields are filled afresh on each call, and RunOk reads LockedLiveName afterwards.
bool RestoreDialog::CheckLockedEntries(const std::vector<DeviceSlots::BackupEntry>& entries) {
    const LanguageTable::TextOf S{m_views.Texts().Table};
    LockedLiveName = entries[0].Locked ? QStringLiteral("Current Program") : QString();
    bool stored = false;
    for (int p = 0; p < 50; ++p) {
        LockedNames[p] =
            entries[p + 1].Locked ? QStringLiteral("Program") + QString::number(p + 1) : QString();
        stored = stored || !LockedNames[p].isEmpty();
    }
    // A locked live program alone raises no question; it is merely added to the list when a stored
    // program is locked as well.
    if (!stored) return true;
    QString list;
    if (!LockedLiveName.isEmpty()) list += LockedLiveName + QStringLiteral("\r\n");
    for (const QString& n : LockedNames)
        if (!n.isEmpty()) list += n + QStringLiteral("\r\n");
    return Ask(S("StrThefollowingLC") + QStringLiteral(":\r\n") + list + QStringLiteral("\r\n") +
                   S("Strcantberestored") + QStringLiteral(", ") + S("Strdoyouwanttocontinue"),
               S.Of);
}

void RestoreDialog::Refresh(bool tileName) {
    if (tileName) DeviceSlots::RefreshTileName(m_dev);
    Programs::RefreshAfterProgramChange(m_curves, m_dev, m_views);
    // The low seven bits hold the memory number counted from 0, while the title counts from 1: a
    // stored 4 is shown as P5.
    const int n = (DeviceTables::DeviceSettings[m_dev][SF::kCurrentProgram] & 127) + 1;
    Programs::SetProgramTitle(m_dev,
                              QStringLiteral(" - P") + QString::number(n) + QStringLiteral(": ") +
                                  DeviceSlots::GetProgramName(m_dev),
                              m_views);
}

// The tests and questions come first, so a refusal leaves the device as it was. Once the OK button
// is disabled, each way out has to pass through endRun; otherwise the dialog would stay in its
// running state and refuse to close.
void RestoreDialog::RunOk() {
    const LanguageTable::TextOf S{m_views.Texts().Table};
    using Programs::RestoreResult;
    const qint16 d = m_dev;
    if (LabelNameFileBackup->text() == kNoFile) return Refuse("StrPleaseselectabackupfile", S.Of);
    if (std::none_of(Options.begin(), Options.end(), [](qint16 o) { return o == 1; }))
        return Refuse("StrPleaseselectanoptiontorestore", S.Of);
    const bool clone = Options[0] == 1;
    const bool admin = DeviceTables::ProgramLists[d].AdminState == 1;
    if (clone && DeviceTables::ProgramLists[d].AdminState == 0)
        return Refuse("StrCantclonedevicefunctionavailableinAdminmodeonly", S.Of);
    const auto entries = Programs::ReadBackupEntries(m_choice, d, S.Of);
    // ReadBackupEntries has already told the user about an unreadable file, so an empty result
    // just ends the run. CheckLockedEntries must come before the lock tests below, which use the
    // LockedLiveName it fills.
    if (!entries || !CheckLockedEntries(*entries)) return;
    if (!clone && !admin) {
        const auto& s = DeviceTables::DeviceSettings[d];
        // The high byte comes first: bytes 1 and 4 give 0x0104. The mask 0x80FF takes bit 15 and
        // the low byte, here 4, and leaves out bit 8, which is tested separately for the stored
        // programs.
        const int word = s[SF::kLockedFunctions] * 256 + s[SF::kLockedFunctions + 1];
        // With a locked live program in the file there is nothing to refuse, because
        // RestoreActualProgram skips that entry.
        if (Options[2] == 1 && LockedLiveName.isEmpty() && (word & 0x80FF) != 0)
            return Refuse("StrCantrestoreactualprogram", S.Of);
        if (Options[3] == 1) {
            if (word & 0x0100) return Refuse("StrLockedprogramcantbeoverwriten", S.Of);
            const auto& flags = DeviceTables::ProgramLists[d].ProgramFlags;
            // Single locked programs on the device lead to a question rather than a refusal, as
            // WriteStoredPrograms can pass over them one by one and still write the rest.
            if (std::any_of(flags.begin(), flags.begin() + 50, [](qint16 f) { return f == 1; }) &&
                !Ask(S("StrLockedprogramcantbeoverwriten"), S.Of))
                return;
        }
    }
    if (!Ask(S("StrAreyuoSure"), S.Of)) return;

    LabelButton[0]->setCursor(UiLayout::PointerCursor(11));
    LabelButton[0]->setEnabled(false);
    LabelButton[1]->setText(S("StrABORT"));
    const auto endRun = [this, &S] {
        ProgressBar->hide();  // also after an abort or a failure part-way
        LabelButton[1]->setText(S("StrCANCEL"));
        LabelButton[0]->setEnabled(true);
        LabelButton[0]->setCursor(UiLayout::PointerCursor(99));
    };
    // A write the amplifier left unanswered: what it holds is read back and shown before the
    // failure is told (or once it answers again).
    AfterLostReply::ChangeScope change(m_curves.DeviceHooks, m_views, d);
    // The views are refreshed only when Settle reports that the device was read back. A user's
    // abort does not come through here, so it ends without a failure message.
    const auto failed = [&] {
        if (change.Settle() == DeviceSlots::Settled::ReadBack) Refresh(true);
        Platform::MsgBox(DeviceSlots::DeviceLine(d, S.Of) + S("StrRestoreFailed"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, S("StrRESTORE"));
    };
    if (clone) {
        const bool copyNetwork = Options[4] == 1;
        const RestoreResult r = Programs::RestoreClone(d, *entries, m_host, copyNetwork);
        if (r != RestoreResult::Done) {
            if (r == RestoreResult::Failed) failed();
            endRun();
            return;
        }
        Refresh(true);
        const auto& s = DeviceTables::DeviceSettings[d];
        // Without the network data nothing is sent and the value is true at once. Otherwise
        // RestoreClone has put the file's network bytes into the settings table, and mask and
        // gateway are sent from there. If entry 0 was locked, the table still holds the device's
        // own bytes and those are sent.
        const bool maskGateway =
            !copyNetwork || (DeviceLink::SendCommand(d, DeviceLink::CmdSetSubnetMask, s[30], s[31],
                                                     s[32], s[33], 0, 0, 0, 0) == 0 &&
                             DeviceLink::SendCommand(d, DeviceLink::CmdSetGateway, s[34], s[35],
                                                     s[36], s[37], 0, 0, 0, 0) == 0 &&
                             Programs::IsConnected(d));
        if (!maskGateway) {
            failed();
            endRun();
            return;
        }
        Platform::MsgBox(S("StrDeviceCloned"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, S("StrRESTORE"));
        endRun();
        // The address goes out last, after mask and gateway, because a device that takes a new
        // address may no longer answer at the old one.
        if (copyNetwork)
            DeviceLink::SendCommand(d, DeviceLink::CmdSetIpAddress, s[26], s[27], s[28], s[29],
                                    s[25], 0, 0, 0);
        accept();
        return;
    }
    // Gives the four single restores one signature so that a loop can run them. RestoreClone takes
    // an extra argument and stays outside.
    struct Step {
        int option;
        RestoreResult (*run)(qint16, const std::vector<DeviceSlots::BackupEntry>&,
                             Programs::RestoreHost&);
        int refresh;  // 0 none, 1 with the tile name, 2 without
    };
    // The order matters: with the network data last, a changed address can't cut the link under
    // the other restores.
    const Step steps[] = {{1, Programs::RestoreSysData, 1},
                          {2, Programs::RestoreActualProgram, 2},
                          {3, Programs::RestoreAllPrograms, 0},
                          {4, Programs::RestoreNetworkData, 0}};
    for (const Step& s : steps) {
        if (Options[s.option] != 1) continue;
        const RestoreResult r = s.run(d, *entries, m_host);
        if (r != RestoreResult::Done) {
            if (r == RestoreResult::Failed) failed();
            // An abort or a failure also drops the steps still to come. What earlier steps wrote
            // stays on the device.
            break;
        }
        if (s.refresh) Refresh(s.refresh == 1);
    }
    // Unlike a successful clone, this path leaves the dialog open, so another choice can be run.
    endRun();
}
