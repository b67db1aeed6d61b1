// Edit handlers of the output dynamics: compressor, peak limiter, hard limiter and makeup.
#include "rackpilot/editwin/dynamicseditor.h"

#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dynamics/hardlimiterpanel.h"
#include "rackpilot/dynamics/makeupfader.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editscope.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/plots/channelplotwindow.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using EditHandlers::EditScope;

// Stores edits from the four output dynamics panels in the program image of the shown device and
// hands them to the block commands. Each handler resolves the selected output first and returns if
// there is none, then opens an EditScope, resets the plot cursor, writes its bytes, and calls a
// Send command followed by the one for linked channels. The bytes must be written before those
// calls, because the commands receive the device and channel but none of the edited values. Panel
// signals reach the handlers only after ConnectDynamicsControls has run.
constexpr int kThresholdOffset = 15;  // stored threshold code = editor index + 15
constexpr int kHardLimitSteps = 22;   // the hard-limiter level is stored as 22 - index
}  // namespace

// The slot is validated before it indexes SelChannel. Outputs are channels 4 to 7, so a selected
// channel 3 gives -1 and a selected 4 gives 4.
qint16 DynamicsEditor::SelectedOutput() const {
    const qint16 d = m_c.Slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(d)) return -1;
    const qint16 s = m_c.Slots.SelChannel[d];
    return s >= 4 && s <= 7 ? s : qint16(-1);
}
// Each field holds four consecutive bytes, one per output: s = 6 addresses offset + 2. Nothing is
// checked here, so s must come from a successful SelectedOutput; a -1 would address offset - 5.
quint8& DynamicsEditor::Byte(int offset, qint16 s) {
    return DeviceTables::ProgramImages[m_c.Slots.CurrentDevice][offset + s - 4];
}

void DynamicsEditor::OutRmsCmp_Change(qint16 tThr, qint16 tRto, qint16 tKnee, qint16 tRel,
                                      qint16 tAtk, qint16 tMakeup, qint16 tAutoC) {
    const qint16 s = SelectedOutput();
    if (s < 0) return;
    const qint16 d = m_c.Slots.CurrentDevice;
    // The scope is a named object so that it lasts until the function returns and covers both the
    // byte writes and the commands.
    const EditScope scope(m_c);
    m_dock.Plot()->ResetCursorBig();
    // Index 0 is stored as 15 and index 10 as 25. All seven fields are rewritten on each change,
    // whichever control moved.
    Byte(PF::kCompThreshold, s) = quint8(tThr + kThresholdOffset);
    Byte(PF::kCompRelease, s) = quint8(tRel);
    Byte(PF::kCompAttack, s) = quint8(tAtk);
    Byte(PF::kCompRatio, s) = quint8(tRto);
    Byte(PF::kCompKnee, s) = quint8(tKnee);
    Byte(PF::kCompMakeup, s) = quint8(tMakeup);
    Byte(PF::kCompAuto, s) = quint8(tAutoC);
    BlockCommands::SendCompressor(d, s);
    BlockCommands::ApplyCompressorToLinkedChannels(d, s);
}

void DynamicsEditor::OutPeakLimiter_Change(qint16 tThr, qint16 tRel, qint16 tAtk) {
    const qint16 s = SelectedOutput();
    if (s < 0) return;
    const qint16 d = m_c.Slots.CurrentDevice;
    const EditScope scope(m_c);
    m_dock.Plot()->ResetCursorBig();
    // The same offset as for the compressor threshold applies: index 5 is stored as 20.
    Byte(PF::kPeakThreshold, s) = quint8(tThr + kThresholdOffset);
    Byte(PF::kPeakRelease, s) = quint8(tRel);
    Byte(PF::kPeakAttack, s) = quint8(tAtk);
    BlockCommands::SendPeakLimiter(d, s);
    BlockCommands::ApplyPeakLimiterToLinkedChannels(d, s);
}

// A level index outside 0..22 has no stored code: it is refused rather than wrapped.
void DynamicsEditor::HardLimiter_Change(qint16 tThr, qint16 tAtk) {
    const qint16 s = SelectedOutput();
    if (s < 0 || tThr < 0 || tThr > kHardLimitSteps) return;
    const qint16 d = m_c.Slots.CurrentDevice;
    const EditScope scope(m_c);
    m_dock.Plot()->ResetCursorBig();
    // The scale runs backwards: index 0 stores 22 and index 22 stores 0. The range check above
    // keeps the difference within 0..22, so the cast loses nothing.
    Byte(PF::kHardLimitLevel, s) = quint8(kHardLimitSteps - tThr);
    Byte(PF::kHardLimitAttack, s) = quint8(tAtk);
    BlockCommands::SendHardLimiter(d, s, m_c.Slots.LimiterFlag);
    BlockCommands::ApplyHardLimiterToLinkedChannels(d, s, m_c.Slots.LimiterFlag);
}

// The level arrives already split into two bytes and is stored that way, without being recombined.
void DynamicsEditor::OutMakeup_Change(quint8 tLevelH, quint8 tLevelL) {
    const qint16 s = SelectedOutput();
    if (s < 0) return;
    const qint16 d = m_c.Slots.CurrentDevice;
    const EditScope scope(m_c);
    m_dock.Plot()->ResetCursorBig();
    Byte(PF::kMakeupHigh, s) = tLevelH;
    Byte(PF::kMakeupLow, s) = tLevelL;
    BlockCommands::SendMakeup(d, s, m_c.Slots.LimiterFlag);
    BlockCommands::ApplyMakeupToLinkedChannels(d, s, m_c.Slots.LimiterFlag);
}

// Call this once: a second call would connect the lambdas again and run each handler twice per
// signal. The window is the context object, so Qt drops the connections when it is destroyed; the
// lambdas capture this, so the editor must exist for as long as the panels can emit.
void DynamicsEditor::ConnectDynamicsControls() {
    QObject::connect(
        m_c.OutRmsCmp, &RmsCompressorPanel::UpdateRmsCompressor, m_c.Window,
        [this](qint16 thr, qint16 rto, qint16 knee, qint16 rel, qint16 atk, qint16 makeup,
               qint16 autoC) { OutRmsCmp_Change(thr, rto, knee, rel, atk, makeup, autoC); });
    QObject::connect(
        m_c.OutPeakLimiter, &PeakLimiterPanel::UpdatePeakLimiter, m_c.Window,
        [this](qint16 thr, qint16 rel, qint16 atk) { OutPeakLimiter_Change(thr, rel, atk); });
    QObject::connect(m_c.HardLimiter, &HardLimiterPanel::UpdateHardLimiter, m_c.Window,
                     [this](qint16 thr, qint16 atk) { HardLimiter_Change(thr, atk); });
    QObject::connect(m_c.OutMakeup, &MakeupFader::UpdateMakeUp, m_c.Window,
                     [this](quint8 high, quint8 low) { OutMakeup_Change(high, low); });
}
