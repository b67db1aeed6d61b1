// What the model, the function locks, hide mode, the GUI lock and the admin login allow on the
// edit window. Every routine recomputes its controls from the stored bits.
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/editpagebar.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace BlockCommands {
namespace {
// Lockable functions (bit n of the device and program lock words).
enum Function {
    kLimiter = 0,
    kCompressor = 1,
    kSpeakerDrive = 2,
    kXover = 3,
    kDelay = 4,
    kGainPolarity = 5,
    kRouting = 6,
    kEq = 7,
    // Bits 11 and 15 name no single function. The first makes locked controls disappear instead of
    // showing them disabled; the second takes away the whole output side.
    kHideLocked = 11,
    kHideOutputs = 15
};
constexpr double kGainCoverNormal = 3840;
// At this width the cover also reaches over the output gain faders.
constexpr double kGainCoverOutputs = 8520;
// Passed to ShowBlock in place of a block number to address the whole strip; it is not a mask.
constexpr int kAllBlocks = 255;

// admin, hide and outputsHidden are read once per routine, while Any and Locked ask LockRules on
// each call. Any tells whether a lock is set at all; Locked tells whether it binds now, so it is
// false for an admin even with the bit set.
struct LockState {
    bool admin, hide, outputsHidden;
    qint16 device;
    bool Any(int n) const { return LockRules::IsLockedAny(device, n) == 1; }
    bool Locked(int n) const { return Any(n) && !admin; }
};

LockState Read(qint16 device) {
    LockState s{};
    s.device = device;
    s.admin = LockRules::IsAdminEditAllowed(device) == 1;
    s.hide = LockRules::IsLockedAny(device, kHideLocked) == 1;
    s.outputsHidden = LockRules::IsLockedAny(device, kHideOutputs) == 1;
    return s;
}

// Models 3, 6 and 7 get no link drawing between speaker drives.
bool ModelLinksSpeakerDrive(qint16 model) {
    return model == 0 || model == 1 || model == 2 || model == 4 || model == 5 || model == 8;
}

void CoverToFront(QWidget* cover, bool hide) {
    cover->setVisible(hide);
    // Raised so that it lies above the sibling controls it has to conceal.
    cover->raise();
}
}  // namespace

// Applies the GUI lock, then the visibility of the output side, then the locks of the page shown.
// The order matters: LockOutputPage sets the gain cover to its basic width, and LockPageControls
// may widen it again afterwards.
void ApplyModelAndLockState(EditWindowControls& w, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const LockState s = Read(device);
    const int outputs = DeviceSlots::GetOutputCount(device);
    const bool fourOutputs = DeviceSlots::IsFourChannelModel(device) != 0;
    const bool gui =
        DeviceTables::DeviceSettings[device][DeviceTables::SettingsField::kUiLock] == 1 &&
        DeviceTables::ProgramLists[device].AdminState == 0;
    for (int i = 0; i < 3; ++i) w.FramePage[i]->setEnabled(!gui);
    namespace T = EditToolbar;
    // The lock button itself is missing from this list, so the GUI lock does not shut off the
    // control that releases it; its state is set further down.
    for (int i : {T::Load, T::Save, T::Store, T::Recall, T::FirmwareUpdate, T::Settings,
                  T::FactoryRecall, T::CopyChannels, T::Restore, T::Backup})
        w.ToolbarImages[i]->setEnabled(!gui);
    // Colours of this form keep red in the low byte, so 0x80FF is red 255, green 128, blue 0: an
    // orange caption while the lock is on.
    EditDesign::SetTextColor(w.ToolbarCaptions[EditToolbar::UiLock],
                             Platform::ColorFromVb(gui ? 0x80FF : 0xC0C0C0));
    w.PlotHandleUiLock = gui;

    auto outputDrawing = [&](bool shown) {
        for (QWidget* x :
             {static_cast<QWidget*>(w.LegendMarks[3]), static_cast<QWidget*>(w.LegendMarks[4]),
              w.LegendLines[3], w.LegendLines[4], w.FrameMixer[0],
              static_cast<QWidget*>(w.RoutingTitles[3])})
            x->setVisible(shown);
        // This mixer frame needs a four-output model as well, so it stays hidden on the others
        // even for an admin.
        w.FrameMixer[2]->setVisible(shown && fourOutputs);
    };
    // Tested first so that admin edit overrides hidden outputs. The lock button is disabled here,
    // and both other branches enable it again.
    if (s.admin) {
        for (int i = 0; i < 4; ++i) w.BlockOut[i]->ShowBlock(kAllBlocks, true);
        outputDrawing(true);
        LockOutputPage(w, device, true);
        w.ToolbarImages[EditToolbar::UiLock]->setEnabled(false);
    } else if (s.outputsHidden) {
        for (int i = 0; i < outputs; ++i) w.BlockOut[i]->ShowBlock(kAllBlocks, false);
        outputDrawing(false);
        LockOutputPage(w, device, false);
        w.ToolbarImages[EditToolbar::UiLock]->setEnabled(true);
    } else {
        for (int i = 0; i < outputs; ++i) w.BlockOut[i]->ShowBlock(kAllBlocks, true);
        outputDrawing(true);
        LockOutputPage(w, device, true);
        w.ToolbarImages[EditToolbar::UiLock]->setEnabled(true);
    }

    // 0..3 are input channels, 4..7 output channels, 8 the gain page and 9 the page with the
    // channel strips.
    qint16 page = w.Slots.EditChannel[device];
    if (page >= 0 && page <= 7)
        LockBlockControls(w, device, page);
    else if (page == 8)
        LockPageControls(w, device);
    else if (page == 9)
        ShowPageControls(w, device);
    // An output channel must not stay open once outputs are hidden, so the window moves to page 9
    // and the page bar is brought in line.
    if (DeviceTables::ProgramLists[device].AdminState == 0 && s.outputsHidden && page >= 4 &&
        page <= 7) {
        w.ChangePages(device, 9);
        w.PageBar->Upload(w.Slots.EditChannel[device], 0);
    }
    // Read again because the page may just have changed; page 9 then skips the plot refresh.
    page = w.Slots.EditChannel[device];
    if (page >= 0 && page <= 7) PlotCurves::RefreshChannelPlot(w.Curves, device, page);
}

void LockBlockControls(EditWindowControls& w, qint16 device, qint16 channel) {
    if (!DeviceTables::IsValidSlot(device) || channel < 0 || channel > 7) return;
    const LockState s = Read(device);
    ChannelPlotWindow* plot = w.ChannelPlot;
    // Input channels obey none of these locks. The shared controls are released explicitly, since
    // an output channel shown before may have left them locked or hidden.
    if (channel < 4) {
        w.BtnPolarity->setVisible(true);
        w.SectionTitles[5]->setVisible(true);
        w.FramePolarity->setEnabled(true);
        w.ImageLocked[4]->setVisible(false);
        w.GainFaders[8]->Locked(true, true);
        w.ButtonAEQ->eEnabled(true);
        w.ImageLocked[3]->setVisible(false);
        if (plot) plot->HidePlot(device, false);
        w.PlotHandleEqLock = false;
        return;
    }
    const bool hide = s.hide;
    // The pattern used below: a binding lock disables the control and hide mode decides whether it
    // is still seen. The first argument of Locked follows visibility, the second is false only
    // while locked.
    if (s.Locked(kLimiter))
        w.OutPeakLimiter->Locked(!hide, false);
    else
        w.OutPeakLimiter->Locked(true, true);
    if (s.Locked(kCompressor))
        w.OutRmsCmp->Locked(!hide, false);
    else
        w.OutRmsCmp->Locked(true, true);
    // Done for all the strips, not just the one of this channel, because the lock belongs to the
    // device.
    for (OutputStrip* b : w.BlockOut) {
        b->SpeakerDriveLock(s.Locked(kSpeakerDrive));
        b->ShowBlock(8, s.Locked(kSpeakerDrive) ? !hide : true);
    }
    if (s.Locked(kEq)) {
        w.OutPeq->Locked(!hide, false);
        // While locked, frame 1 is shown whatever EqOpen says; the unlocked branch lets the
        // channel's stored value choose between the two frames.
        w.FrameInOut[1]->setVisible(true);
        w.FrameInOut[2]->setVisible(false);
        CoverToFront(w.FrameCoverEQ, hide);
        w.FramePar[4]->setEnabled(false);
        // Cover and lock images exclude each other: hide mode shows the cover, otherwise the
        // controls stay visible with the lock images.
        w.ImageLocked[2]->setVisible(!hide);
        w.ImageLocked[5]->setVisible(!hide);
        w.PlotHandleEqLock = true;
    } else {
        w.OutPeq->Locked(true, true);
        const qint16 f = DeviceTables::ProgramLists[device].EqOpen[channel];
        w.FrameInOut[1]->setVisible(f == 0);
        w.FrameInOut[2]->setVisible(f == 1);
        w.FramePar[4]->setEnabled(true);
        w.FrameCoverEQ->setVisible(false);
        w.ImageLocked[2]->setVisible(false);
        w.ImageLocked[5]->setVisible(false);
        w.PlotHandleEqLock = false;
    }
    if (s.Locked(kXover)) {
        CoverToFront(w.FrameCoverXover, hide);
        for (QWidget* f : w.FrameXoverMode) f->setEnabled(false);
        w.ImageLocked[1]->setVisible(!hide);
        w.FrameXover->setEnabled(false);
    } else {
        w.FrameCoverXover->setVisible(false);
        for (QWidget* f : w.FrameXoverMode) f->setEnabled(true);
        w.ImageLocked[1]->setVisible(false);
        w.FrameXover->setEnabled(true);
    }
    // The plot goes only when EQ and crossover are both locked in hide mode. With one of them
    // still free, its curve has to remain visible.
    if (plot) plot->HidePlot(device, s.Any(kEq) && s.Any(kXover) && !s.admin ? hide : false);
    // The image holds one mode byte per output, so channel 4 reads the first; the return for
    // inputs above keeps the offset from going negative.
    const quint8 xoverMode =
        DeviceTables::ProgramImages[device][DeviceTables::ProgramField::kXoverMode + channel - 4];
    // An EQ lock alone does not close this button: with crossover mode 0 and no crossover lock it
    // stays enabled. A mode other than 0 or a crossover lock closes it.
    const bool aeqLocked = !s.admin && s.Any(kEq) && (xoverMode != 0 || s.Any(kXover));
    w.ButtonAEQ->eEnabled(!aeqLocked);
    w.ImageLocked[3]->setVisible(aeqLocked);
    if (!aeqLocked && !s.admin) w.SectionTitles[7]->setVisible(true);
    if (s.Locked(kDelay)) {
        CoverToFront(w.FrameCoverDelay, hide);
        w.FramePar[10]->setEnabled(false);
        w.ImageLocked[0]->setVisible(!hide);
    } else {
        w.FrameCoverDelay->setVisible(false);
        w.FramePar[10]->setEnabled(true);
        w.ImageLocked[0]->setVisible(false);
    }
    if (s.Locked(kGainPolarity)) {
        w.BtnPolarity->setVisible(!hide);
        w.SectionTitles[5]->setVisible(!hide);
        w.FramePolarity->setEnabled(false);
        w.GainFaders[8]->Locked(!hide, false);
        w.ImageLocked[4]->setVisible(!hide);
    } else {
        w.BtnPolarity->setVisible(true);
        w.SectionTitles[5]->setVisible(true);
        w.FramePolarity->setEnabled(true);
        w.GainFaders[8]->Locked(true, true);
        w.ImageLocked[4]->setVisible(false);
    }
}

void LockPageControls(EditWindowControls& w, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const LockState s = Read(device);
    // Hidden outputs settle the page alone: an admin gets the normal view, others the wide cover,
    // and the gain lock is not looked at.
    if (s.outputsHidden) {
        LockOutputPage(w, device, s.admin);
        return;
    }
    if (s.Locked(kGainPolarity)) {
        UiLayout::SetWidth(w.FrameGain[3], s.hide ? kGainCoverOutputs : kGainCoverNormal);
        w.FrameGain[3]->raise();
        // The faders stay visible but disabled even in hide mode, because the widened cover
        // conceals them.
        for (int i = 4; i < 8; ++i) w.GainFaders[i]->Locked(true, false);
    } else {
        UiLayout::SetWidth(w.FrameGain[3], kGainCoverNormal);
        for (int i = 4; i < 8; ++i) w.GainFaders[i]->Locked(true, true);
    }
}

void ShowPageControls(EditWindowControls& w, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const LockState s = Read(device);
    if (s.outputsHidden) {
        LockOutputPage(w, device, s.admin);
        // The strips as a whole follow the admin state here, and the return skips the rules for
        // single blocks.
        for (OutputStrip* b : w.BlockOut) b->ShowBlock(kAllBlocks, s.admin);
        return;
    }
    // Takes the lock bit and the strip's block number, which are numbered differently: the limiter
    // is bit 0 but block 6, the crossover bit 3 but block 0.
    auto blocks = [&](int function, int block) {
        for (OutputStrip* b : w.BlockOut)
            b->ShowBlock(qint16(block), s.Locked(function) ? !s.hide : true);
    };
    blocks(kLimiter, 6);
    blocks(kCompressor, 4);
    blocks(kSpeakerDrive, 8);
    for (OutputStrip* b : w.BlockOut) b->SpeakerDriveLock(s.Locked(kSpeakerDrive));
    ApplySpeakerDriveLinks(w, device);
    blocks(kXover, 0);
    blocks(kEq, 1);
    blocks(kDelay, 2);
    blocks(kGainPolarity, 5);
    const bool four = DeviceSlots::IsFourChannelModel(device) != 0;
    if (s.Locked(kRouting)) {
        // A routing lock disables both mixer frames even while they remain visible, so the routing
        // can still be read; hide mode removes them with their titles and the lock image.
        w.FrameMixer[0]->setVisible(!s.hide);
        w.FrameMixer[2]->setVisible(four && !s.hide);
        w.RoutingTitles[3]->setVisible(!s.hide);
        w.RoutingTitles[1]->setVisible(!s.hide);
        w.FrameMixer[0]->setEnabled(false);
        w.FrameMixer[2]->setEnabled(false);
        w.ImageLocked[6]->setVisible(!s.hide);
    } else {
        w.FrameMixer[0]->setVisible(true);
        w.FrameMixer[2]->setVisible(four);
        w.FrameMixer[0]->setEnabled(true);
        w.FrameMixer[2]->setEnabled(true);
        w.RoutingTitles[3]->setVisible(true);
        w.RoutingTitles[1]->setVisible(true);
        w.ImageLocked[6]->setVisible(false);
    }
}

// Switches the parts that stand for the output side together: page bar, gain cover and output link
// selector. With show false the cover takes its wide form.
void LockOutputPage(EditWindowControls& w, qint16, bool show) {
    w.PageBar->LockedOut(show, true);
    UiLayout::SetWidth(w.FrameGain[3], show ? kGainCoverNormal : kGainCoverOutputs);
    w.FrameGain[3]->raise();
    w.OutLink->setVisible(show);
    w.LabelOutLink->setVisible(show);
}

void ShowSpeakerDriveLink(EditWindowControls& w, qint16 pair, bool visible) {
    if (pair < 0 || pair > 1) return;
    w.LineLinkSpeakerDrive[pair]->setVisible(visible);
    w.LineLinkSpeakerDrive[pair + 2]->setVisible(visible);
    w.ImageLinkSpeakerDrive[pair]->setVisible(visible);
}

void ApplySpeakerDriveLinks(EditWindowControls& w, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const LockState s = Read(device);
    const bool byModel = ModelLinksSpeakerDrive(DeviceTables::DeviceTable[device].ModelCode);
    if (s.admin || !s.Any(kSpeakerDrive)) {
        // The result serves as the index of the last pair: 0 handles pair 0 alone, 1 handles both
        // pairs.
        const int last = DeviceSlots::IsFourChannelModel(device);
        for (int pair = 0; pair <= last; ++pair) ShowSpeakerDriveLink(w, qint16(pair), byModel);
    } else {
        ShowSpeakerDriveLink(w, 0, s.hide ? false : byModel);
    }
}

}  // namespace BlockCommands
