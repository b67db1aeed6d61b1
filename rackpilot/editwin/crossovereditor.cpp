// Crossover mode and FIR of the selected output: the mode and window popups, the FIR panel's
// handlers, the FIR upload, and the section's entries shown from the image.
#include "rackpilot/editwin/crossovereditor.h"

#include <QLineEdit>
#include <algorithm>
#include <array>
#include <optional>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "common/widgets/updownstepper.h"
#include "platform/color.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dspmath/crossoverquestion.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editscope.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/pictureclick.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/editwin/xoverdisplay.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/typedentry.h"

namespace {
namespace PF = DeviceTables::ProgramField;

// Typed and stepped values are clamped to these limits, not rejected: 600 taps become 512 and a
// band edge of 100 becomes 250.
constexpr int kMinTaps = 1, kMaxTaps = 512;
constexpr int kMinFirFreq = 250, kMaxFirFreq = 20000;
using XoverImage::EditsOutput;
using XoverImage::kAttenuationOffset;
using XoverImage::PutWord;
using XoverImage::Word;
// Handed to the entry filters by address. At namespace scope it lives as long as the program, so
// the pointer stays valid however long a filter keeps it.
constexpr bool kNoDecimalComma = false;  // the entries take whole numbers only

// Per window: the step that choosing it stores, and whether its attenuation can be edited
// (those keep the step, or take 59 when the entry was disabled before).
struct WindowRule {
    quint8 Step;
    bool Editable;
};
// Indexed by the window number in kFirWindow, so the order must match Language.FirWindowNames and
// the length must match the range 0 to 10 that WinTypeSelectedItem accepts. Window 3, for example,
// stores step 22 and locks the attenuation entry.
constexpr std::array<WindowRule, 11> kWindowRules = {{{0, false},
                                                      {59, true},
                                                      {59, true},
                                                      {22, false},
                                                      {32, false},
                                                      {54, false},
                                                      {87, false},
                                                      {51, false},
                                                      {91, false},
                                                      {43, false},
                                                      {59, true}}};

// Gives -1 for a slot that is not valid. The handlers pass the result through EditsOutput before
// they use ch - 4 as an offset.
qint16 SelectedOutput(const DeviceSlots::SlotState& state, qint16 d) {
    return DeviceTables::IsValidSlot(d) ? state.SelChannel[d] : -1;
}

bool Lost(qint16 d, bool wasOnline) {
    // Connected is -1 while the device is there. A device that was offline from the start is not
    // lost, so edits made offline run through to the end.
    return wasOnline && DeviceTables::DeviceTable[d].Connected != -1;
}

// The output's crossover state, to put back when a step is refused or fails.
struct SavedOutput {
    DeviceTables::ProgramImage Image;
    DeviceTables::FirTapRecord Taps;
};
SavedOutput Save(qint16 d, int o) {
    // The image copy covers the whole device and not just output o, while the tap record is that
    // output's alone. Restore therefore also takes back changes made to other image fields since
    // the copy, and needs the same d and o.
    return {DeviceTables::ProgramImages[d], DeviceTables::FirTaps[DeviceTables::FirTapIndex(d, o)]};
}
void Restore(qint16 d, int o, const SavedOutput& s) {
    DeviceTables::ProgramImages[d] = s.Image;
    DeviceTables::FirTaps[DeviceTables::FirTapIndex(d, o)] = s.Taps;
}

// A typed whole number, or nothing after the wrong-value message (also for a number too large
// for 32 bits).
std::optional<qint32> TypedValue(const QLineEdit* box, const LanguageTable::Table& table) {
    const LanguageTable::TextOf S{table};
    const std::optional<qint32> v = ParseTypedInteger(box->text());
    // The optional keeps a typed 0 apart from an entry that cannot be read. On nothing, the
    // callers put the stored value back into the box.
    if (!v)
        Platform::MsgBox(S("StrWrongValue"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, S("StrERROR"));
    return v;
}

void ConnectEnter(QObject* owner, QLineEdit* box, std::function<void()> enter) {
    auto* filter = new TypedEntryFilter(box, false, true, &kNoDecimalComma);
    // With owner as the context, Qt drops the connection when the window is destroyed, so the
    // handler cannot run after that.
    QObject::connect(filter, &TypedEntryFilter::Enter, owner, std::move(enter));
}
}  // namespace

// Wiring ------------------------------------------------------------------------------------

void CrossoverEditor::ConnectCrossoverControls() {
    // The click only opens the menu. The choice comes in later through XoverModeSelectedItem,
    // which reads the slot and channel afresh instead of relying on what was selected here.
    QObject::connect(m_c.ComboXoverMode, &ChoiceBox::Click, m_c.Window, [this] {
        m_dock.ResetCursor();
        const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
        if (!EditsOutput(d, ch)) return;
        MainWindowState::GenericMenuItems menu;
        // The menu has a fixed number of entries, so the ones past the three modes are hidden
        // explicitly. The i < 3 tests also keep the index within the mode names.
        for (int i = 0; i < MainWindowState::kGenericMenuItems; ++i) {
            menu[i].Visible = i < 3;
            menu[i].Checked = i < 3 && DeviceTables::ProgramImages[d][PF::kXoverMode + ch - 4] == i;
            if (i < 3) menu[i].Caption = m_c.Language.XoverModeNames[i];
        }
        EditHandlers::PopupMenuBelow(m_c.Dialogs, m_c.ComboXoverMode, 4, menu);
    });
    QObject::connect(m_c.ComboWinType, &ChoiceBox::Click, m_c.Window, [this] {
        m_dock.ResetCursor();
        const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
        if (!EditsOutput(d, ch)) return;
        MainWindowState::GenericMenuItems menu;
        // Works as for the mode menu, with eleven windows; the check mark goes to the window
        // stored in the image.
        for (int i = 0; i < MainWindowState::kGenericMenuItems; ++i) {
            menu[i].Visible = i < 11;
            menu[i].Checked =
                i < 11 && DeviceTables::ProgramImages[d][PF::kFirWindow + ch - 4] == i;
            if (i < 11) menu[i].Caption = m_c.Language.FirWindowNames[i];
        }
        EditHandlers::PopupMenuBelow(m_c.Dialogs, m_c.ComboWinType, 5, menu);
    });
    QObject::connect(m_c.BtnFirByp, &FlatPushButton::Click, m_c.Window,
                     [this] { BtnFirByp_Click(); });
    for (int k = 0; k < 4; ++k)
        PictureClick::OnClick(m_c.ImgFirType[k], [this, k] { ImgFirType_Click(qint16(k)); });
    // The stepper's first argument is not needed. The value is taken as it comes and clamped in
    // the handler.
    QObject::connect(m_c.UpDownAtt, &UpDownStepper::UpDownClick, m_c.Window,
                     [this](qint16, qint16 value) { UpDownAtt_Change(value); });
    QObject::connect(m_c.UpDownTaps, &UpDownStepper::UpDownClick, m_c.Window,
                     [this](qint16, qint16 value) { UpDownTaps_Change(value); });
    ConnectEnter(m_c.Window, m_c.TextTaps, [this] { TextTaps_Enter(); });
    // One handler serves both band edges; true stands for the low one.
    ConnectEnter(m_c.Window, m_c.TextLoFreq, [this] { TextFreq_Enter(true); });
    ConnectEnter(m_c.Window, m_c.TextHiFreq, [this] { TextFreq_Enter(false); });
}

// Crossover mode -----------------------------------------------------------------------------

bool CrossoverEditor::CrossoverInUse(qint16 device, qint16 channel) {
    // Tells whether a mode change would touch a crossover that is really set, on this output or on
    // one linked to it, since the change is passed on to linked outputs.
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    auto inUse = [&image](int k) {
        // What counts depends on the mode: in mode 0 a slope other than 0, in mode 1 always, in
        // mode 2 an FIR slope other than 0. An unknown mode value counts as not in use.
        switch (image[PF::kXoverMode + k]) {
            case 0:
                return image[PF::kHighPassSlope + k] != 0 || image[PF::kLowPassSlope + k] != 0;
            case 1:
                return true;
            case 2:
                return image[PF::kFirHighPassSlope + k] != 0 ||
                       image[PF::kFirLowPassSlope + k] != 0;
            default:
                return false;
        }
    };
    const int o = channel - 4;
    if (inUse(o)) return true;
    const auto& modes = DeviceTables::ProgramLists[device].LinkMode;
    // Link mode 2 works in pairs, and o ^ 1 finds the partner: 0 with 1, and 2 with 3. Channel 6
    // is output 2, so output 3 is looked at.
    if (modes[channel] == 2) return inUse(o ^ 1);
    // Link mode 1 forms one group, so each other output that is also in mode 1 is looked at;
    // LinkMode is indexed by channel, hence 4 + k.
    if (modes[channel] == 1)
        for (int k = 0; k < 4; ++k)
            if (k != o && modes[4 + k] == 1 && inUse(k)) return true;
    return false;
}

// A change stops at the first step the device did not take: the image keeps what the device
// acknowledged (the link layer has told the user), and nothing goes to the linked outputs.
void CrossoverEditor::XoverModeSelectedItem(qint16 item) {
    const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch) || item < 0 || item > 2) return;
    const int o = ch - 4;
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];
    const int oldMode = image[PF::kXoverMode + o];
    if (item == oldMode) return;
    if (m_c.Choices.WarningNoShow == 0 && CrossoverInUse(d, ch)) {
        // exec runs its own event loop, so other handlers can run while the question is open; Busy
        // marks that time. The earlier value is put back instead of 0, in case this was reached in
        // a stretch that was already busy.
        const qint16 busy = DeviceLink::Busy;
        DeviceLink::Busy = -1;
        CrossoverQuestion warning(m_c.Choices.WarningNoShow, m_c.Language.Table, m_c.Window);
        warning.exec();
        DeviceLink::Busy = busy;
        // Nothing has been written yet, so any answer but yes can simply leave.
        if (warning.Answer() != AskAgainDialog::kYes) return;
    }
    m_dock.ResetCursor();
    // Must come before the first write, as image and type refer to the live table.
    const SavedOutput before = Save(d, o);
    // Remembered now because a link that drops during the steps below has to be told apart from an
    // edit made offline.
    const bool online = DeviceTables::DeviceTable[d].Connected == -1;
    quint8& type = image[PF::kFirType + o];
    if (item == 0) {
        image[PF::kXoverMode + o] = 0;
        type = 4;
        DeviceSlots::ResetFirToFlat(m_c.Curves.DeviceHooks, d, ch);
    } else if (item == 1 && ((oldMode != 2 && type == 4) || (oldMode == 2 && type >= 3))) {
        // Mode 1 keeps a design of type 0 to 2 and otherwise may have to start flat. Coming from
        // mode 2, types 3 and 4 are reset; coming from mode 0, only type 4 is. So mode 2 with type
        // 1 keeps its FIR, while mode 0 with type 4 becomes type 3 with 512 flat taps.
        type = 3;
        DeviceSlots::ResetFirToFlat(m_c.Curves.DeviceHooks, d, ch);
        PutWord(image, PF::kFirTapCountHigh + o, PF::kFirTapCountLow + o, kMaxTaps);
    }
    image[PF::kXoverMode + o] = quint8(item);
    // Shown before the device has answered, so each failure exit below has to draw the section
    // again through ShowXoverFailure.
    BlockCommands::ShowCrossover(m_c, d, ch);
    // The design functions read the image, so the mode, type and tap count must be stored by now.
    // Mode 2 has its own design; modes 0 and 1 share the other one.
    const bool designed = item == 2 ? OutputFir::CalcCrossoverFir(m_c.Curves, d, ch)
                                    : OutputFir::CalcOutputFir(m_c.Curves, m_c.SlotViews, d, ch);
    if (!designed || Lost(d, online)) {
        // Mode, type, tap count and taps go back together; putting back only some of them would
        // leave a mode that does not fit its FIR.
        Restore(d, o, before);
        ShowXoverFailure(d, ch);
        return;
    }
    // Both responses are worked out anew before the plot is refreshed further down.
    FilterMath::CalcCrossoverResponse(m_c.Curves, d, ch, 0);
    FilterMath::CalcCrossoverResponse(m_c.Curves, d, ch, 1);
    const qint16 sent = BlockCommands::SendCrossoverMode(d, ch);
    // The result of the send counts only for a device that was online. Here just the mode byte
    // goes back: restoring the whole saved state would undo FIR fields the device already holds,
    // and the image would no longer match it.
    if (online && (sent != 0 || Lost(d, online))) {
        image[PF::kXoverMode + o] = quint8(oldMode);  // the FIR fields were acknowledged
        ShowXoverFailure(d, ch);
        return;
    }
    // Reached only when each step for this output has succeeded, so linked outputs never get a
    // mode that this one failed to take.
    BlockCommands::ApplyCrossoverModeToLinkedChannels(m_c.Curves, m_c.BlockViews, d, ch);
    PlotCurves::RefreshChannelPlot(m_c.Curves, d, ch);
    BlockCommands::UpdateLatencyAlignment(m_c.BlockViews, d);
    DeviceSlots::ShowFirLatency(m_c.SlotViews, d, ch, image[PF::kXoverMode + o]);
}

