/*
 * Fills and runs a dialog over 50 program memories of one device, either storing the live program
 * into the selected memory or recalling a memory into the live program. Form_Load sets up one of
 * the two modes from the shared DeviceTables, and the selection handlers keep the number box and
 * lock mark in step with the list. StorePath and RecallPath check and ask, then hold the dialog
 * disabled while StoreToMemory or RecallFromMemory talks to the device. The tables take a written
 * value only after its exchange succeeded. A failed exchange goes through SettleFailedStep, and
 * RunsMemory then judges what the device really holds.
 */
#include "rackpilot/programs/programmemorydialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

#include "common/widgets/uilayout.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/numbertext.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/programs/programrefresh.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
// Memories are rows 0..49 in the code and 1..50 on screen. The tables are indexed by row, so a row
// of -1 (nothing selected) must be turned away before they are read.
constexpr int kPrograms = 50;
// A device address is this base plus the offset in ProgramImages, and StorePath subtracts the base
// to get back to the image: a write at address 212 belongs at image byte 20.
constexpr qint32 kNameAddress = 192;  // image byte 0 on the device
constexpr qint32 kFlagAddress = kNameAddress + PF::kFlag;

// True for a character that has a code page 1252 code of at most 127. An accented letter fails
// because its code is higher, and a character with no code there fails as well.
bool Admitted(QChar c) {
    const auto code = Platform::CharToCp1252(c);
    return code && *code <= 127;
}

}  // namespace

// Creates the widgets for both modes; Form_Load then hides what the mode does not use. It runs
// last because it touches every group of widgets made here. An invalid device slot falls back to
// slot 0, so m_dev can index the tables.
ProgramMemoryDialog::ProgramMemoryDialog(qint16 device, bool store,
                                         const PresetMenuParts& presetMenu,
                                         AutoUpdates::LiveViews& views,
                                         PlotCurves::CurveStore& curves, const LanguageTexts& texts,
                                         QWidget* parent)
    : QDialog(parent),
      m_menu(presetMenu),
      m_views(views),
      m_curves(curves),
      m_texts(texts),
      m_dev(DeviceTables::IsValidSlot(device) ? device : 0),
      m_store(store) {
    setModal(true);
    ProgramList = new QListWidget(this);
    UiLayout::Place(ProgramList, 120, 420, 3600, 4200);
    ProgramList->setFont(QFont(QStringLiteral("Monospace")));
    MemoryCaption = new QLabel(this);
    UiLayout::Place(MemoryCaption, 120, 120, 3600, 285);
    for (int i = 0; i < 3; ++i) HintLabels[i] = new QLabel(this);
    UiLayout::Place(HintLabels[0], 3900, 420, 1800, 285);
    UiLayout::Place(HintLabels[1], 3900, 1140, 1800, 285);
    UiLayout::Place(HintLabels[2], 120, 4740, 3600, 285);
    FrameNumber = new QFrame(this);
    UiLayout::Place(FrameNumber, 3900, 720, 900, 345);
    LabelCombo = new QPushButton(FrameNumber);
    LabelCombo->setFocusPolicy(Qt::NoFocus);
    UiLayout::Place(LabelCombo, 0, 0, 900, 345);
    LabelComboFix = new QLabel(LabelCombo);
    LabelComboFix->setAlignment(Qt::AlignCenter);
    // The label covers the whole button, so without this it would take the clicks meant for
    // LabelCombo.
    LabelComboFix->setAttribute(Qt::WA_TransparentForMouseEvents);
    UiLayout::Place(LabelComboFix, 0, 0, 900, 345);
    NameBox = new QLineEdit(this);
    // Matches the 16 name bytes that StoreToMemory writes, so a typed name is not cut there.
    NameBox->setMaxLength(16);
    UiLayout::Place(NameBox, 3900, 1440, 2400, 315);
    LabelLock = new QLabel(this);
    CheckLockProgram = new QCheckBox(this);
    UiLayout::Place(CheckLockProgram, 3900, 2160, 4200, 285);
    for (int i = 0; i < 3; ++i) {
        LabelButton[i] = new QPushButton(this);
        // Like the labels they stand for, the buttons never take the focus from a text box.
        LabelButton[i]->setFocusPolicy(Qt::NoFocus);
        LabelButton[i]->setCursor(UiLayout::PointerCursor(99));
        connect(LabelButton[i], &QPushButton::clicked, this, [this, i] { ButtonAction(i); });
    }
    ProgressBar = new QProgressBar(this);
    UiLayout::Place(ProgressBar, 120, 5040, 3600, 240);
    Panel = new Programs::LockPanel(Programs::LockPanel::Host::Store, texts, this);
    connect(Panel, &Programs::LockPanel::NameFocusWanted, NameBox,
            [this] { NameBox->setFocus(Qt::OtherFocusReason); });
    connect(Panel, &Programs::LockPanel::ModeChanged, this,
            [this] { LabelButton[2]->setVisible(m_store && Panel->PanelMode == 2); });
    // A mouse click on another row raises both itemClicked and currentRowChanged, so the handler
    // may run twice and must stay repeatable. currentRowChanged alone covers the keyboard.
    connect(ProgramList, &QListWidget::itemClicked, this, [this] { ProgramList_Click(); });
    connect(ProgramList, &QListWidget::itemDoubleClicked, this, [this] { ProgramList_DblClick(); });
    connect(ProgramList, &QListWidget::currentRowChanged, this, [this] { ProgramList_Click(); });
    connect(LabelCombo, &QPushButton::clicked, this, [this] { LabelCombo_Click(); });
    connect(CheckLockProgram, &QCheckBox::clicked, this, [this] { CheckLockProgram_Click(); });
    connect(NameBox, &QLineEdit::textChanged, this, [this] { NameBox_Change(); });
    // The filter sees a key before the box inserts it; text that arrives without a key press, such
    // as a paste, is caught by NameBox_Change.
    NameBox->installEventFilter(this);
    Form_Load();
}

