// Channel files of the edit window (channel presets, PEQ and target files, FIR files) and the
// launch of the AEQ tool for the shown channel.
#include "rackpilot/editwin/channelfileactions.h"

#include <QFile>
#include <algorithm>

#include "common/device/tapcode.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/chanfiles/firfile.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/editwin/crossovereditor.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editscope.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/pictureclick.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/toolsession.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
namespace PF = DeviceTables::ProgramField;

// A shortened name is exactly this long: the 13 characters of kShortNameChars and the three dots
// make 16.
constexpr int kFirNameChars = 16;
constexpr int kShortNameChars = 13;  // a longer name keeps these, then "..."
constexpr qint16 kBusyPointer = 11, kHandPointer = 99;

// The FIR name a loaded file gives: its title less the extension, shortened to 16 characters.
QString FirNameOf(const QString& title) {
    // The last four characters go whatever they are, so the title must end in a dot and a
    // three-letter extension, and a title of four characters or fewer gives an empty name.
    // "LongRoomCorrection.fir" leaves 18 characters, more than 16, and becomes "LongRoomCorre...".
    const QString name = title.left(std::max<int>(0, title.size() - 4));
    return name.size() > kFirNameChars ? name.left(kShortNameChars) + QStringLiteral("...") : name;
}

// A file command, busy around it. One whose subsystem has not filled its hook says the
// function is not available and does nothing else. A load keeps what the amplifier took of it;
// an answer lost on the way is settled at the end.
template <class F, class... A>
void FileCommand(EditWindowControls& w, const std::function<F>& hook, const char* name, A... args) {
    const LanguageTable::TextOf S{w.Language.Table};
    // Calling an empty std::function throws, so the test has to come before the call. It also
    // comes before the edit scope and the busy flag, which an unavailable command therefore never
    // touches.
    if (!hook) {
        Hooks::ReportUnset(name);
        Platform::MsgBox(S("StrNotAvailable"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Information, S("StrLoadlc"));
        return;
    }
    // The scope is declared before Busy is set and is destroyed on return, after Busy is back at
    // 0, so its closing work runs outside the busy stretch.
    const EditHandlers::EditScope scope(w, EditHandlers::EditScope::Unreachable::KeepConfirmed);
    DeviceLink::Busy = -1;
    hook(args...);
    DeviceLink::Busy = 0;
}
}  // namespace

// To be called once: a second call would connect the signals again and run a command twice for one
// click. The handlers hold this object by pointer, so it has to live as long as the controls can
// still send clicks.
void ChannelFileActions::ConnectFileControls() {
    using Files = BlockCommands::ChannelFileHooks;
    // Takes a pointer to the hook member instead of the hook itself, so the std::function is
    // looked up in m_files when the click comes. A hook filled after the wiring is therefore still
    // found. The device and channel are read at the click too.
    auto preset = [this](std::function<bool(qint16, qint16)> Files::*hook, const char* name) {
        return [this, hook, name] {
            const qint16 d = m_c.Slots.CurrentDevice;
            if (DeviceTables::IsValidSlot(d))
                FileCommand(m_c, m_files.*hook, name, d, m_c.Slots.SelChannel[d]);
        };
    };
    PictureClick::OnClick(
        m_c.ImageLoadChnPreset,
        preset(&Files::LoadChannelPreset, "BlockCommands::ChannelFiles.LoadChannelPreset"));
    PictureClick::OnClick(
        m_c.ImageSaveChnPreset,
        preset(&Files::SaveChannelPreset, "BlockCommands::ChannelFiles.SaveChannelPreset"));
    // The kind tells the hook which part of the channel the file is for: InpPeq passes 0, while
    // OutPeq and the ImageLoadEQ pictures pass 1 and up. The handlers below copy this lambda,
    // which holds only the this pointer.
    auto peq = [this](bool load, qint16 kind) {
        const qint16 d = m_c.Slots.CurrentDevice;
        if (!DeviceTables::IsValidSlot(d)) return;
        const auto& f = m_files;
        if (load)
            FileCommand(m_c, f.LoadPeqFile, "BlockCommands::ChannelFiles.LoadPeqFile", d,
                        m_c.Slots.SelChannel[d], kind);
        else
            FileCommand(m_c, f.SavePeqFile, "BlockCommands::ChannelFiles.SavePeqFile", d,
                        m_c.Slots.SelChannel[d], kind);
    };
    QObject::connect(m_c.InpPeq, &InputPeqEditor::PEQLoadFile, m_c.Window, [peq] { peq(true, 0); });
    QObject::connect(m_c.InpPeq, &InputPeqEditor::PEQSaveFile, m_c.Window,
                     [peq] { peq(false, 0); });
    // Shifted by one because kind 0 is taken by InpPeq: item 0 becomes kind 1, the same kind that
    // ImageLoadEQ[0] passes.
    QObject::connect(m_c.OutPeq, &OutputPeqEditor::PEQLoadFile, m_c.Window,
                     [peq](qint16 item) { peq(true, qint16(item + 1)); });
    QObject::connect(m_c.OutPeq, &OutputPeqEditor::PEQSaveFile, m_c.Window,
                     [peq](qint16 item) { peq(false, qint16(item + 1)); });
    for (int i = 0; i < 2; ++i)
        PictureClick::OnClick(m_c.ImageLoadEQ[i], [peq, i] { peq(true, qint16(i + 1)); });
    PictureClick::OnClick(m_c.ImageLoadFIR, [this] { ImageLoadFIR_Click(); });
    // The pictures share one handler, which takes the channel from the selection and not from the
    // picture that was clicked.
    for (QLabel* save : m_c.ImageSaveFirFix)
        PictureClick::OnClick(save, [this] { ImageSaveFirFix_Click(); });
    QObject::connect(m_c.ButtonAEQ, &FlatPushButton::Click, m_c.Window,
                     [this] { ButtonAEQ_Click(); });
}

