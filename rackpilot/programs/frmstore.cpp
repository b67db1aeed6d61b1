/*
 * Stores the live program of one device into one of its 50 memories, or recalls a memory into the
 * live program; ModCommon::StoreMode decides which when the dialog loads. The selected list row is
 * the memory number for both, and the number box and the lock display follow it. A store first
 * writes flag, password, locks and name into the live program and then sends the store command,
 * because the device saves the live program as it stands. The local images, lists and settings are
 * updated after the device has answered. If an answer is lost, the device state is read back and
 * compared before a failure is reported.
 */
#include "rackpilot/programs/frmstore.h"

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
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/programs/programrefresh.h"
#include "rackpilot/programs/programstate.h"

namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;
constexpr int kPrograms = 50;
constexpr qint32 kNameAddress = 192;  // image byte 0 on the device
// The image has the layout of the device memory, so an image offset plus this base gives the
// device address.
constexpr qint32 kFlagAddress = kNameAddress + PF::kFlag;

// Names are limited to codes up to 127; a character that has no Windows-1252 code is refused too.
bool Admitted(QChar c) {
    const auto code = Platform::CharToCp1252(c);
    return code && *code <= 127;
}

// The link layer's own message is held back while a sequence reports its failures itself.
class QuietLink {
public:
    // Keeping the earlier value lets these objects nest: RecallFromMemory holds one while
    // RunsMemory creates another, and the inner one must not switch the messages back on.
    QuietLink() : m_before(ModCommon::NoCommErrorBox) { ModCommon::NoCommErrorBox = -1; }
    ~QuietLink() { ModCommon::NoCommErrorBox = m_before; }

private:
    qint16 m_before;
};
}  // namespace

