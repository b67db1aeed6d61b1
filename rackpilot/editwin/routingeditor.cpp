// Edit handlers of the input sources, the routing sources, the mixing cells and the noise
// generator.
#include "rackpilot/editwin/routingeditor.h"

#include "common/widgets/choicebox.h"
#include "common/widgets/routingcell.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editscope.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/signalgeneratorpanel.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using EditHandlers::EditScope;

// Turns clicks and changes on the routing page into edits of the current device. Sources are
// chosen in two steps: a Click handler opens a popup tagged with an owner and an index, and the
// matching SelectedItem handler checks and applies the choice. An edit opens an EditScope, changes
// the stored image or settings, redraws what depends on it and sends it. The Show and Send calls
// are given the device and position but not the new value, so storing has to come first.
constexpr int kNoiseOn = SF::kNoiseGenerator;        // 0 off, 1 on
constexpr int kNoiseType = SF::kNoiseGenerator + 1;  // 0 white, 1 pink
constexpr int kNoiseLevel = SF::kNoiseGenerator + 2;

// Only variants 1 and 6 have the second source. The table is indexed unchecked, so callers test
// the slot first.
bool HasSecondInputSource(qint16 d) {
    const qint16 v = DeviceTables::DeviceTable[d].Variant;
    return v == 1 || v == 6;
}
// Sources offered to routing channel k: the A/B sources to CH-A and CH-B, all eight to CH-C, CH-D.
int SourceCount(qint16 k) { return k < 2 ? 4 : 8; }
}  // namespace

qint16 RoutingEditor::Dev() const { return m_c.Slots.CurrentDevice; }

// ---- Input source (pairs IN-A/B and IN-C/D) ----

void RoutingEditor::ComboInpSrc_Click(qint16 Index) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || Index < 0 || Index > 1) return;
    // Both pairs share one byte, with bit 0 for IN-A/B and bit 1 for IN-C/D.
    const qint16 bit = BitBytes::GetBit(Index, DeviceTables::ProgramImages[d][PF::kInputSource]);
    const auto& names = m_c.Language.InputSourceNames;
    const bool second = HasSecondInputSource(d);
    // Without the second source, item 0 is marked whatever the stored bit says and item 1 is the
    // greyed one; -1 greys none.
    EditHandlers::ShowPopup(m_c.Dialogs, m_c.ComboInpSrc[Index], {names[0], names[1]},
                            second ? bit : 0, m_c.kOwnerInputSource, Index,
                            second ? -1 : 1);  // without the network input its item shows greyed
}

// A variant without the second source offers it greyed: choosing changes nothing.
void RoutingEditor::InpSrcSelectedItem(qint16 p, qint16 item) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || !HasSecondInputSource(d) || p < 0 || p > 1 || item < 0 ||
        item > 1)
        return;
    quint8& bits = DeviceTables::ProgramImages[d][PF::kInputSource];
    // Choosing the current source again ends here, before an edit scope is opened or anything is
    // sent.
    if (BitBytes::GetBit(p, bits) == item) return;
    // The scope object lives until the function returns, so storing, redrawing and sending all
    // fall inside it.
    const EditScope scope(m_c);
    BitBytes::SetBit(p, item, bits);
    BlockCommands::ShowInputSource(m_c.BlockViews, d, p);
    BlockCommands::SendInputSource(d, p);
}

// ---- Routing sources CH-A .. CH-D ----

void RoutingEditor::ComboSrc_Click(qint16 Index) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || Index < 0 || Index > 3) return;
    QStringList captions;
    for (int k = 0; k < SourceCount(Index); ++k) captions << m_c.Language.SourceNames[k];
    EditHandlers::ShowPopup(m_c.Dialogs, m_c.ComboSrc[Index], captions,
                            DeviceTables::ProgramImages[d][PF::kOutputSource + Index],
                            m_c.kOwnerRoutingSource, Index);
}

void RoutingEditor::SrcRoutSelectedItem(qint16 k, qint16 item) {
    const qint16 d = Dev();
    // The upper limit depends on the channel: item 5 is accepted for CH-C but refused for CH-A,
    // whose list ends at 3.
    if (!DeviceTables::IsValidSlot(d) || k < 0 || k > 3 || item < 0 || item >= SourceCount(k))
        return;
    auto& image = DeviceTables::ProgramImages[d];
    if (image[PF::kOutputSource + k] == item) return;
    const EditScope scope(m_c);
    image[PF::kOutputSource + k] = quint8(item);
    if (k >= 2) {
        // CH-C and CH-D draw from one input pair: the other follows, keeping its kind of source.
        quint8& other = image[PF::kOutputSource + 5 - k];
        // 5 - k swaps 2 and 3. Sources 0..3 and 4..7 form two groups, and both channels must stay
        // in the same one; moving by 4 keeps the place within the group. If CH-C is set to 6 while
        // CH-D holds 1, CH-D becomes 5; setting CH-C to 2 afterwards brings CH-D back to 1.
        if (item < 4 && other >= 4)
            other = quint8(other - 4);
        else if (item >= 4 && other < 4)
            other = quint8(other + 4);
    }
    BlockCommands::ShowOutputSources(m_c.BlockViews, d);
    BlockCommands::SendOutputSources(d);
}