// Call it after the image has been put back, since it draws the section, the two responses and the
// plot from what the image holds at that moment.
void CrossoverEditor::ShowXoverFailure(qint16 d, qint16 ch) {
    BlockCommands::ShowCrossover(m_c, d, ch);
    FilterMath::CalcCrossoverResponse(m_c.Curves, d, ch, 0);
    FilterMath::CalcCrossoverResponse(m_c.Curves, d, ch, 1);
    PlotCurves::RefreshChannelPlot(m_c.Curves, d, ch);
}

// FIR upload -------------------------------------------------------------------------------

bool CrossoverEditor::SendFIR(qint16 device, qint16 channel,
                              const OutputFir::FirFieldsBefore* before) {
    return BlockCommands::SendOutputFir(m_c.Curves, m_c.BlockViews, device, channel, before);
}

// A design the engine refuses (it says why) puts the image and tap record back, so nothing
// differs from the device; so does an upload the amplifier does not answer.
template <class Change, class Show>
void CrossoverEditor::FirEdit(qint16 d, qint16 ch, Change&& change, Show&& show) {
    // Declared first and so destroyed last: the scope closes after any restore and redraw below.
    const EditHandlers::EditScope scope(m_c);
    const int o = ch - 4;
    const SavedOutput before = Save(d, o);
    // The order matters. The copy is taken before change runs, and show runs before the upload
    // because it may write to the image too, as SetWindowAttenuation does. A write made there is
    // sent with the rest and undone with it.
    change(DeviceTables::ProgramImages[d], o);
    show();
    if (!SendFIR(d, ch)) {
        // show has already put the new value on the panel, so the section is drawn again from the
        // restored image.
        Restore(d, o, before);
        BlockCommands::ShowCrossover(m_c, d, ch);
    }
}

