// rackpilot/editwin/eqeditor.h — EqEditor: the edit window's input and output EQ: bands edited in
// the EQ editors or dragged on the plot (band 0..11 input, 12..33 output band - 12), flat and
// bypass, the output EQ mode (popup owner 3) and its defaults. One set of handlers serves both
// sides; a side and its bypass bits are data.
#pragma once
#include <QtGlobal>
#include <array>
#include <functional>
#include <vector>

#include "rackpilot/blockcmd/editviews.h"

struct EditWindowControls;
class PlotDock;
class FlatPushButton;
class OutputPeqEditor;
namespace PlotCurves {
class CurveStore;
}

class EqEditor {
public:
    EqEditor(EditWindowControls& c, PlotDock& dock) : m_c(c), m_dock(dock) {}

    void ConnectEqControls();
    void InpPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL, qint16 q,
                            qint16 gain);
    void InpPeq_EqBypass(qint16 flag);
    void InpPeq_Flat(const std::vector<quint8>& bands);
    void ReceivePEQFromPlot(qint16 band, qint16 freq, qint16 gain, qint16 unused);
    void ReceivePEQFromPlotQ(qint16 band, qint16 q, qint16 unused);
    void ComboEqMode_Click(qint16 Index);
    void EqModeSelectedItem(qint16 Index);
    void ResetDefaultPEQOut(qint16 device, qint16 channel);
    void OutPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL, qint16 q,
                            qint16 gain);
    void OutPeq_EqBypass(qint16 state);
    void OutPeq_TargetBypass(qint16 state);
    void OutPeq_Flat(const std::vector<quint8>& bands);
    void OutPeq_TargetFlat(const std::vector<quint8>& bands);
    void BtnOutPEQByp_Click();
    void BtnOutTargetPEQByp_Click();

    // A band's five bytes: type, frequency high, frequency low, Q index, gain (bit 7 bypass).
    using BandBytes = std::array<quint8, 5>;
    // One EQ side (input or output): where its band bytes live and how a band reaches the
    // amplifier, the linked channels and the editor.
    struct PeqSide {
        qint16 firstChannel;  // 0 inputs, 4 outputs
        qint16 bands;
        std::array<int, 5> fields;  // type, frequency high, frequency low, Q, gain
        qint16 (*send)(qint16 device, qint16 channel, qint16 band, const BandBytes& bytes);
        void (*applyToLinked)(PlotCurves::CurveStore& curves, qint16 device, qint16 channel,
                              qint16 band);
        void (*show)(BlockCommands::EditViews* views, qint16 device, qint16 channel, qint16 band);
    };
    // One bypass bit of an EQ (input PEQ, output PEQ, output target PEQ): set, sent, shown.
    struct PeqBypass {
        int field;
        qint16 firstChannel;  // 0 inputs, 4 outputs
        qint16 (*send)(qint16 device, qint16 channel);
        void (*applyToLinked)(qint16 device, qint16 channel);
        FlatPushButton* button;                       // null where the editor alone shows the bit
        void (OutputPeqEditor::*upload)(qint16 bit);  // the editor's copy, for a button toggle
    };

private:
    qint16 Dev() const;  // the slot the window shows
    void ResetPlotCursor();
    void EditPeqBand(const PeqSide& side, qint16 band, const BandBytes& bytes);
    void EditPeqBands(const PeqSide& side, qint16 first, qint16 count,
                      const std::vector<quint8>& bands);
    void EditPlotBand(qint16 plotBand, const std::function<void(BandBytes&)>& edit);
    PeqBypass InputPeqBypass() const;
    PeqBypass OutputPeqBypass() const;
    PeqBypass TargetPeqBypass() const;
    void WritePeqBypass(const PeqBypass& b, qint16 device, qint16 channel, qint16 state);
    void SetPeqBypass(const PeqBypass& b, qint16 state);
    void ToggleOutputBypass(const PeqBypass& b);

    EditWindowControls& m_c;
    PlotDock& m_dock;
};