FrmStore::FrmStore(qint16 device, const PresetMenuParts& presetMenu,
                   ModAutoUpdate::LiveViews& views, QWidget* parent)
    : QDialog(parent),
      m_menu(presetMenu),
      m_views(views),
      m_dev(ModVar::IsValidSlot(device) ? device : 0) {
    setModal(true);
    List1 = new QListWidget(this);
    UiLayout::Place(List1, 120, 420, 3600, 4200);
    List1->setFont(QFont(QStringLiteral("Monospace")));
    Label3 = new QLabel(this);
    UiLayout::Place(Label3, 120, 120, 3600, 285);
    for (int i = 0; i < 3; ++i) Label2[i] = new QLabel(this);
    UiLayout::Place(Label2[0], 3900, 420, 1800, 285);
    UiLayout::Place(Label2[1], 3900, 1140, 1800, 285);
    UiLayout::Place(Label2[2], 120, 4740, 3600, 285);
    FrameCombo1 = new QFrame(this);
    UiLayout::Place(FrameCombo1, 3900, 720, 900, 345);
    LabelCombo = new QPushButton(FrameCombo1);
    LabelCombo->setFocusPolicy(Qt::NoFocus);
    UiLayout::Place(LabelCombo, 0, 0, 900, 345);
    LabelComboFix = new QLabel(LabelCombo);
    LabelComboFix->setAlignment(Qt::AlignCenter);
    // The number label covers the whole button, so clicks must pass through it.
    LabelComboFix->setAttribute(Qt::WA_TransparentForMouseEvents);
    UiLayout::Place(LabelComboFix, 0, 0, 900, 345);
    Text1 = new QLineEdit(this);
    // Matches the 16 bytes of the name field that StoreToMemory writes.
    Text1->setMaxLength(16);
    UiLayout::Place(Text1, 3900, 1440, 2400, 315);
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
    ProgressBar1 = new QProgressBar(this);
    UiLayout::Place(ProgressBar1, 120, 5040, 3600, 240);
    Panel = new Programs::LockPanel(Programs::LockPanel::Host::Store, this);
    connect(Panel, &Programs::LockPanel::NameFocusWanted, Text1,
            [this] { Text1->setFocus(Qt::OtherFocusReason); });
    connect(Panel, &Programs::LockPanel::ModeChanged, this,
            [this] { LabelButton[2]->setVisible(m_store && Panel->PanelMode == 2); });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    // Covers row changes made with the keyboard. A mouse click on another row reaches List1_Click
    // through both signals, which does no harm because it only copies the row into the display.
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    connect(LabelCombo, &QPushButton::clicked, this, [this] { LabelCombo_Click(); });
    connect(CheckLockProgram, &QCheckBox::clicked, this, [this] { CheckLockProgram_Click(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    Text1->installEventFilter(this);
    Form_Load();
}

QString FrmStore::S(const char* key) const { return ModLanguage::GetString(QLatin1String(key)); }

// Called last in the constructor, since it needs all widgets and connections. It fills the list,
// shows or hides the parts for store or recall, and then sets captions and sizes.
void FrmStore::Form_Load() {
    m_store = ModCommon::StoreMode == 1;
    const ProgramListRecord& list = ModVar::ProgramLists[m_dev];
    const bool admin = list.AdminState != 0;
    const bool connected = Programs::IsConnected(m_dev);

    Label2[2]->hide();
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
    // Filling the list and choosing a row can emit currentRowChanged; List1_Click ignores it while
    // StoreBusy is -1.
    ModRxTx::StoreBusy = -1;
    List1->clear();
    for (int p = 0; p < kPrograms; ++p)
        List1->addItem(ModCommon::TwoDigitText(p + 1) + QStringLiteral(": ") +
                       list.ProgramNames[p]);
    // The low seven bits are the zero-based memory number, and a number past the list selects the
    // first row. A value of 140 gives 140 & 127 = 12, shown as 13; a value of 60 gives row 0.
    const int n = ModVar::DeviceSettings[m_dev][SF::kCurrentProgram] & 127;
    List1->setCurrentRow(n <= 49 ? n : 0);
    ModRxTx::StoreBusy = 0;

    LabelButton[0]->setEnabled(connected);
    QPalette pal = LabelButton[0]->palette();
    pal.setColor(QPalette::ButtonText, connected ? Qt::black : QColor(0x40, 0x40, 0x40));
    LabelButton[0]->setPalette(pal);
    LabelButton[0]->setText(S(m_store ? "StrSTORE" : "StrRECALL"));
    if (!m_store) {
        FrameCombo1->hide();
        Label2[0]->hide();
        Label2[1]->hide();
        Text1->setEnabled(false);
        Text1->hide();  // right of the narrower recall form
        LabelLock->hide();
        CheckLockProgram->hide();
        List1->setToolTip(QString());
        setWindowTitle(S("StrRecallProgram"));
        Panel->hide();
        LabelButton[2]->hide();
    } else {
        // The row text starts with two digits, a colon and a space, so skipping four characters
        // leaves the name.
        Text1->setText(List1->currentItem() ? List1->currentItem()->text().mid(4) : QString());
        Text1->show();
        FrameCombo1->show();
        LabelComboFix->setText(QString::number(List1->currentRow() + 1));
        List1->setToolTip(S("StrDoubleclicktocopyname"));
        CheckLockProgram->setVisible(admin);
        // The row was chosen while StoreBusy was set, so its lock state has to be shown
        // explicitly.
        ShowProgramLock(qint16(List1->currentRow()));
        setWindowTitle(S("StrStoreProgram"));
        Panel->setVisible(list.AdminState == 1);
        if (list.AdminState == 1) Panel->SetUp(m_dev);
        LabelButton[2]->setVisible(list.AdminState == 1 && Panel->PanelMode == 2);
    }
    Label3->setText(S("StrMemoryProgram"));
    Label2[0]->setText(S("StrSelectPosition"));
    Label2[1]->setText(S("StrEditName"));
    Label2[2]->setText(QStringLiteral("Please wait: reading program........."));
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
    // The panel starts at 5400 and is 3600 high, so 9120 puts the buttons 120 below it.
    const double buttonsTop = withPanel ? 9120 : 5400;
    for (int i = 0; i < 3; ++i)
        UiLayout::Place(LabelButton[i], 120 + 1500 * i, buttonsTop, 1380, 400);
    resize(UiLayout::Px(withPanel ? 8500 : (m_store ? 6600 : 3900)),
           UiLayout::Px(buttonsTop + 600));
}

bool FrmStore::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const QString typed = dynamic_cast<QKeyEvent*>(event)->text();
        // Keys without printable text, such as Backspace or the arrows, go on to the text box. A
        // refused character empties the box and is swallowed.
        if (!typed.isEmpty() && typed[0].isPrint() && !Admitted(typed[0])) {
            Text1->clear();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmStore::Text1_Change() {
    const QString t = Text1->text();
    // Pasted text does not come through the key filter. Only the first character is tested here;
    // CheckName tests the whole name before a store. Clearing the box calls this method once more
    // with an empty text, which ends the chain.
    if (!t.isEmpty() && !Admitted(t[0])) Text1->clear();
}

// Memory list and number box ----------------------------------------------------------

void FrmStore::ShowProgramLock(qint16 p) {
    // An empty selection arrives as -1 and leaves the display as it is.
    if (p < 0 || p >= kPrograms) return;
    const ProgramListRecord& list = ModVar::ProgramLists[m_dev];
    if (list.AdminState != 0) {
        ModRxTx::StoreBusy = -1;
        CheckLockProgram->setChecked(list.ProgramFlags[p] == 1);
        ModRxTx::StoreBusy = 0;
        // setChecked emits no clicked signal, so the tick colour has to be refreshed by a direct
        // call.
        CheckLockProgram_Click();
        LabelLock->hide();
    } else {
        LabelLock->setVisible(list.ProgramFlags[p] == 1);
    }
}

void FrmStore::CheckLockProgram_Click() { Programs::ShowTickState(CheckLockProgram); }

void FrmStore::List1_Click() {
    if (ModRxTx::StoreBusy == -1) return;
    ModRxTx::StoreBusy = -1;
    LabelComboFix->setText(QString::number(List1->currentRow() + 1));
    ModRxTx::StoreBusy = 0;
    ShowProgramLock(qint16(List1->currentRow()));
}

void FrmStore::List1_DblClick() {
    if (ModRxTx::StoreBusy == -1 || !List1->currentItem()) return;
    // Only a double click replaces the edited name; a single click moves the target memory and
    // keeps the name.
    Text1->setText(List1->currentItem()->text().mid(4));
    List1_Click();
}

void FrmStore::PresetMenuItemSelected(qint16 index) {
    if (index < 0 || index >= kPrograms || List1->currentRow() == index) return;
    // With the guard set, List1_Click ignores the row change, so its two display updates are made
    // here instead.
    ModRxTx::StoreBusy = -1;
    List1->setCurrentRow(index);
    ModRxTx::StoreBusy = 0;
    LabelComboFix->setText(QString::number(List1->currentRow() + 1));
    ShowProgramLock(qint16(List1->currentRow()));
}

void FrmStore::LabelCombo_Click() {
    if (!m_menu.Menu || !m_menu.Items) return;
    for (int k = 0; k < 5; ++k) {
        const auto& items = (*m_menu.Items)[k];
        for (int i = 0; i < 10 && i < int(items.size()); ++i) {
            QAction* a = items[i];
            a->setVisible(true);
            // Each of the five groups covers ten memories: group 2, item 3 is labelled 24 and
            // stands for row 23.
            a->setText(QString::number(10 * k + i + 1));
            a->setCheckable(true);
            a->setChecked(10 * k + i == List1->currentRow());
        }
    }
    // The button's geometry is relative to the frame, so the frame has to map it to the screen.
    // popup() returns at once, without waiting for a choice.
    m_menu.Menu->popup(FrameCombo1->mapToGlobal(LabelCombo->geometry().bottomLeft()));
}

// Actions -----------------------------------------------------------------------------

void FrmStore::ButtonAction(qint16 index) {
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

// Disables the whole dialog during a transfer, so no second action can be started from it. A call
// with true needs a matching call with false on the same path.
void FrmStore::Busy(qint16 index, bool on) {
    LabelButton[index]->setCursor(UiLayout::PointerCursor(on ? 11 : 99));
    setEnabled(!on);
}

// Tests the trimmed name, so one made of spaces is refused. The text itself is not trimmed:
// StorePath passes it on with its leading spaces.
bool FrmStore::CheckName() {
    const QString name = Text1->text().trimmed();
    bool ok = !name.isEmpty();
    if (ok && !std::all_of(name.begin(), name.end(), Admitted)) {
        Text1->clear();
        ok = false;
    }
    if (!ok)
        Platform::MsgBox(S("StrPleaseinputavalidname"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, S("StrStoreProgram"));
    return ok;
}

// Checks everything that can be refused before it asks the user, and writes to the device only
// after a yes. Without administrator state just the name is written before the store; otherwise
// the overwrite flag and the panel's password and locks go first. Once the transfer has been tried
// the dialog closes, whether it worked or not.
void FrmStore::StorePath() {
    const qint16 p = qint16(List1->currentRow());
    if (!Programs::IsConnected(m_dev) || p < 0 || p >= kPrograms) return;
    if (!CheckName()) return;
    const ProgramListRecord& list = ModVar::ProgramLists[m_dev];
    const auto ask = [this] {
        return Platform::MsgBox(S("StrAreyuoSure"), Platform::MsgButtons::YesNo,
                                Platform::MsgIcon::None,
                                S("StrStoreProgram")) == Platform::MsgResult::Yes;
    };
    if (list.AdminState == 0) {
        // A memory whose flag is 1 can be overwritten only in the administrator branch below,
        // which has no such test.
        if (list.ProgramFlags[p] == 1) {
            Platform::MsgBox(S("StrLockedProgram"), Platform::MsgButtons::Ok,
                             Platform::MsgIcon::Exclamation, S("StrStoreProgram"));
            return;
        }
        if (!ask()) return;
        Busy(0, true);
        // The result can be ignored here because StoreToMemory shows its own failure message.
        StoreToMemory(p, Text1->text());
        Busy(0, false);
        accept();
        return;
    }

    // Worked out before the question, so a rejected password ends the store with nothing written
    // and the dialog still open.
    const auto locks = Programs::StoreLockWriteFor(m_dev, Panel->Inputs());
    if (!locks) return;
    if (!ask()) return;
    const quint8 flag = CheckLockProgram->isChecked() ? 1 : 0;
    Busy(0, true);
    // Must be taken before the first write: SettleFailedStep needs the state held before the step
    // that failed.
    const ModDevice::HeldState before = ModDevice::TakeHeldState(m_dev);
    bool ok;
    {
        const QuietLink quiet;
        const std::array<quint8, 1> flagByte{flag};
        // The flag belongs to the live program and reaches the memory with the store command, so
        // it must be written first. A write counts only if the device is still connected
        // afterwards.
        ok =
            ModDevice::WriteBlock(m_dev, kFlagAddress, 1, flagByte) && Programs::IsConnected(m_dev);
        // The list takes the flag over when the memory has been stored.
        if (ok) ModVar::ProgramImages[m_dev][PF::kFlag] = flag;
        // Address 0 means there is nothing to write, as in panel mode 1, where password and locks
        // stay as they are.
        if (ok && locks->Address != 0) {
            ok = ModDevice::WriteBlock(m_dev, locks->Address, locks->Length, locks->Bytes) &&
                 Programs::IsConnected(m_dev);
            // The image is changed only after the device took the bytes. Subtracting the base
            // turns the device address back into an image offset.
            if (ok)
                std::copy_n(locks->Bytes.begin(), locks->Length,
                            ModVar::ProgramImages[m_dev].begin() + (locks->Address - kNameAddress));
        }
        ModCommon::LastResult = ok ? 0 : -1;
    }
    if (ok) {
        StoreToMemory(p, Text1->text());
    } else {
        // The device may have taken some of the writes, so its state is settled before the failure
        // is shown.
        SettleFailedStep(before);
        ReportStoreFailed();
    }
    m_views.ApplyModelAndLockState(m_dev);
    Busy(0, false);
    accept();
}

// Writes the name into the live program, sends the store command for memory p and then brings the
// local copies up to date. It returns false after showing a message, except for an invalid slot or
// memory, which it refuses silently.
bool FrmStore::StoreToMemory(qint16 p, const QString& name) {
    if (!ModVar::IsValidSlot(m_dev) || p < 0 || p >= kPrograms) return false;
    // Pads short names and cuts long ones, so there are exactly 16 characters for the loop below.
    const QString padded = name.leftJustified(16, QLatin1Char(' '), true);
    std::array<quint8, 16> bytes{};
    for (int k = 0; k < 16; ++k) bytes[k] = Platform::CharToCp1252(padded[k]).value_or(' ');
    ProgressBar1->setMaximum(7);
    ProgressBar1->setValue(0);
    ProgressBar1->show();

    const bool online = Programs::IsConnected(m_dev);
    const ModDevice::HeldState before = ModDevice::TakeHeldState(m_dev);
    bool ok;
    {
        // The scope ends before the failure handling, so the link layer's messages are held back
        // just for these two transfers.
        const QuietLink quiet;
        ok = online && ModDevice::WriteBlock(m_dev, kNameAddress, 16, bytes) &&
             Programs::IsConnected(m_dev);
        if (ok) {
            std::copy(bytes.begin(), bytes.end(), ModVar::ProgramImages[m_dev].begin() + PF::kName);
            ProgressBar1->setValue(ProgressBar1->value() + 1);
            // Sent only after the name was written, as the device stores whatever the live program
            // holds at this moment. A return of 0 means success.
            ok = ModRxTx::SendCommand(m_dev, ModRxTx::CmdStoreProgram, quint8(p), 0, 0, 0, 0, 0, 0,
                                      0) == 0 &&
                 Programs::IsConnected(m_dev);
        }
    }
    // The command may have been carried out although its answer was lost. With no connection at
    // the start nothing was sent, so there is nothing to look for.
    if (!ok && online) ok = StoredAfterAll(p, padded, before);
    if (!ok) {
        ReportStoreFailed();
        return false;
    }
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    ModVar::ProgramLists[m_dev].ProgramNames[p] = padded;
    // The memory took the live program's not-overwritable flag with it.
    ModVar::ProgramLists[m_dev].ProgramFlags[p] = ModVar::ProgramImages[m_dev][PF::kFlag];
    // The live program now equals memory p, so p becomes the current one, and the caption below is
    // built after this change.
    ModVar::DeviceSettings[m_dev][SF::kCurrentProgram] = quint8(p);
    Programs::SetProgramTitle(m_dev, Programs::MemoryProgramCaption(m_dev), m_views);
    return true;
}

// Returns true only if the device state was read back after the lost reply; the views are then
// refreshed, since the local data may have changed. With another outcome the caller has to treat
// the step as failed.
bool FrmStore::SettleFailedStep(const ModDevice::HeldState& before) {
    if (ModDevice::SettleLostReply(m_dev, before, false) != ModDevice::Settled::ReadBack)
        return false;
    Programs::RefreshAfterProgramChange(m_dev, m_views);
    return true;
}

// The order matters: the name list and the current program can be trusted as evidence only after a
// read-back. The name is compared in its padded form, so a four-letter name has to match with its
// 12 spaces.
bool FrmStore::StoredAfterAll(qint16 p, const QString& padded, const ModDevice::HeldState& before) {
    return SettleFailedStep(before) && ModVar::ProgramLists[m_dev].ProgramNames[p] == padded &&
           RunsMemory(p);
}

bool FrmStore::RunsMemory(qint16 p) {
    // The cheap test of the number comes first and saves reading the memory when the device is on
    // another one.
    if ((ModVar::DeviceSettings[m_dev][SF::kCurrentProgram] & 127) != p) return false;
    const QuietLink quiet;
    if (!ModDevice::ReadStoredProgram(m_dev, p)) return false;
    const ModVar::ProgramImage& live = ModVar::ProgramImages[m_dev];
    // An equal number is not proof enough, as the live program may have been edited since. Its
    // block is therefore compared byte by byte with the memory's, which is expected in ProgramCopy
    // after the read.
    return std::equal(live.begin(), live.begin() + ModVar::kProgramBlockSize,
                      ModVar::ProgramCopy.begin());
}

void FrmStore::ReportStoreFailed() {
    Platform::MsgBox(ModDevice::DeviceLine(m_dev) + S("StrStoreFailed"), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation, S("StrStoreProgram"));
}

// Asks first because a recall replaces the live settings. RecallFromMemory reports its own
// failure, so the dialog closes after either result.
void FrmStore::RecallPath() {
    const qint16 p = qint16(List1->currentRow());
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

bool FrmStore::RecallFromMemory(qint16 p) {
    if (!ModVar::IsValidSlot(m_dev) || p < 0 || p >= kPrograms) return false;
    Label2[2]->show();
    // Draws the wait text at once; otherwise it would stay unpainted until control returns to the
    // event loop.
    Label2[2]->repaint();
    const bool online = Programs::IsConnected(m_dev);
    const ModDevice::HeldState before = ModDevice::TakeHeldState(m_dev);
    bool readBack = false;
    bool ok;
    {
        const QuietLink quiet;
        ok = online &&
             ModRxTx::SendCommand(m_dev, ModRxTx::CmdRecallProgram, quint8(p), 0, 0, 0, 0, 0, 0,
                                  0) == 0 &&
             Programs::IsConnected(m_dev);
        // Remembered apart from ok: if the block arrives but the filter taps fail, the recall
        // counts as failed, yet the views must still show the new program.
        readBack = ok && ModDevice::ReadProgramBlock(m_dev, 0);
        ok = readBack;
        // Reads channels 4 to 7 and stops at the first failure.
        for (qint16 ch = 4; ok && ch < 8; ++ch) ok = ModDevice::ReadFirTaps(m_dev, ch);
        ModCommon::LastResult = ok ? 0 : -1;
    }
    // An answer lost on the way: the amplifier, found again, is read whole and counts as having
    // recalled the memory when it runs it.
    if (!ok && online && SettleFailedStep(before)) {
        const QuietLink quiet;
        // The settings are read first because RunsMemory takes the current program number from
        // them.
        readBack = ModDevice::ReadSettingsBlock(m_dev, 0) && ModDevice::ReadProgramBlock(m_dev, 0);
        ok = readBack;
        for (qint16 ch = 4; ok && ch < 8; ++ch) ok = ModDevice::ReadFirTaps(m_dev, ch);
        // Reading back works even if the recall command never arrived. In that case the device
        // still runs its former program, and this test keeps the recall from counting as done.
        ok = ok && RunsMemory(p);
    }
    if (readBack) {
        ModDevice::RefreshTileName(m_dev);
        Programs::RefreshAfterProgramChange(m_dev, m_views);
    }
    if (!ok) {
        Platform::MsgBox(ModDevice::DeviceLine(m_dev) + S("StrRecallFailed"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         S("StrRecallProgram"));
        return false;
    }
    // The normal path reads only the program block and the taps, so the current number in the
    // settings is set here, before the caption is built from it.
    ModVar::DeviceSettings[m_dev][SF::kCurrentProgram] = quint8(p);
    Programs::SetProgramTitle(m_dev, Programs::MemoryProgramCaption(m_dev), m_views);
    return true;
}
