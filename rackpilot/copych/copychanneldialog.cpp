// The copy-channel dialog: side, source, destinations and blocks, refusals and locks.
#include "rackpilot/copych/copychanneldialog.h"

#include <QLabel>
#include <QPalette>
#include <algorithm>
#include <vector>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/mainwin/lostreplywatch.h"

namespace {
namespace SF = DeviceTables::SettingsField;

constexpr quint32 kButtonBack = 0x141414;
constexpr int kHideAllOutputs = 15;  // bit of the device's locked-function word
constexpr int kOutputOffset = 4;     // outputs are channels 4..7 towards the copy
constexpr qint16 kBusyPointer = 11, kHandPointer = 99;

// The letter's own length is passed on because a string_view need not end in a null character.
// Callers give 0..3 for inputs and 4..7 for outputs.
QString Letter(std::size_t i) {
    const std::string_view v = ChannelMarks::ChannelLetters[i];
    return QString::fromLatin1(v.data(), qsizetype(v.size()));
}

// Lock bit and the output blocks it refuses; gain and polarity go together.
struct LockRule {
    int Bit;
    // Indexes into the block flags. A rule for a single block names it twice, so the test and the
    // marking need no special case.
    std::array<int, 2> Blocks;
};
// Mute (1) and speaker drive (7) appear in no rule, so a lock bit never refuses them here.
constexpr LockRule kLockRules[] = {
    {0, {6, 6}},  // peak limiter
    {1, {5, 5}},  // RMS compressor
    {3, {4, 4}},  // crossover, FIR and alignment delay
    {4, {3, 3}},  // delay
    {5, {0, 2}},  // gain and polarity
    {7, {8, 8}},  // PEQ
};

// The parent owns the button, as usual in Qt, so nothing here deletes it. Positions and widths are
// in design units, not pixels.
FlatPushButton* MakeButton(QWidget* parent, const QString& caption, double left, double top,
                           double width) {
    auto* b = new FlatPushButton(parent);
    b->Initialize(caption, 8, QString(), 0, kButtonBack, 0, true, 285, float(width));
    UiLayout::Place(b, left, top, width, 285);
    return b;
}

QLabel* MakeLabel(QWidget* parent, double left, double top, double width) {
    auto* l = new QLabel(parent);
    l->setFont(UiLayout::DesignFont(8, true));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, UiLayout::kCaption);
    l->setPalette(p);
    UiLayout::Place(l, left, top, width, 285);
    return l;
}
}  // namespace

qint16 CopyChannelDialog::SourceChannel = 0;
std::array<qint16, 8> CopyChannelDialog::DestSelected{};

void CopyChannelDialog::ResetState() {
    SourceChannel = 0;
    DestSelected.fill(0);
}

// Views, curves and texts are kept as references and must outlive the dialog.
CopyChannelDialog::CopyChannelDialog(qint16 device, AutoUpdates::LiveViews& views,
                                     PlotCurves::CurveStore& curves, const LanguageTexts& texts,
                                     QWidget* parent)
    : QDialog(parent), m_device(device), m_views(views), m_curves(curves), m_texts(texts) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setFixedSize(UiLayout::Px(6300), UiLayout::Px(4800));
    Form_Load();
}