void CrossoverEditor::BtnFirByp_Click() {
    const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch)) return;
    m_dock.ResetCursor();
    const int o = ch - 4;
    const EditHandlers::EditScope scope(m_c);
    quint8& bits = DeviceTables::ProgramImages[d][PF::kFirBypass];
    // One byte holds the bypass bits of the outputs, so only bit o is flipped and the other
    // outputs keep theirs. No taps change, which is why this does not go through FirEdit.
    BitBytes::SetBit(o, BitBytes::GetBit(o, bits) == 1 ? -1 : 1, bits);
    BlockCommands::SendFirBypass(m_c.BlockViews, d, ch);
    BlockCommands::ApplyFirBypassToLinkedChannels(m_c.BlockViews, d, ch);
    PlotCurves::RefreshChannelPlot(m_c.Curves, d, ch);
    BlockCommands::UpdateLatencyAlignment(m_c.BlockViews, d);
}

void CrossoverEditor::ImgFirType_Click(qint16 index) {
    const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch)) return;
    m_dock.ResetCursor();
    // A click on the type already set ends here and causes no upload.
    if (index == DeviceTables::ProgramImages[d][PF::kFirType + ch - 4]) return;
    FirEdit(
        d, ch,
        [&](DeviceTables::ProgramImage& image, int o) {
            image[PF::kFirType + o] = quint8(index);
            // A band edge the type designs from comes into the range the boxes take: an edge
            // outside it (0 from an amplifier that never held a design) would be refused, and
            // its box stays disabled until a type that uses it is accepted.
            const auto bringIntoRange = [&](int high, int low) {
                PutWord(image, high, low,
                        std::clamp(Word(image, high, low), kMinFirFreq, kMaxFirFreq));
            };
            // Type 0 uses the first edge, type 1 the second and type 2 both. A stored 0 becomes
            // 250, while an edge already in range keeps its value. The high bytes of the four
            // outputs come first and their low bytes follow, hence the 4 between the two offsets.
            if (index == 0 || index == 2) bringIntoRange(PF::kFirFreq1 + o, PF::kFirFreq1 + 4 + o);
            if (index == 1 || index == 2) bringIntoRange(PF::kFirFreq2 + o, PF::kFirFreq2 + 4 + o);
            // Needs the new type and the clamped edges in the image. As the panel is drawn here,
            // the show step passed to FirEdit is empty.
            BlockCommands::ShowFirSettings(m_c, d, ch);
            // Type 3 has no band edges to design from and starts with flat taps. FirEdit has saved
            // the tap record by then, so a refusal brings the old taps back.
            if (index == 3) DeviceSlots::ResetFirToFlat(m_c.Curves.DeviceHooks, d, ch);
        },
        [] {});
}

