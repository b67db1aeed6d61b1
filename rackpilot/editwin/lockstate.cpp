// What the model, the function locks, hide mode, the GUI lock and the admin login allow on the
// edit window. Every routine recomputes its controls from the stored bits.
#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/plots/modexpandewin.h"
#include "rackpilot/widgets/ucbtnpage.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace ModEditDevice {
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
    kHideLocked = 11,
    kHideOutputs = 15
};
constexpr double kGainCoverNormal = 3840;
constexpr double kGainCoverOutputs = 8520;
constexpr int kAllBlocks = 255;

struct LockState {
    bool admin, hide, outputsHidden;
    qint16 device;
    bool Any(int n) const { return ModCommon::IsLockedAny(device, n) == 1; }
    bool Locked(int n) const { return Any(n) && !admin; }
};

LockState Read(qint16 device) {
    LockState s{};
    s.device = device;
    s.admin = ModCommon::IsAdminEditAllowed(device) == 1;
    s.hide = ModCommon::IsLockedAny(device, kHideLocked) == 1;
    s.outputsHidden = ModCommon::IsLockedAny(device, kHideOutputs) == 1;
    return s;
}

bool ModelLinksSpeakerDrive(qint16 model) {
    return model == 0 || model == 1 || model == 2 || model == 4 || model == 5 || model == 8;
}

void CoverToFront(QWidget* cover, bool hide) {
    cover->setVisible(hide);
    cover->raise();
}
}  // namespace

void ApplyModelAndLockState(FrmEditDevice& w, qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    const LockState s = Read(device);
    const int outputs = ModDevice::GetOutputCount(device);
    const bool fourOutputs = ModDevice::IsFourChannelModel(device) != 0;
    const bool gui = ModVar::DeviceSettings[device][ModVar::SettingsField::kUiLock] == 1 &&
                     ModVar::ProgramLists[device].AdminState == 0;
    for (int i = 0; i < 3; ++i) w.FramePage[i]->setEnabled(!gui);
    for (int i : {0, 1, 2, 3, 12, 13, 14, 16, 17, 18}) w.ImageBtn[i]->setEnabled(!gui);
    EditDesign::SetTextColor(w.LblBtn[4], Platform::ColorFromVb(gui ? 0x80FF : 0xC0C0C0));
    ModExpandeWin::HandleLockA = gui ? -1 : 0;

    auto outputDrawing = [&](bool shown) {
        for (QWidget* x :
             {static_cast<QWidget*>(w.Label17[3]), static_cast<QWidget*>(w.Label17[4]), w.Line1[3],
              w.Line1[4], w.Frame9[0], static_cast<QWidget*>(w.Label11[3])})
            x->setVisible(shown);
        w.Frame9[2]->setVisible(shown && fourOutputs);
    };
    if (s.admin) {
        for (int i = 0; i < 4; ++i) w.UCBlockOut[i]->ShowBlock(kAllBlocks, true);
        outputDrawing(true);
        LockOutputPage(w, device, true);
        w.ImageBtn[4]->setEnabled(false);
    } else if (s.outputsHidden) {
        for (int i = 0; i < outputs; ++i) w.UCBlockOut[i]->ShowBlock(kAllBlocks, false);
        outputDrawing(false);
        LockOutputPage(w, device, false);
        w.ImageBtn[4]->setEnabled(true);
    } else {
        for (int i = 0; i < outputs; ++i) w.UCBlockOut[i]->ShowBlock(kAllBlocks, true);
        outputDrawing(true);
        LockOutputPage(w, device, true);
        w.ImageBtn[4]->setEnabled(true);
    }

    qint16 page = ModDevice::EditChannel[device];
    if (page >= 0 && page <= 7)
        LockBlockControls(w, device, page);
    else if (page == 8)
        LockPageControls(w, device);
    else if (page == 9)
        ShowPageControls(w, device);
    if (ModVar::ProgramLists[device].AdminState == 0 && s.outputsHidden && page >= 4 && page <= 7) {
        w.ChangePages(device, 9);
        w.UCButtonPage->Upload(ModDevice::EditChannel[device], 0);
    }
    page = ModDevice::EditChannel[device];
    if (page >= 0 && page <= 7) ModGraph::RefreshChannelPlot(device, page);
}