// Called once by the constructor. A further call would build a second set of buttons and labels
// over the first and clear the block choices.
void CopyChannelDialog::Form_Load() {
    const LanguageTable::TextOf S{m_texts.Table};
    // The captions stand in block flag order, because the same index picks the flag, the button
    // and the caption.
    InputBlockCaptions = {S("StrGAIN"), m_texts.Mute,           m_texts.Polarity,
                          S("StrGATE"), S("StrLOUDNESSFILTER"), m_texts.Equalizer};
    OutputBlockCaptions = {S("StrGAIN"),        m_texts.Mute,         m_texts.Polarity,
                           S("StrDELAY"),       S("StrOUTMODE"),      S("StrRMSCOMPRESSOR"),
                           S("StrPEAKLIMITER"), m_texts.SpeakerDrive, m_texts.Equalizer};
    // Both counts must be known before ShowSide runs, as ChannelCount reads them to decide which
    // channel buttons are visible.
    InputCount = DeviceSlots::GetInputCount(m_device);
    // The source is shared by both sides, so it is checked against the smaller count: with 2
    // inputs and 4 outputs a kept source of 3 falls back to 0.
    OutputCount = DeviceSlots::GetOutputCount(m_device);
    // A source kept from a device with more channels would be a hidden channel here.
    if (SourceChannel < 0 || SourceChannel >= std::min(InputCount, OutputCount)) SourceChannel = 0;

    BtnInOut[0] = MakeButton(this, S("StrINPUT"), 120, 600, 1335);
    BtnInOut[1] = MakeButton(this, S("StrOUTPUT"), 1575, 600, 1335);
    for (int i = 0; i < 4; ++i) {
        const QString letter = Letter(std::size_t(i));
        BtnSrc[i] = MakeButton(this, letter, 120 + 510 * i, 1500, 465);
        BtnDst[i] = MakeButton(this, letter, 120 + 510 * i, 2400, 465);
        BtnSrc[i]->setVisible(i < InputCount);
        BtnDst[i]->setVisible(i < InputCount);
    }
    // Created at the output side's rows with its captions; ShowSide moves and renames them for the
    // side shown.
    for (int i = 0; i < 9; ++i)
        BtnEn[i] = MakeButton(this, OutputBlockCaptions[i], 3100, 1110 + 390 * i, 2985);
    ActionButtons[0] = MakeButton(this, S("StrCOPY"), 120, 4200, 945);
    ActionButtons[1] = MakeButton(this, S("StrCLOSE"), 1185, 4200, 945);
    for (int i = 0; i < 2; ++i)
        connect(BtnInOut[i], &FlatPushButton::Click, this,
                [this, i] { BtnInOut_Click(qint16(i)); });
    for (int i = 0; i < 4; ++i) {
        connect(BtnSrc[i], &FlatPushButton::Click, this, [this, i] { BtnSrc_Click(qint16(i)); });
        connect(BtnDst[i], &FlatPushButton::Click, this, [this, i] { BtnDst_Click(qint16(i)); });
    }
    for (int i = 0; i < 9; ++i)
        connect(BtnEn[i], &FlatPushButton::Click, this, [this, i] { BtnEn_Click(qint16(i)); });
    for (int i = 0; i < 2; ++i)
        connect(ActionButtons[i], &FlatPushButton::Click, this,
                [this, i] { ActionButtons_Click(qint16(i)); });

    InputBlockSelected.fill(0);
    OutputBlockSelected.fill(0);
    Side = 0;
    // Needs the buttons, captions, counts and cleared flags from above, since it touches them all.
    ShowSide(0);

    // Entries 0 and 1 of SectionCaptions stay null, so a loop over the array has to skip them.
    SectionCaptions[3] = MakeLabel(this, 120, 120, 6000);
    SectionCaptions[2] = MakeLabel(this, 120, 1200, 2300);
    SectionCaptions[4] = MakeLabel(this, 120, 2100, 2300);
    SectionCaptions[5] = MakeLabel(this, 3100, 810, 2985);
    SectionCaptions[3]->setText(S("StrCOPYCHANNEL"));
    SectionCaptions[2]->setText(S("StrSOURCE"));
    SectionCaptions[4]->setText(S("StrDEST"));
    SectionCaptions[5]->setText(S("StrPARAMETERS"));
    setWindowTitle(S("StrCOPY"));
}

// Expects i within the side: 1 gives letter entry 1 for inputs and entry 5 for outputs.
QString CopyChannelDialog::ChannelCaption(qint16 i) const {
    return Letter(std::size_t(i + (Side == 0 ? 0 : kOutputOffset)));
}