void CrossoverEditor::WinTypeSelectedItem(qint16 item) {
    const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch) || item < 0 || item > 10) return;
    if (item == DeviceTables::ProgramImages[d][PF::kFirWindow + ch - 4]) return;
    // SetWindowAttenuation is passed as the show step although it also stores the window's
    // attenuation step. It has to run after the new window is in the image, because it looks up
    // the rule by that field.
    FirEdit(
        d, ch,
        [&](DeviceTables::ProgramImage& image, int o) { image[PF::kFirWindow + o] = quint8(item); },
        [&] { SetWindowAttenuation(d, ch); });
}

void CrossoverEditor::UpDownAtt_Change(qint16 value) {
    const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch)) return;
    m_dock.ResetCursor();
    FirEdit(
        d, ch,
        [&](DeviceTables::ProgramImage& image, int o) {
            // Clamped before the cast, since the field is one byte: 300 would otherwise wrap to
            // 44, and this way it becomes 99.
            image[PF::kFirAttenuation + o] = quint8(std::clamp<int>(value, 0, 99));
        },
        [&] { ShowFirAttenuation(d, ch); });
}

void CrossoverEditor::UpDownTaps_Change(qint16 value) {
    const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch)) return;
    m_dock.ResetCursor();
    FirEdit(
        d, ch,
        [&](DeviceTables::ProgramImage& image, int o) {
            // The clamp keeps at least one tap, so stepping down from 1 stays at 1.
            PutWord(image, PF::kFirTapCountHigh + o, PF::kFirTapCountLow + o,
                    std::clamp<int>(value, kMinTaps, kMaxTaps));
        },
        [&] { ShowFirTapCount(d, ch); });
}

