// rackpilot/editwin/crossovereditor.h — CrossoverEditor: the crossover mode and FIR panel of the
// selected output: the mode and window popups (owners 4 and 5), the FIR type, taps, attenuation
// and band edges, and the FIR upload, also used for a loaded FIR file and the tool's FIR taps.
#pragma once
#include <QtGlobal>

#include "rackpilot/dspmath/outputfir.h"

struct EditWindowControls;
class PlotDock;

class CrossoverEditor {
public:
    CrossoverEditor(EditWindowControls& c, PlotDock& dock) : m_c(c), m_dock(dock) {}

    // The mode and window selectors, the FIR bypass, type pictures, steppers and entries.
    void ConnectCrossoverControls();
    void XoverModeSelectedItem(qint16 item);
    void WinTypeSelectedItem(qint16 item);
    // False when the design was refused (the image and the device are then unchanged); with
    // `before` also when a write was not acknowledged: the image and tap record then hold what
    // the device took (OutputFir::CalcOutputFir), and nothing goes to the linked outputs.
    bool SendFIR(qint16 device, qint16 channel, const OutputFir::FirFieldsBefore* before = nullptr);

private:
    bool CrossoverInUse(qint16 device, qint16 channel);
    void ShowXoverFailure(qint16 d, qint16 ch);
    void ShowFirTapCount(qint16 device, qint16 channel);
    void ShowFirAttenuation(qint16 device, qint16 channel);
    void SetWindowAttenuation(qint16 device, qint16 channel);
    void BtnFirByp_Click();
    void ImgFirType_Click(qint16 index);
    void UpDownAtt_Change(qint16 value);
    void UpDownTaps_Change(qint16 value);
    void TextTaps_Enter();
    void TextFreq_Enter(bool low);
    // One FIR edit: change the image, show it, upload; a refused design or unanswered upload
    // puts the output's image and tap record back.
    template <class Change, class Show>
    void FirEdit(qint16 d, qint16 ch, Change&& change, Show&& show);

    EditWindowControls& m_c;
    PlotDock& m_dock;
};