void LockBlockControls(FrmEditDevice& w, qint16 device, qint16 channel) {
    if (!ModVar::IsValidSlot(device) || channel < 0 || channel > 7) return;
    const LockState s = Read(device);
    FrmPlotEdit* plot = w.PlotWindow();
    if (channel < 4) {
        w.UCBtnPolarity->setVisible(true);
        w.Label10[5]->setVisible(true);
        w.Frame3->setEnabled(true);
        w.ImageLocked[4]->setVisible(false);
        w.UCGains[8]->Locked(true, true);
        w.UCButtonAEQ->eEnabled(true);
        w.ImageLocked[3]->setVisible(false);
        if (plot) plot->HidePlot(device, false);
        ModExpandeWin::HandleLockB = 0;
        return;
    }
    const bool hide = s.hide;
    if (s.Locked(kLimiter))
        w.UCOutPeakLimiter->Locked(!hide, false);
    else
        w.UCOutPeakLimiter->Locked(true, true);
    if (s.Locked(kCompressor))
        w.UCOutRmsCmp->Locked(!hide, false);
    else
        w.UCOutRmsCmp->Locked(true, true);
    for (UCBlockOutput* b : w.UCBlockOut) {
        b->SpeakerDriveLock(s.Locked(kSpeakerDrive));
        b->ShowBlock(8, s.Locked(kSpeakerDrive) ? !hide : true);
    }
    if (s.Locked(kEq)) {
        w.UCOutPeq->Locked(!hide, false);
        w.FrameInOut[1]->setVisible(true);
        w.FrameInOut[2]->setVisible(false);
        CoverToFront(w.FrameCoverEQ, hide);
        w.FramePar[4]->setEnabled(false);
        w.ImageLocked[2]->setVisible(!hide);
        w.ImageLocked[5]->setVisible(!hide);
        ModExpandeWin::HandleLockB = -1;
    } else {
        w.UCOutPeq->Locked(true, true);
        const qint16 f = ModVar::ProgramLists[device].EqOpen[channel];
        w.FrameInOut[1]->setVisible(f == 0);
        w.FrameInOut[2]->setVisible(f == 1);
        w.FramePar[4]->setEnabled(true);
        w.FrameCoverEQ->setVisible(false);
        w.ImageLocked[2]->setVisible(false);
        w.ImageLocked[5]->setVisible(false);
        ModExpandeWin::HandleLockB = 0;
    }
    if (s.Locked(kXover)) {
        CoverToFront(w.FrameCoverXover, hide);
        for (QWidget* f : w.FrameXoverMode) f->setEnabled(false);
        w.ImageLocked[1]->setVisible(!hide);
        w.Frame1->setEnabled(false);
    } else {
        w.FrameCoverXover->setVisible(false);
        for (QWidget* f : w.FrameXoverMode) f->setEnabled(true);
        w.ImageLocked[1]->setVisible(false);
        w.Frame1->setEnabled(true);
    }
    if (plot) plot->HidePlot(device, s.Any(kEq) && s.Any(kXover) && !s.admin ? hide : false);
    const quint8 xoverMode =
        ModVar::ProgramImages[device][ModVar::ProgramField::kXoverMode + channel - 4];
    const bool aeqLocked = !s.admin && s.Any(kEq) && (xoverMode != 0 || s.Any(kXover));
    w.UCButtonAEQ->eEnabled(!aeqLocked);
    w.ImageLocked[3]->setVisible(aeqLocked);
    if (!aeqLocked && !s.admin) w.Label10[7]->setVisible(true);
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
        w.UCBtnPolarity->setVisible(!hide);
        w.Label10[5]->setVisible(!hide);
        w.Frame3->setEnabled(false);
        w.UCGains[8]->Locked(!hide, false);
        w.ImageLocked[4]->setVisible(!hide);
    } else {
        w.UCBtnPolarity->setVisible(true);
        w.Label10[5]->setVisible(true);
        w.Frame3->setEnabled(true);
        w.UCGains[8]->Locked(true, true);
        w.ImageLocked[4]->setVisible(false);
    }
}