QString ProgramMemoryDialog::S(const char* key) const { return m_texts.Table.Text(key); }

// Puts the widgets into the state for the mode and device. The list and its selection come first,
// because the store branch reads the current row for the name, the number and the lock.
void ProgramMemoryDialog::Form_Load() {
    const ProgramListRecord& list = DeviceTables::ProgramLists[m_dev];
    // Any nonzero state gives the overwrite lock box, but the lock panel and the password button
    // need the state to be exactly 1.
    const bool admin = list.AdminState != 0;
    const bool connected = Programs::IsConnected(m_dev);

    HintLabels[2]->hide();
    ProgressBar->hide();
    ProgressBar->setValue(0);
    // Filling the list and selecting a row raise currentRowChanged, which is already connected.
    // The guard keeps ProgramList_Click from acting on a half-filled list.
    m_storeBusy = -1;
    ProgramList->clear();
    for (int p = 0; p < kPrograms; ++p)
        ProgramList->addItem(NumberText::TwoDigitText(p + 1) + QStringLiteral(": ") +
                             list.ProgramNames[p]);
    // Only the low seven bits number the memory: 133 & 127 gives 5, shown as memory 6. A number
    // above 49 has no row, so the first one is selected.
    const int n = DeviceTables::DeviceSettings[m_dev][SF::kCurrentProgram] & 127;
    ProgramList->setCurrentRow(n <= 49 ? n : 0);
    m_storeBusy = 0;

    LabelButton[0]->setEnabled(connected);
    QPalette pal = LabelButton[0]->palette();
    pal.setColor(QPalette::ButtonText, connected ? Qt::black : QColor(0x40, 0x40, 0x40));
    LabelButton[0]->setPalette(pal);
    LabelButton[0]->setText(S(m_store ? "StrSTORE" : "StrRECALL"));
    if (!m_store) {
        FrameNumber->hide();
        HintLabels[0]->hide();
        HintLabels[1]->hide();
        NameBox->setEnabled(false);
        NameBox->hide();  // right of the narrower recall form
        LabelLock->hide();
        CheckLockProgram->hide();
        ProgramList->setToolTip(QString());
        setWindowTitle(S("StrRecallProgram"));
        Panel->hide();
        LabelButton[2]->hide();
    } else {
        // An entry reads like "06: NAME", so the name starts after two digits, a colon and a
        // blank, at index 4. A change to the entry format has to change this and
        // ProgramList_DblClick.
        NameBox->setText(ProgramList->currentItem() ? ProgramList->currentItem()->text().mid(4)
                                                    : QString());
        NameBox->show();
        FrameNumber->show();
        LabelComboFix->setText(QString::number(ProgramList->currentRow() + 1));
        ProgramList->setToolTip(S("StrDoubleclicktocopyname"));
        CheckLockProgram->setVisible(admin);
        ShowProgramLock(qint16(ProgramList->currentRow()));
        setWindowTitle(S("StrStoreProgram"));
        Panel->setVisible(list.AdminState == 1);
        if (list.AdminState == 1) Panel->SetUp(m_dev);
        // Read after SetUp, so that the panel's mode is the one for this device; later mode
        // changes arrive through ModeChanged.
        LabelButton[2]->setVisible(list.AdminState == 1 && Panel->PanelMode == 2);
    }
    MemoryCaption->setText(S("StrMemoryProgram"));
    HintLabels[0]->setText(S("StrSelectPosition"));
    HintLabels[1]->setText(S("StrEditName"));
    HintLabels[2]->setText(QStringLiteral("Please wait: reading program........."));
    LabelLock->setText(S("StrLockedProgram"));
    CheckLockProgram->setText(S("StrNOTOVERWRITABLEPROGRAM"));
    LabelButton[1]->setText(S("StrCANCEL"));
    LabelButton[2]->setText(S("StrCHANGEPASSWORD"));
    Panel->SetCaptions();

    // Layout: the recall form is the list and two buttons; the store form adds the number box
    // and name, and for an administrator the lock-options panel below.
    const bool withPanel = m_store && list.AdminState == 1;
    // The recall form is only as wide as the list: its lock mark goes under the list.
    if (m_store)
        UiLayout::Place(LabelLock, 3900, 1860, 2400, 285);
    else
        UiLayout::Place(LabelLock, 120, 5040, 3600, 285);
    UiLayout::Place(Panel, 120, 5400, 8200, 3600);
    // The panel spans 5400 to 9000, so the buttons go to 9120 and the form ends at 9720. Without
    // it they take the panel's place at 5400 and the form ends at 6000.
    const double buttonsTop = withPanel ? 9120 : 5400;
    for (int i = 0; i < 3; ++i)
        UiLayout::Place(LabelButton[i], 120 + 1500 * i, buttonsTop, 1380, 400);
    resize(UiLayout::Px(withPanel ? 8500 : (m_store ? 6600 : 3900)),
           UiLayout::Px(buttonsTop + 600));
}