// Loads the side's kept block flags into BlockSelected. The flags of the side being left need no
// saving, because ShowBlock stored them at each click.
void CopyChannelDialog::ShowSide(qint16 side) {
    const LanguageTable::TextOf S{m_texts.Table};
    // Set before the buttons are drawn: ChannelCaption and ChannelCount both depend on it.
    Side = side;
    BtnInOut[0]->eStatus(side == 0 ? 1 : 0, S("StrINPUT"));
    BtnInOut[1]->eStatus(side == 1 ? 1 : 0, S("StrOUTPUT"));
    ShowChannelButtons();
    for (qint16 i = 0; i < 4; ++i) {
        BtnSrc[i]->setVisible(i < ChannelCount());
        BtnDst[i]->setVisible(i < ChannelCount());
    }
    if (side == 0) {
        for (int i = 0; i < 6; ++i) {
            // The six input blocks start two rows lower than the output blocks and end at 1890 +
            // 390 x 5 = 3840, the same bottom row as the output PEQ.
            UiLayout::SetTop(BtnEn[i], 1890 + 390 * i);
            BlockSelected[i] = InputBlockSelected[i];
            BtnEn[i]->eStatus(BlockSelected[i], InputBlockCaptions[i]);
            BtnEn[i]->show();
        }
        // Flags 6..8 keep their last output values while hidden; CopySequence looks at the first
        // six alone when it asks whether an input block was chosen.
        for (int i = 6; i < 9; ++i) BtnEn[i]->hide();
        return;
    }
    for (int i = 0; i < 7; ++i) {
        UiLayout::SetTop(BtnEn[i], 1110 + 390 * i);
        BlockSelected[i] = OutputBlockSelected[i];
        BtnEn[i]->eStatus(BlockSelected[i], OutputBlockCaptions[i]);
        BtnEn[i]->show();
    }
    BlockSelected[7] = 0;  // speaker drive is never offered
    BtnEn[7]->hide();
    // PEQ takes the row that the hidden speaker drive would have had: 1110 + 390 x 7 = 3840.
    UiLayout::SetTop(BtnEn[8], 3840);
    BlockSelected[8] = OutputBlockSelected[8];
    BtnEn[8]->eStatus(BlockSelected[8], OutputBlockCaptions[8]);
    BtnEn[8]->show();
}

void CopyChannelDialog::ShowChannelButtons() {
    for (qint16 i = 0; i < 4; ++i) {
        BtnSrc[i]->eStatus(i == SourceChannel ? 1 : 0, ChannelCaption(i));
        ShowDestination(i);
    }
}

// Redraws both rows, not just the new source: the old source's destination button shows its kept
// flag again and the new one's goes off.
void CopyChannelDialog::SelectSource(qint16 n) {
    SourceChannel = n;
    ShowChannelButtons();
}

// The source is drawn as unselected, but its flag in DestSelected is kept and shows again once
// another source is picked.
void CopyChannelDialog::ShowDestination(qint16 n) {
    BtnDst[n]->eStatus(n == SourceChannel ? 0 : DestSelected[n], ChannelCaption(n));
}

// Also stores the flag in the array of the shown side, which is what lets a choice survive a
// change of side.
void CopyChannelDialog::ShowBlock(qint16 n) {
    BtnEn[n]->eStatus(BlockSelected[n],
                      Side == 0 && n < 6 ? InputBlockCaptions[n] : OutputBlockCaptions[n]);
    (Side == 0 ? InputBlockSelected : OutputBlockSelected)[n] = BlockSelected[n];
}