// ---- Mixing cells: MixerCells(i) is row a = i And 1 of output b = i \ 2 ----

void RoutingEditor::MixerCell_StatusChanged(qint16 Index, qint16 status) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || Index < 0 || Index > 7) return;
    const qint16 a = Index & 1, b = Index / 2;
    const EditScope scope(m_c);
    // Only bit 7 changes, so the cell keeps its value while switched off. Index 5 is a = 1, b = 2
    // and so matrix byte 6.
    BitBytes::SetBit(7, status, DeviceTables::ProgramImages[d][PF::kMixMatrix + 4 * a + b]);
    BlockCommands::ShowRoutingPoint(m_c.BlockViews, d, a, b);
    BlockCommands::SendRoutingPoint(d, a, b);
}

void RoutingEditor::MixerCell_ValueChanged(qint16 Index, qint16 value) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || Index < 0 || Index > 7) return;
    const qint16 a = Index & 1, b = Index / 2;
    const EditScope scope(m_c);
    quint8& cell = DeviceTables::ProgramImages[d][PF::kMixMatrix + 4 * a + b];
    // The switch bit is carried over from the old byte and the value is cut to seven bits: an old
    // byte of 200 with a new value of 30 becomes 128 + 30 = 158.
    cell = quint8(BitBytes::GetBit(7, cell) * 128 + (value & 127));
    BlockCommands::ShowRoutingPoint(m_c.BlockViews, d, a, b);
    BlockCommands::SendRoutingPoint(d, a, b);
}

// ---- Noise generator (device-wide, settings bytes 57..59) ----

void RoutingEditor::SignalGenerator_LevelChanged(quint8 level) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d)) return;
    const EditScope scope(m_c);
    DeviceTables::DeviceSettings[d][kNoiseLevel] = level;
    BlockCommands::SendNoiseGenerator(d);
}

void RoutingEditor::SignalGenerator_TypeChanged(quint8 type) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d)) return;
    const EditScope scope(m_c);
    DeviceTables::DeviceSettings[d][kNoiseType] = type;
    BlockCommands::ShowOutputSources(m_c.BlockViews, d);
    BlockCommands::SendNoiseGenerator(d);
}

void RoutingEditor::SignalGenerator_EnableChanged(quint8 on) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d)) return;
    const EditScope scope(m_c);
    DeviceTables::DeviceSettings[d][kNoiseOn] = on;
    // Switching the generator redraws both input pairs and the routing sources. A type change
    // redraws the routing sources alone, and a level change redraws nothing here.
    BlockCommands::ShowInputSource(m_c.BlockViews, d, 0);
    BlockCommands::ShowInputSource(m_c.BlockViews, d, 1);
    BlockCommands::ShowOutputSources(m_c.BlockViews, d);
    BlockCommands::SendNoiseGenerator(d);
}

// Call this once, after the controls exist: a second call would connect everything again and run
// each edit twice. The lambdas copy the loop index but hold this editor by pointer, so it must
// live as long as the window, whose end also ends the connections.
void RoutingEditor::ConnectRoutingControls() {
    for (qint16 i = 0; i < 2; ++i)
        QObject::connect(m_c.ComboInpSrc[i], &ChoiceBox::Click, m_c.Window,
                         [this, i] { ComboInpSrc_Click(i); });
    for (qint16 i = 0; i < 4; ++i)
        QObject::connect(m_c.ComboSrc[i], &ChoiceBox::Click, m_c.Window,
                         [this, i] { ComboSrc_Click(i); });
    for (qint16 i = 0; i < 8; ++i) {
        QObject::connect(m_c.MixerCells[i], &RoutingCell::StatusChanged, m_c.Window,
                         [this, i](qint16 status) { MixerCell_StatusChanged(i, status); });
        QObject::connect(m_c.MixerCells[i], &RoutingCell::ValueChanged, m_c.Window,
                         [this, i](qint16 value) { MixerCell_ValueChanged(i, value); });
    }
    QObject::connect(m_c.SignalGenerator, &SignalGeneratorPanel::LevelChanged, m_c.Window,
                     [this](quint8 level) { SignalGenerator_LevelChanged(level); });
    QObject::connect(m_c.SignalGenerator, &SignalGeneratorPanel::TypeChanged, m_c.Window,
                     [this](quint8 type) { SignalGenerator_TypeChanged(type); });
    QObject::connect(m_c.SignalGenerator, &SignalGeneratorPanel::EnableChanged, m_c.Window,
                     [this](quint8 on) { SignalGenerator_EnableChanged(on); });
}