void CrossoverEditor::TextTaps_Enter() {
    const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch)) return;
    const std::optional<qint32> typed = TypedValue(m_c.TextTaps, m_c.Language.Table);
    // The message has already been shown by TypedValue, so all that is left is to replace the
    // unusable text with the stored count.
    if (!typed) {
        ShowFirTapCount(d, ch);
        return;
    }
    const int taps = std::clamp(*typed, kMinTaps, kMaxTaps);
    m_c.TextTaps->setText(QString::number(taps));
    FirEdit(
        d, ch,
        [&](DeviceTables::ProgramImage& image, int o) {
            PutWord(image, PF::kFirTapCountHigh + o, PF::kFirTapCountLow + o, taps);
        },
        [&] { ShowFirTapCount(d, ch); });
}

void CrossoverEditor::TextFreq_Enter(bool low) {
    const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch)) return;
    const int o = ch - 4;
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];
    // The low box edits kFirFreq2 and the high box kFirFreq1. In the names, the first word is the
    // band edge and the second the byte: lowHigh is the high byte of the low edge.
    const int lowHigh = PF::kFirFreq2 + o, lowLow = PF::kFirFreq2 + 4 + o;
    const int highHigh = PF::kFirFreq1 + o, highLow = PF::kFirFreq1 + 4 + o;
    QLineEdit* box = low ? m_c.TextLoFreq : m_c.TextHiFreq;
    const std::optional<qint32> typed = TypedValue(box, m_c.Language.Table);
    if (!typed) {
        box->setText(
            QString::number(low ? Word(image, lowHigh, lowLow) : Word(image, highHigh, highLow)));
        return;
    }
    int value = std::clamp(*typed, kMinFirFreq, kMaxFirFreq);
    // Only type 2 uses both edges, so only there must they stay in order. A value that would cross
    // the other edge is set equal to it: with the high edge at 5000, a typed low edge of 6000
    // becomes 5000.
    if (image[PF::kFirType + o] == 2) {
        const int other = low ? Word(image, highHigh, highLow) : Word(image, lowHigh, lowLow);
        if (low ? value >= other : value <= other) value = other;
    }
    // The box gets the value after clamping and ordering, which may differ from what was typed.
    // That is why the show step below has nothing to do.
    box->setText(QString::number(value));
    FirEdit(
        d, ch,
        [&](DeviceTables::ProgramImage& img, int) {
            if (low)
                PutWord(img, lowHigh, lowLow, value);
            else
                PutWord(img, highHigh, highLow, value);
        },
        [] {});
}