// Going to the outputs is refused while the hide bit is set and AdminState is 0; the dialog then
// stays on its side. Going back to the inputs is never refused.
void CopyChannelDialog::BtnInOut_Click(qint16 n) {
    const LanguageTable::TextOf S{m_texts.Table};
    const DeviceTables::SettingsBlock& s = DeviceTables::DeviceSettings[m_device];
    if (n == 1 &&
        BitBytes::GetBit32(kHideAllOutputs, 0, 0, s[SF::kLockedFunctions],
                           s[SF::kLockedFunctions + 1]) == 1 &&
        DeviceTables::ProgramLists[m_device].AdminState == 0) {
        Platform::MsgBox(S("StrOutputchannelsareLocked"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, S("StrCOPY"));
        return;
    }
    if (n != Side) ShowSide(n);
}

void CopyChannelDialog::BtnSrc_Click(qint16 n) {
    if (n != SourceChannel) SelectSource(n);
}

void CopyChannelDialog::BtnDst_Click(qint16 n) {
    // A channel cannot be copied to itself, so the click leaves its kept flag alone.
    if (n == SourceChannel) return;
    DestSelected[n] = qint16(1 - DestSelected[n]);
    ShowDestination(n);
}

void CopyChannelDialog::BtnEn_Click(qint16 n) {
    // The toggle relies on flags being 0 or 1.
    BlockSelected[n] = qint16(1 - BlockSelected[n]);
    ShowBlock(n);
}

void CopyChannelDialog::ActionButtons_Click(qint16 n) {
    if (n == 1)
        accept();
    else if (n == 0)
        CopySequence();
}

// Reads BlockSelected as output blocks, so the output side must be shown. The array is cleared
// first, so the early returns leave nothing marked.
void CopyChannelDialog::CheckLockedParam(qint16 device, qint16 channel) {
    BlockLocked.fill(0);
    if (channel < 4 || channel > 7) return;
    if (LockRules::IsAdminEditAllowed(device) == 1) return;
    for (const LockRule& r : kLockRules) {
        // One chosen block is enough for its pair: with gain alone selected and bit 5 locked, both
        // gain (0) and polarity (2) are marked and named in the refusal.
        if (BlockSelected[r.Blocks[0]] != 1 && BlockSelected[r.Blocks[1]] != 1) continue;
        if (LockRules::IsLockedAny(device, r.Bit) == 0) continue;
        BlockLocked[r.Blocks[0]] = 1;
        BlockLocked[r.Blocks[1]] = 1;
    }
}

// Checks blocks, then destinations, then locks, and asks for confirmation last; until the user
// answers yes, neither image nor device is touched.
void CopyChannelDialog::CopySequence() {
    const LanguageTable::TextOf S{m_texts.Table};
    const int blocks = Side == 0 ? 6 : 9;
    const auto refuse = [&S](const QString& text) {
        Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         S("StrCantCopy"));
    };
    bool anyBlock = false;
    for (int i = 0; i < blocks; ++i) anyBlock = anyBlock || BlockSelected[i] == 1;
    if (!anyBlock) return refuse(S("StrPleaseselectaparameter"));
    // Only channels the device has count: a flag kept from a larger device is not a target.
    std::vector<qint16> targets;
    // With source 0, flags on 0, 1 and 3 and three channels on the side, the targets are just
    // channel 1: 0 is the source and 3 does not exist.
    for (qint16 j = 0; j < ChannelCount(); ++j)
        if (DestSelected[j] == 1 && j != SourceChannel) targets.push_back(j);
    if (targets.empty()) return refuse(S("StrPleaseselectadestinationchannel"));
    if (Side == 1) {
        // The lock bits are looked up per device, not per channel, so checking the source covers
        // the destinations too.
        CheckLockedParam(m_device, qint16(SourceChannel + kOutputOffset));
        QString captions;
        for (int k = 0; k < 9; ++k)
            if (BlockLocked[k] == 1) captions += OutputBlockCaptions[k] + QStringLiteral(", ");
        if (!captions.isEmpty())
            return refuse(S("StrThefollowingparameter") + QStringLiteral(" ") + captions +
                          S("Strarelocked"));
    }
    if (Platform::MsgBox(
            S("StrAreyuoSure"), Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
            S(Side == 0 ? "StrCopyInput" : "StrCopyOutput")) != Platform::MsgResult::Yes)
        return;
    ActionButtons[0]->eStatus(1, S("StrCOPY"));
    ActionButtons[0]->myWait(kBusyPointer);
    // Keeps clicks away from the flags and the copy button while the device is being written; it
    // must be undone on the way out, whether or not the copy succeeded.
    setEnabled(false);
    const qint16 offset = Side == 0 ? 0 : kOutputOffset;
    // Index within the side of the destination that failed, -1 for none. With targets 1, 2 and 3
    // and a failure at 2, channel 1 stays copied, 3 is not started and the message names 2.
    qint16 failed = -1;
    {
        // A command the amplifier left unanswered: what it holds is read back once the copy
        // stopped (or once it answers again).
        AfterLostReply::ChangeScope change(m_curves.DeviceHooks, m_views, m_device);
        for (qint16 j : targets) {
            // What the device took stays; the rest of this and later destinations is not copied.
            if (!BlockCommands::CopyChannel(m_curves, m_device, qint16(SourceChannel + offset),
                                            qint16(j + offset), BlockSelected, m_views)) {
                failed = j;
                break;
            }
        }
    }
    // Comes after the change scope has closed, so the dialog takes input again when that scope's
    // end work is done.
    setEnabled(true);
    ActionButtons[0]->myWait(kHandPointer);
    ActionButtons[0]->eStatus(0, S("StrCOPY"));
    if (failed >= 0)
        Platform::MsgBox(S("StrCopyFailed") + QStringLiteral(" ") + ChannelCaption(failed),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         S("StrCantCopy"));
}