// A printable character that is not admitted empties the box and is swallowed, so it never reaches
// the text. Keys without printable text, such as the arrows, pass through.
bool ProgramMemoryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NameBox && event->type() == QEvent::KeyPress) {
        const QString typed = dynamic_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed[0].isPrint() && !Admitted(typed[0])) {
            NameBox->clear();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Looks at the first character only; CheckName tests the whole name before a store. clear() raises
// textChanged again, and the empty text ends that second call at once.
void ProgramMemoryDialog::NameBox_Change() {
    const QString t = NameBox->text();
    if (!t.isEmpty() && !Admitted(t[0])) NameBox->clear();
}

// Memory list and number box ----------------------------------------------------------

void ProgramMemoryDialog::ShowProgramLock(qint16 p) {
    if (p < 0 || p >= kPrograms) return;
    const ProgramListRecord& list = DeviceTables::ProgramLists[m_dev];
    if (list.AdminState != 0) {
        m_storeBusy = -1;
        // setChecked does not raise clicked, so the tick's display is brought up to date by the
        // direct call below.
        CheckLockProgram->setChecked(list.ProgramFlags[p] == 1);
        m_storeBusy = 0;
        CheckLockProgram_Click();
        LabelLock->hide();
    } else {
        LabelLock->setVisible(list.ProgramFlags[p] == 1);
    }
}

void ProgramMemoryDialog::CheckLockProgram_Click() { Programs::ShowTickState(CheckLockProgram); }

// Also reloads the lock box from the list's flag, so clicking a row again drops a tick that was
// changed but not stored.
void ProgramMemoryDialog::ProgramList_Click() {
    if (m_storeBusy == -1) return;
    m_storeBusy = -1;
    LabelComboFix->setText(QString::number(ProgramList->currentRow() + 1));
    m_storeBusy = 0;
    ShowProgramLock(qint16(ProgramList->currentRow()));
}

void ProgramMemoryDialog::ProgramList_DblClick() {
    if (m_storeBusy == -1 || !ProgramList->currentItem()) return;
    NameBox->setText(ProgramList->currentItem()->text().mid(4));
    ProgramList_Click();
}

void ProgramMemoryDialog::PresetMenuItemSelected(qint16 index) {
    if (index < 0 || index >= kPrograms || ProgramList->currentRow() == index) return;
    // With the guard up the row change does not reach ProgramList_Click, so the number and the
    // lock are updated here, once.
    m_storeBusy = -1;
    ProgramList->setCurrentRow(index);
    m_storeBusy = 0;
    LabelComboFix->setText(QString::number(ProgramList->currentRow() + 1));
    ShowProgramLock(qint16(ProgramList->currentRow()));
}

void ProgramMemoryDialog::LabelCombo_Click() {
    if (!m_menu.Menu || !m_menu.Items) return;
    for (int k = 0; k < 5; ++k) {
        const auto& items = (*m_menu.Items)[k];
        for (int i = 0; i < 10 && i < int(items.size()); ++i) {
            QAction* a = items[i];
            a->setVisible(true);
            // Sub-menu k holds the numbers 10k+1 to 10k+10: k = 3, i = 7 is shown as 38 and stands
            // for row 37, which is the value compared for the check mark.
            a->setText(QString::number(10 * k + i + 1));
            a->setCheckable(true);
            a->setChecked(10 * k + i == ProgramList->currentRow());
        }
    }
    m_menu.Menu->popup(FrameNumber->mapToGlobal(LabelCombo->geometry().bottomLeft()));
}

// Actions -----------------------------------------------------------------------------

void ProgramMemoryDialog::ButtonAction(qint16 index) {
    switch (index) {
        case 0:
            if (m_store)
                StorePath();
            else
                RecallPath();
            break;
        case 1:
            reject();
            break;
        case 2:
            if (m_store && Panel->PanelMode == 2) Panel->ChangePassword();
            break;
        default:
            break;
    }
}

// Disabling the whole dialog keeps a second click or key from starting another exchange while one
// is under way. Each call with true needs its call with false.
void ProgramMemoryDialog::Busy(qint16 index, bool on) {
    LabelButton[index]->setCursor(UiLayout::PointerCursor(on ? 11 : 99));
    setEnabled(!on);
}

// A name of blanks alone is refused, since the test runs on the trimmed text. A character that is
// not admitted, wherever it stands, also empties the box, so the user has to type the name again.
bool ProgramMemoryDialog::CheckName() {
    const QString name = NameBox->text().trimmed();
    bool ok = !name.isEmpty();
    if (ok && !std::all_of(name.begin(), name.end(), Admitted)) {
        NameBox->clear();
        ok = false;
    }
    if (!ok)
        Platform::MsgBox(S("StrPleaseinputavalidname"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, S("StrStoreProgram"));
    return ok;
}

// Nothing is written before the connection, the name, the locks and the user's answer have all
// been settled. After the writes the dialog closes whether or not the store succeeded, as the
// failure has been reported by then.
void ProgramMemoryDialog::StorePath() {
    const qint16 p = qint16(ProgramList->currentRow());
    if (!Programs::IsConnected(m_dev) || p < 0 || p >= kPrograms) return;
    if (!CheckName()) return;
    const ProgramListRecord& list = DeviceTables::ProgramLists[m_dev];
    const auto ask = [this] {
        return Platform::MsgBox(S("StrAreyuoSure"), Platform::MsgButtons::YesNo,
                                Platform::MsgIcon::None,
                                S("StrStoreProgram")) == Platform::MsgResult::Yes;
    };
    if (list.AdminState == 0) {
        // Without an administrator the memory's flag in the list decides, and a locked memory is
        // refused before the question is asked.
        if (list.ProgramFlags[p] == 1) {
            Platform::MsgBox(S("StrLockedProgram"), Platform::MsgButtons::Ok,
                             Platform::MsgIcon::Exclamation, S("StrStoreProgram"));
            return;
        }
        if (!ask()) return;
        Busy(0, true);
        StoreToMemory(p, NameBox->text());
        Busy(0, false);
        accept();
        return;
    }

    // Worked out before the question and before the first write, so an empty result leaves the
    // device untouched.
    const auto locks = Programs::StoreLockWriteFor(m_dev, Panel->Inputs(), m_texts.Table);
    if (!locks) return;
    if (!ask()) return;
    const quint8 flag = CheckLockProgram->isChecked() ? 1 : 0;
    Busy(0, true);
    // Must be taken before the first write, because SettleFailedStep needs the state held before
    // the step that failed.
    const DeviceSlots::HeldState before = DeviceSlots::TakeHeldState(m_dev);
    bool ok;
    {
        const ExchangeOutcome::Quiet quiet;
        const std::array<quint8, 1> flagByte{flag};
        // The store command takes the live program as it stands, so the flag and the locks have to
        // be in it before StoreToMemory runs. A write counts only if the device is still connected
        // afterwards.
        ok = DeviceSlots::WriteBlock(m_dev, kFlagAddress, 1, flagByte) &&
             Programs::IsConnected(m_dev);
        // The list takes the flag over when the memory has been stored.
        if (ok) DeviceTables::ProgramImages[m_dev][PF::kFlag] = flag;
        // Address 0 means there are no lock bytes to write, and the store goes on with the flag
        // alone.
        if (ok && locks->Address != 0) {
            ok = DeviceSlots::WriteBlock(m_dev, locks->Address, locks->Length, locks->Bytes) &&
                 Programs::IsConnected(m_dev);
            if (ok)
                std::copy_n(
                    locks->Bytes.begin(), locks->Length,
                    DeviceTables::ProgramImages[m_dev].begin() + (locks->Address - kNameAddress));
        }
    }
    if (ok) {
        // The result needs no check here: StoreToMemory settles and reports its own failures.
        StoreToMemory(p, NameBox->text());
    } else {
        SettleFailedStep(before);
        ReportStoreFailed(false);
    }
    // Runs on failure too, since the flag or the locks may have reached the live program even
    // though the memory was not stored.
    m_views.ApplyModelAndLockState(m_dev);
    Busy(0, false);
    accept();
}

// Writes the name into the live program, then has the device store that program as memory p, so
// the name must come first. The list, the current program number and the title follow only on
// success.
bool ProgramMemoryDialog::StoreToMemory(qint16 p, const QString& name) {
    if (!DeviceTables::IsValidSlot(m_dev) || p < 0 || p >= kPrograms) return false;
    // Pads or cuts to exactly 16 characters: "BASS" becomes "BASS" and 12 blanks. The same padded
    // text later goes into the list and is compared in StoredAfterAll.
    const QString padded = name.leftJustified(16, QLatin1Char(' '), true);
    std::array<quint8, 16> bytes{};
    for (int k = 0; k < 16; ++k) bytes[k] = Platform::CharToCp1252(padded[k]).value_or(' ');
    ProgressBar->setMaximum(7);
    ProgressBar->setValue(0);
    ProgressBar->show();

    // Remembered because the connection can drop during the exchange. A device that was off line
    // from the start is not settled and gets the plain failure message.
    const bool online = Programs::IsConnected(m_dev);
    const DeviceSlots::HeldState before = DeviceSlots::TakeHeldState(m_dev);
    bool ok;
    {
        const ExchangeOutcome::Quiet quiet;
        ok = online && DeviceSlots::WriteBlock(m_dev, kNameAddress, 16, bytes) &&
             Programs::IsConnected(m_dev);
        if (ok) {
            std::copy(bytes.begin(), bytes.end(),
                      DeviceTables::ProgramImages[m_dev].begin() + PF::kName);
            ProgressBar->setValue(ProgressBar->value() + 1);
            // The command is sent only once the name has been written, and 0 is its success
            // result.
            ok = DeviceLink::SendCommand(m_dev, DeviceLink::CmdStoreProgram, quint8(p), 0, 0, 0, 0,
                                         0, 0, 0) == 0 &&
                 Programs::IsConnected(m_dev);
        }
    }
    // A missing answer does not prove that the store failed, so the device is read back before the
    // store is given up.
    if (!ok && online) ok = StoredAfterAll(p, padded, before);
    if (!ok) {
        ReportStoreFailed(online);
        return false;
    }
    ProgressBar->setValue(ProgressBar->value() + 1);
    DeviceTables::ProgramLists[m_dev].ProgramNames[p] = padded;
    // The memory took the live program's not-overwritable flag with it.
    DeviceTables::ProgramLists[m_dev].ProgramFlags[p] =
        DeviceTables::ProgramImages[m_dev][PF::kFlag];
    DeviceTables::DeviceSettings[m_dev][SF::kCurrentProgram] = quint8(p);
    Programs::SetProgramTitle(m_dev, Programs::MemoryProgramCaption(m_dev), m_views);
    return true;
}

// True only when the device was reached and read back, in which case the views already show what
// was read. On false the tables must not be taken as the device's present state.
bool ProgramMemoryDialog::SettleFailedStep(const DeviceSlots::HeldState& before) {
    if (DeviceSlots::SettleLostReply(m_curves.DeviceHooks, m_dev, before, false) !=
        DeviceSlots::Settled::ReadBack)
        return false;
    Programs::RefreshAfterProgramChange(m_curves, m_dev, m_views);
    return true;
}

bool ProgramMemoryDialog::StoredAfterAll(qint16 p, const QString& padded,
                                         const DeviceSlots::HeldState& before) {
    // The order matters: the name and the program can be compared only after the read-back has
    // refreshed them.
    return SettleFailedStep(before) &&
           DeviceTables::ProgramLists[m_dev].ProgramNames[p] == padded && RunsMemory(p);
}

// Compares the current program number first, which costs no exchange, and reads the memory only if
// it matches. A failed read counts as not running p.
bool ProgramMemoryDialog::RunsMemory(qint16 p) {
    if ((DeviceTables::DeviceSettings[m_dev][SF::kCurrentProgram] & 127) != p) return false;
    const ExchangeOutcome::Quiet quiet;
    const auto stored = DeviceSlots::ReadStoredProgram(m_dev, p);
    if (!stored) return false;
    const DeviceTables::ProgramImage& live = DeviceTables::ProgramImages[m_dev];
    // Only the first kProgramBlockSize bytes are compared, so the FIR taps, which are read
    // separately, play no part.
    return std::equal(live.begin(), live.begin() + DeviceTables::kProgramBlockSize,
                      stored->begin());
}

void ProgramMemoryDialog::ReportStoreFailed(bool unanswered) {
    QString what = S("StrStoreFailed");
    // An unanswered store gets a second line that depends on the connection now: either the
    // read-back did not find the program stored, or the device is still awaited.
    if (unanswered)
        what = S("StrStoreNotConfirmed") + QStringLiteral("\r\n") +
               S(Programs::IsConnected(m_dev) ? "StrStoreReadBackNotStored"
                                              : "StrDeviceWaitsReadBack");
    Platform::MsgBox(DeviceSlots::DeviceLine(m_dev, m_texts.Table) + what, Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation, S("StrStoreProgram"));
}

void ProgramMemoryDialog::RecallPath() {
    const qint16 p = qint16(ProgramList->currentRow());
    if (!Programs::IsConnected(m_dev) || p < 0 || p >= kPrograms) return;
    if (Platform::MsgBox(S("StrThesystemwilloverwritethecurrentsettings") + QStringLiteral("\r\n") +
                             S("Strdoyouwanttocontinue"),
                         Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                         S("StrRecallProgram")) != Platform::MsgResult::Yes)
        return;
    Busy(0, true);
    RecallFromMemory(p);
    Busy(0, false);
    accept();
}

// Success needs the command, the program block and the taps of all four outputs. If one fails on a
// device that was on line, the device is settled and read once more before the recall is reported
// as failed.
bool ProgramMemoryDialog::RecallFromMemory(qint16 p) {
    if (!DeviceTables::IsValidSlot(m_dev) || p < 0 || p >= kPrograms) return false;
    HintLabels[2]->show();
    // Paints the hint at once, as the exchanges below run before control returns to the event
    // loop.
    HintLabels[2]->repaint();
    const bool online = Programs::IsConnected(m_dev);
    const DeviceSlots::HeldState before = DeviceSlots::TakeHeldState(m_dev);
    bool readBack = false;
    bool ok;
    {
        const ExchangeOutcome::Quiet quiet;
        ok = online &&
             DeviceLink::SendCommand(m_dev, DeviceLink::CmdRecallProgram, quint8(p), 0, 0, 0, 0, 0,
                                     0, 0) == 0 &&
             Programs::IsConnected(m_dev);
        // Kept apart from ok: if the block arrives but the taps of channel 5 fail, ok turns false
        // and channels 6 and 7 are skipped, yet the live image has already changed.
        readBack = ok && DeviceSlots::ReadProgramBlock(m_dev);
        ok = readBack;
        for (qint16 ch = 4; ok && ch < 8; ++ch)
            ok = DeviceSlots::ReadFirTaps(m_curves.DeviceHooks, m_dev, ch);
    }
    // An answer lost on the way: the amplifier, found again, is read whole and counts as having
    // recalled the memory when it runs it.
    if (!ok && online && SettleFailedStep(before)) {
        const ExchangeOutcome::Quiet quiet;
        // The settings are read as well because RunsMemory takes the current program number from
        // them.
        readBack = DeviceSlots::ReadSettingsBlock(m_dev) && DeviceSlots::ReadProgramBlock(m_dev);
        ok = readBack;
        for (qint16 ch = 4; ok && ch < 8; ++ch)
            ok = DeviceSlots::ReadFirTaps(m_curves.DeviceHooks, m_dev, ch);
        ok = ok && RunsMemory(p);
    }
    // Follows readBack and not ok, so the views match the new image even when the recall is then
    // reported as failed.
    if (readBack) {
        DeviceSlots::RefreshTileName(m_dev);
        Programs::RefreshAfterProgramChange(m_curves, m_dev, m_views);
    }
    if (!ok) {
        Platform::MsgBox(DeviceSlots::DeviceLine(m_dev, m_texts.Table) + S("StrRecallFailed"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         S("StrRecallProgram"));
        return false;
    }
    // Set before the title, whose caption is made for the device's current memory.
    DeviceTables::DeviceSettings[m_dev][SF::kCurrentProgram] = quint8(p);
    Programs::SetProgramTitle(m_dev, Programs::MemoryProgramCaption(m_dev), m_views);
    return true;
}