// FIR panel display ---------------------------------------------------------------------------

void CrossoverEditor::ShowFirTapCount(qint16 device, qint16 channel) {
    const int o = channel - 4;
    const int count = Word(DeviceTables::ProgramImages[device], PF::kFirTapCountHigh + o,
                           PF::kFirTapCountLow + o);
    // The stepper is set along with the box, so that its next click starts from the stored count
    // even when that count was typed.
    m_c.UpDownTaps->SetValues(qint16(count));
    m_c.TextTaps->setText(QString::number(count));
}

void CrossoverEditor::ShowFirAttenuation(qint16 device, qint16 channel) {
    const int o = channel - 4;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    const quint8 step = image[PF::kFirAttenuation + o];
    m_c.UpDownAtt->SetValues(step);
    const quint8 window = image[PF::kFirWindow + o];
    // A window number beyond the table leaves the controls enabled or disabled as they were, and
    // only the step is shown.
    if (window < kWindowRules.size()) {
        const bool editable = kWindowRules[window].Editable;
        m_c.UpDownAtt->Enabled(editable);
        m_c.TextAtt->setEnabled(editable);
    }
    // The box shows the step plus the offset, while the stepper and the image hold the bare step.
    m_c.TextAtt->setText(QString::number(step + kAttenuationOffset));
}

void CrossoverEditor::SetWindowAttenuation(qint16 device, qint16 channel) {
    const int o = channel - 4;
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    const quint8 window = image[PF::kFirWindow + o];
    if (window < kWindowRules.size()) {
        m_c.ComboWinType->cCaption(m_c.Language.FirWindowNames[window]);
        const WindowRule& rule = kWindowRules[window];
        // The box still shows whether the previous window was editable, so this test must come
        // before ShowFirAttenuation sets it for the new one. From window 1 to window 10 a step of
        // 70 is kept; from window 3, whose box is disabled, to window 1 it becomes 59.
        if (!rule.Editable || !m_c.TextAtt->isEnabled()) image[PF::kFirAttenuation + o] = rule.Step;
    }
    ShowFirAttenuation(device, channel);
}