void LockPageControls(FrmEditDevice& w, qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    const LockState s = Read(device);
    if (s.outputsHidden) {
        LockOutputPage(w, device, s.admin);
        return;
    }
    if (s.Locked(kGainPolarity)) {
        UiLayout::SetWidth(w.FrameGain[3], s.hide ? kGainCoverOutputs : kGainCoverNormal);
        w.FrameGain[3]->raise();
        for (int i = 4; i < 8; ++i) w.UCGains[i]->Locked(true, false);
    } else {
        UiLayout::SetWidth(w.FrameGain[3], kGainCoverNormal);
        for (int i = 4; i < 8; ++i) w.UCGains[i]->Locked(true, true);
    }
}

void ShowPageControls(FrmEditDevice& w, qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    const LockState s = Read(device);
    if (s.outputsHidden) {
        LockOutputPage(w, device, s.admin);
        for (UCBlockOutput* b : w.UCBlockOut) b->ShowBlock(kAllBlocks, s.admin);
        return;
    }
    auto blocks = [&](int function, int block) {
        for (UCBlockOutput* b : w.UCBlockOut)
            b->ShowBlock(qint16(block), s.Locked(function) ? !s.hide : true);
    };
    blocks(kLimiter, 6);
    blocks(kCompressor, 4);
    blocks(kSpeakerDrive, 8);
    for (UCBlockOutput* b : w.UCBlockOut) b->SpeakerDriveLock(s.Locked(kSpeakerDrive));
    ApplySpeakerDriveLinks(w, device);
    blocks(kXover, 0);
    blocks(kEq, 1);
    blocks(kDelay, 2);
    blocks(kGainPolarity, 5);
    const bool four = ModDevice::IsFourChannelModel(device) != 0;
    if (s.Locked(kRouting)) {
        w.Frame9[0]->setVisible(!s.hide);
        w.Frame9[2]->setVisible(four && !s.hide);
        w.Label11[3]->setVisible(!s.hide);
        w.Label11[1]->setVisible(!s.hide);
        w.Frame9[0]->setEnabled(false);
        w.Frame9[2]->setEnabled(false);
        w.ImageLocked[6]->setVisible(!s.hide);
    } else {
        w.Frame9[0]->setVisible(true);
        w.Frame9[2]->setVisible(four);
        w.Frame9[0]->setEnabled(true);
        w.Frame9[2]->setEnabled(true);
        w.Label11[3]->setVisible(true);
        w.Label11[1]->setVisible(true);
        w.ImageLocked[6]->setVisible(false);
    }
}

void LockOutputPage(FrmEditDevice& w, qint16, bool show) {
    w.UCButtonPage->LockedOut(show, true);
    UiLayout::SetWidth(w.FrameGain[3], show ? kGainCoverNormal : kGainCoverOutputs);
    w.FrameGain[3]->raise();
    w.UCOutLink->setVisible(show);
    w.LabelOutLink->setVisible(show);
}

void ShowSpeakerDriveLink(FrmEditDevice& w, qint16 pair, bool visible) {
    if (pair < 0 || pair > 1) return;
    w.LineLinkSpeakerDrive[pair]->setVisible(visible);
    w.LineLinkSpeakerDrive[pair + 2]->setVisible(visible);
    w.ImageLinkSpeakerDrive[pair]->setVisible(visible);
}

void ApplySpeakerDriveLinks(FrmEditDevice& w, qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    const LockState s = Read(device);
    const bool byModel = ModelLinksSpeakerDrive(ModVar::DeviceTable[device].ModelCode);
    if (s.admin || !s.Any(kSpeakerDrive)) {
        const int last = ModDevice::IsFourChannelModel(device);
        for (int pair = 0; pair <= last; ++pair) ShowSpeakerDriveLink(w, qint16(pair), byModel);
    } else {
        ShowSpeakerDriveLink(w, 0, s.hide ? false : byModel);
    }
}

}  // namespace ModEditDevice