// Puts the file's coefficients into the program image and the tap record, then lets
// CrossoverEditor::SendFIR upload them from there, so both must be complete before that call.
void ChannelFileActions::ImageLoadFIR_Click() {
    const qint16 d = m_c.Slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(d)) return;
    const qint16 ch = m_c.Slots.SelChannel[d];
    const auto fir = BlockCommands::LoadFirFile(m_folders.AppPath, d, ch, m_c.Choices.IrFilterIndex,
                                                m_c.Language);
    if (!fir) return;
    // Keeps o within 0 to 3, as it offsets the per-output fields below; channel 6 gives o = 2.
    if (ch < 4 || ch > 7) return;
    const int o = ch - 4;
    const EditHandlers::EditScope scope(m_c);  // an upload the amplifier drops is put back
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];
    DeviceTables::FirTapRecord& record = DeviceTables::FirTaps[DeviceTables::FirTapIndex(d, o)];
    // image and record refer to the live tables and are changed in place, so these copies are what
    // a refused upload is undone from.
    const DeviceTables::ProgramImage imageBefore = image;
    const DeviceTables::FirTapRecord recordBefore = record;
    const int n = int(fir->Coefficients.size());
    record.Name = FirNameOf(fir->Title);
    // Type 4 is none of the types 0 to 3 that the FIR type pictures set.
    image[PF::kFirType + o] = 4;
    // The count is split over two bytes: 300 taps are stored as 1 and 44.
    image[PF::kFirTapCountHigh + o] = quint8(n >> 8);
    image[PF::kFirTapCountLow + o] = quint8(n & 255);
    // The loop runs over the whole record, not just the file's n values, so a shorter FIR leaves
    // no tail of the one before it. With 300 coefficients, the entries from 300 on become 0.
    for (int k = 0; k < DeviceTables::kFirTapCount; ++k)
        record.Taps[k] =
            k < n ? qint32(TapCode::Pattern(TapCode::FromValue(fir->Coefficients[k]))) : 0;
    if (!m_crossover.SendFIR(d, ch)) {  // refused before anything was written: keep the FIR
        image = imageBefore;
        record = recordBefore;
    }
    // These run after a refusal as well and then show the values just put back.
    DeviceSlots::ShowFirName(m_c.SlotViews, d, ch);
    DeviceSlots::ShowFirTaps(m_c.SlotViews, d, ch);
    DeviceSlots::ShowFirLatency(m_c.SlotViews, d, ch, 0);
}

void ChannelFileActions::ImageSaveFirFix_Click() {
    const qint16 d = m_c.Slots.CurrentDevice;
    // SelChannel is indexed with d below, so a slot that is not valid has to stop here.
    if (!DeviceTables::IsValidSlot(d)) return;
    BlockCommands::SaveFirFile(m_folders.AppPath, d, m_c.Slots.SelChannel[d], m_c.Language.Table);
}

// AEQ tool ---------------------------------------------------------------------------------

void ChannelFileActions::ButtonAEQ_Click() {
    m_dock.Plot()->ResetCursorBig();
    const qint16 d = m_c.Slots.CurrentDevice;
    // A tool that is connected or still being launched ends the click here, so the button does not
    // start a second one.
    if (!DeviceTables::IsValidSlot(d) || m_tool.AeqConnected == -1 ||
        Handover::LaunchUnderWay(m_tool))
        return;
    // The busy look is set before the launch and stays after a successful one, until
    // AeqToolStarted puts the pointers back. Only a failed launch undoes it in this method.
    m_c.ButtonAEQ->MousePointer(kBusyPointer);
    m_c.ButtonAEQ->eStatus(1, m_c.Language.Aeq);
    m_c.Window->setCursor(UiLayout::PointerCursor(kBusyPointer));
    if (LaunchAeqTool(d)) {
        // The session records the device and channel of the launch, as the user may select others
        // while the tool runs.
        m_tool.AeqDevice = d;
        m_tool.AeqChannel = m_c.Slots.SelChannel[d];
        return;
    }
    // A failed launch may have left its hand-over file behind, so it is removed before the button
    // returns to its idle state.
    if (QFile::exists(m_folders.HandOverPath)) QFile::remove(m_folders.HandOverPath);
    m_c.ButtonAEQ->eStatus(0, m_c.Language.Aeq);
    m_c.ButtonAEQ->MousePointer(kHandPointer);
    m_c.Window->unsetCursor();
    Platform::MsgBox(m_c.Language.Table.Text("StrAeqNotStarted"), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation);
}

bool ChannelFileActions::LaunchAeqTool(qint16 idx) {
    // idx indexes SelChannel unchecked; ButtonAEQ_Click has tested the slot before it calls.
    return Handover::LaunchTool(m_tool, m_folders, idx, m_c.Slots.SelChannel[idx],
                                m_c.Language.Table.Language);
}

void ChannelFileActions::AeqToolStarted(qint16 slot) {
    // There is one AEQ button for all slots, so news of a slot that is not shown must not change
    // it.
    if (!m_c.FormLoaded || slot != m_c.Slots.CurrentDevice) return;
    m_c.ButtonAEQ->MousePointer(kHandPointer);
    m_c.Window->unsetCursor();
}

void ChannelFileActions::AeqButtonStatus(qint16 slot, qint16 state, const QString& caption) {
    // Same rule as in AeqToolStarted: the caption of another slot would otherwise replace that of
    // the shown one.
    if (!m_c.FormLoaded || slot != m_c.Slots.CurrentDevice) return;
    m_c.ButtonAEQ->eStatus(state, caption);
}
