// The PEQ band handles of the channel response window: placement from the program image,
// hover and press enlargement, band and Q drags handed to the edit window, the CURSOR button.
#include <algorithm>
#include <cmath>

#include "platform/color.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotdocking.h"
#include "rackpilot/widgets/peqband.h"

namespace {
namespace PF = DeviceTables::ProgramField;
// Low byte is red: 0x80FF is red 255 with green 128, and 0xFF00 is pure green.
constexpr quint32 kRingOrange = 0x80FF;
constexpr quint32 kRingGreen = 0xFF00;
constexpr quint32 kHighlight = 0x1CA0FA;
// Handles 0..11 are input bands 0..11 and handles 12..33 are output bands 0..21, so an output band
// is h - 12. Handle 27 is therefore band 15.
constexpr int kFirstOutput = 12;
constexpr int kFirstTarget = 27;  // handles of target bands 15..21 in EQ mode 1
// Limits of a Q line in pixels. Line length and Q index run against each other: length = kQReach -
// q, so a higher index gives a shorter line.
constexpr int kQReach = PeqHandleDrag::kQLineMax;
constexpr int kQShortest = PeqHandleDrag::kQLineMin;
constexpr int kNormal = 8, kBig = 16, kRingNormal = 12, kRingBig = 18;

// Bands of these types get no Q handles when pressed. Type 4 is one of them; type 3 falls to the
// default and keeps its Q handles.
bool FixedSlope(qint16 type) {
    switch (type) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 7:
        case 8:
        case 10:
        case 11:
            return true;
        default:
            return false;
    }
}
// For types outside this set a drag works sideways only, since BandHandle_MouseMove sets the
// vertical step to 0.
bool HasGain(qint16 type) { return (type >= 0 && type <= 6) || type == 13; }
}  // namespace

// Decodes one band of the selected channel from the program image. An invalid slot or handle
// yields the default band: type 0, all values 0, not bypassed. The index must suit the channel, as
// c & 3 drops the difference between inputs and outputs.
ChannelPlotWindow::Band ChannelPlotWindow::ReadBand(int h) const {
    Band b;
    if (!DeviceTables::IsValidSlot(m_device) || h < 0 || h >= kHandles) return b;
    const DeviceTables::ProgramImage& img = DeviceTables::ProgramImages[std::size_t(m_device)];
    const qint16 c = SelChannel();
    int element;
    int type, high, low, q, gain;
    if (h < kFirstOutput) {
        // Image fields hold the four channels of a band side by side. Band 2 of channel 1 is
        // element 4 * 2 + 1 = 9; for an output, handle 14 on channel 6 is 4 * 2 + 2 = 10.
        element = 4 * h + (c & 3);
        type = PF::kInPeqType, high = PF::kInPeqFreqHigh, low = PF::kInPeqFreqLow;
        q = PF::kInPeqQ, gain = PF::kInPeqGain;
    } else {
        element = 4 * (h - kFirstOutput) + (c & 3);
        type = PF::kOutPeqType, high = PF::kOutPeqFreqHigh, low = PF::kOutPeqFreqLow;
        q = PF::kOutPeqQ, gain = PF::kOutPeqGain;
    }
    b.Type = img[std::size_t(type + element)];
    // Frequency, Q and gain beyond their ranges place the handle at the ends the rows show.
    b.Freq =
        PeqModel::ShownFrequency(img[std::size_t(high + element)], img[std::size_t(low + element)])
            .Hz;
    b.Q = std::min<qint16>(img[std::size_t(q + element)], PeqModel::kQIndexMax);
    // One byte carries two things: bit 7 is the band's bypass, the low seven bits are the gain in
    // half dB steps from -15. A byte of 158 is 128 + 30, thus bypassed with 30 / 2 - 15 = 0 dB.
    const quint8 g = img[std::size_t(gain + element)];
    b.Gain = std::min(g & 127, PeqModel::kGainIndexMax) / 2.0 - 15.0;
    b.Bypassed = (g & 128) != 0;
    return b;
}

qint16 ChannelPlotWindow::GetBandType(int h) const { return ReadBand(h).Type; }

// The service is optional; with none set the handles are free to move.
bool ChannelPlotWindow::HandlesLocked() const {
    const auto& locked = m_services.HandlesLocked;
    return locked && locked();
}

QPoint ChannelPlotWindow::HandleCentre(int h) const {
    const QLabel* l = BandHandle[std::size_t(h)];
    // QRect::center() rounds down: for a label 8 wide at x = 0 it gives 3. Adding 1 and taking off
    // the odd pixel gives x + width / 2, so 4 for width 8 and also 4 for width 9.
    return l->geometry().center() + QPoint(1, 1) - QPoint(l->width() % 2, l->height() % 2);
}

// Takes gain before frequency. The label is square, so half its width centres it both ways on the
// point the engine works out.
void ChannelPlotWindow::MoveBandHandle(int h, double gain, double frequency) {
    PlotEngine& e = Engine();
    QLabel* l = BandHandle[std::size_t(h)];
    const double w = l->width();
    // The vertical shift is left out in plot type 1, where the gain is placed on the scale as it
    // is.
    const double top = (e.PlotType == 1 ? e.ValueToY(gain) : e.ValueToY(e.YShift + gain)) - w / 2;
    const double left = e.FreqToX(frequency) - w / 2;
    // The unrounded place is kept for m_drag.Press. Starting a drag from whole pixels would change
    // gain and frequency slightly before the pointer has moved.
    m_placed[std::size_t(h)] = QPointF(left, top);
    l->move(int(std::lround(left)), int(std::lround(top)));
    CentreHandleRing(h);
}

void ChannelPlotWindow::CentreHandleRing(int h) {
    const QLabel* l = BandHandle[std::size_t(h)];
    PlotShape* r = BandRing[std::size_t(h)];
    // Ring sits one pixel right and one up from the plain centring. A label of 8 at 100, 100 puts
    // its ring of 12 at 99, 97. Call this after each move or resize of the label.
    r->move(l->x() + l->width() / 2 - r->width() / 2 + 1,
            l->y() + l->height() / 2 - r->height() / 2 - 1);
}

void ChannelPlotWindow::ApplyHandleVisibility(int h) {
    const bool shown = m_shown[std::size_t(h)];
    // isVisibleTo asks whether the label would show if the picture did, so the comparison also
    // holds while the window itself is hidden.
    if (BandHandle[std::size_t(h)]->isVisibleTo(m_plot->Pic) != shown)
        BandHandle[std::size_t(h)]->setVisible(shown);
    if (BandRing[std::size_t(h)]->isVisibleTo(m_plot->Pic) != shown)
        BandRing[std::size_t(h)]->setVisible(shown);
}

// Changes the button and the flag alone. The channel's stored CursorOn is written by
// LabelCursor_Click.
void ChannelPlotWindow::SetLabelCursor(qint16 flag) {
    m_cursorFlag = flag;
    if (flag == 0)
        ShapeCursor->SetColors(0x836352, 0x646464);
    else
        ShapeCursor->SetColors(kHighlight, kHighlight);
}

void ChannelPlotWindow::SetPosCursor(qint16 device, qint16 h) {
    // While a drag is sending values, the edit window's answer may come back here; it is dropped
    // so that it cannot move the held handle. BandHandle_MouseUp lifts the block before its last
    // send.
    if (m_echoSuppress || !DeviceTables::IsValidSlot(device) || h < 0 || h >= kHandles) return;
    m_device = device;
    const qint16 c = SelChannel();
    const DeviceTables::ProgramImage& img = DeviceTables::ProgramImages[std::size_t(device)];
    const bool cursor =
        DeviceTables::ProgramLists[std::size_t(device)].CursorOn[std::size_t(c)] != 0;
    const Band b = ReadBand(h);
    if (c <= 3) {
        if (h >= kFirstOutput) return;
        if (BitBytes::GetBit(c, img[PF::kInputPeqBypass]) == 1) {
            // With the channel's whole PEQ bypassed the handle goes to the 0 dB line at its own
            // frequency and is hidden.
            MoveBandHandle(h, 0, b.Freq);
            m_shown[std::size_t(h)] = false;
        } else {
            MoveBandHandle(h, b.Gain, b.Freq);
            m_shown[std::size_t(h)] = cursor && !b.Bypassed;
        }
    } else {
        if (h < kFirstOutput) return;
        const int o = c - 4, band = h - kFirstOutput;
        const bool mode1 = BitBytes::GetBit(o, img[PF::kOutputEqMode]) == 1;
        // In EQ mode 1 output bands from 15 up follow the target bypass byte, the lower ones the
        // output byte. Channel 6, handle 27 is o = 2, band 15, so bit 2 of the target byte
        // decides.
        const int bypassByte = mode1 && band >= 15 ? PF::kTargetPeqBypass : PF::kOutputPeqBypass;
        const bool whole = BitBytes::GetBit(o, img[std::size_t(bypassByte)]) == 1;
        MoveBandHandle(h, whole ? 0 : b.Gain, b.Freq);
        m_shown[std::size_t(h)] = cursor && !whole && !b.Bypassed;
    }
    ApplyHandleVisibility(h);
}

// Settles every handle for a channel: the channel's own group is placed or hidden and the other
// group hidden. Unlike SetPosCursor it also sets ring colours, captions and stacking.
void ChannelPlotWindow::SetAllPosCursor(qint16 device, qint16 c) {
    if (!DeviceTables::IsValidSlot(device) || c < 0 || c > 7) return;
    m_device = device;
    const DeviceTables::ProgramImage& img = DeviceTables::ProgramImages[std::size_t(device)];
    const bool cursor =
        DeviceTables::ProgramLists[std::size_t(device)].CursorOn[std::size_t(c)] != 0;
    const auto hide = [this](int h) {
        m_shown[std::size_t(h)] = false;
        ApplyHandleVisibility(h);
    };
    const auto place = [this](int h) {
        const Band b = ReadBand(h);
        // A bypassed band is hidden without being moved, so its label keeps an older place until
        // the band is next positioned.
        if (b.Bypassed) {
            m_shown[std::size_t(h)] = false;
        } else {
            MoveBandHandle(h, b.Gain, b.Freq);
            m_shown[std::size_t(h)] = true;
        }
        ApplyHandleVisibility(h);
        // The ring is raised first so that its label ends up above it.
        BandRing[std::size_t(h)]->raise();
        BandHandle[std::size_t(h)]->raise();
    };
    if (c <= 3) {
        if (cursor) {
            for (int h = 0; h < kFirstOutput; ++h) {
                BandRing[std::size_t(h)]->SetColors(kRingOrange, kRingOrange);
                BandHandle[std::size_t(h)]->setText(QString::number(h + 1));
            }
            if (BitBytes::GetBit(c, img[PF::kInputPeqBypass]) != 1) {
                // Runs downwards because place raises each handle: where handles overlap, the
                // lowest band ends on top and can be grasped.
                for (int h = kFirstOutput - 1; h >= 0; --h) place(h);
            } else {
                for (int h = 0; h < kFirstOutput; ++h) hide(h);
            }
        } else {
            for (int h = 0; h < kFirstOutput; ++h) hide(h);
        }
        for (int h = kFirstOutput; h < kHandles; ++h) hide(h);
        return;
    }
    const int o = c - 4;
    const bool mode1 = BitBytes::GetBit(o, img[PF::kOutputEqMode]) == 1;
    for (int h = kFirstOutput; h < kHandles; ++h) {
        const quint32 ring = mode1 && h >= kFirstTarget ? kRingGreen : kRingOrange;
        BandRing[std::size_t(h)]->SetColors(ring, ring);
        BandHandle[std::size_t(h)]->setText(QString::number(h + 1));
    }
    // In mode 1 the first group ends at handle 26, and 27..33 are dealt with below under their own
    // bypass. Otherwise one group reaches to 33.
    const int last = mode1 ? kFirstTarget - 1 : kHandles - 1;
    if (!cursor) {
        for (int h = kFirstOutput; h < kHandles; ++h) hide(h);
    } else {
        if (BitBytes::GetBit(o, img[PF::kOutputPeqBypass]) != 1) {
            for (int h = last; h >= kFirstOutput; --h) place(h);
        } else {
            for (int h = kFirstOutput; h <= last; ++h) hide(h);
        }
        if (mode1) {
            if (BitBytes::GetBit(o, img[PF::kTargetPeqBypass]) != 1) {
                for (int h = kHandles - 1; h >= kFirstTarget; --h) place(h);
            } else {
                for (int h = kFirstTarget; h < kHandles; ++h) hide(h);
            }
        }
    }
    for (int h = 0; h < kFirstOutput; ++h) hide(h);
}

// Called by the plot through a hook set in BuildControls. It moves the handles of the channel's
// group and leaves visibility, colours and stacking as they are.
void ChannelPlotWindow::RepositionBandHandles() {
    if (!DeviceTables::IsValidSlot(m_device)) return;
    const qint16 c = SelChannel();
    const DeviceTables::ProgramImage& img = DeviceTables::ProgramImages[std::size_t(m_device)];
    if (c <= 3) {
        const bool bypassed = BitBytes::GetBit(c, img[PF::kInputPeqBypass]) == 1;
        for (int h = kFirstOutput - 1; h >= 0; --h) {
            const Band b = ReadBand(h);
            // A bypassed PEQ has its handles on the 0 dB line, as in SetPosCursor.
            MoveBandHandle(h, bypassed ? 0 : b.Gain, b.Freq);
        }
        return;
    }
    const int o = c - 4;
    const bool mode1 = BitBytes::GetBit(o, img[PF::kOutputEqMode]) == 1;
    for (int band = 21; band >= 0; --band) {
        const int byte = mode1 && band >= 15 ? PF::kTargetPeqBypass : PF::kOutputPeqBypass;
        const bool bypassed = BitBytes::GetBit(o, img[std::size_t(byte)]) == 1;
        const Band b = ReadBand(band + kFirstOutput);
        MoveBandHandle(band + kFirstOutput, bypassed ? 0 : b.Gain, b.Freq);
    }
}

// Changes label, font and ring together and marks or unmarks the band in the edit window's PEQ
// editor.
void ChannelPlotWindow::SizeBandHandle(int h, bool big) {
    QLabel* l = BandHandle[std::size_t(h)];
    l->resize(big ? kBig : kNormal, big ? kBig : kNormal);
    QFont f = l->font();
    f.setPointSizeF(big ? 10 : 4);
    l->setFont(f);
    BandRing[std::size_t(h)]->resize(big ? kRingBig : kRingNormal, big ? kRingBig : kRingNormal);
    const qint16 c = SelChannel();
    if (h < kFirstOutput)
        BlockCommands::MarkInputPeqBand(m_editViews, m_device, c, qint16(h), big);
    else
        BlockCommands::MarkOutputPeqBand(m_editViews, m_device, c, qint16(h), big);
    const Band b = ReadBand(h);
    // resize keeps the top left corner, so the handle has to be placed again. Going from 8 to 16
    // px moves that corner 4 px left and up, and the centre stays on the band's point.
    MoveBandHandle(h, b.Gain, b.Freq);
}

void ChannelPlotWindow::SelectBandHandle(int h) { SizeBandHandle(h, true); }
void ChannelPlotWindow::DeselectBandHandle(int h) { SizeBandHandle(h, false); }

void ChannelPlotWindow::ShowQHandles(bool show) {
    for (QWidget* w : {static_cast<QWidget*>(QHandleRight), static_cast<QWidget*>(QLineRight),
                       static_cast<QWidget*>(QHandleLeft), static_cast<QWidget*>(QLineLeft)}) {
        w->setVisible(show);
        // SetAllPosCursor raises the band handles, so the Q handles are raised anew when shown, or
        // they could lie beneath them.
        if (show) w->raise();
    }
}

// Relies on the ring edges and line height that PlaceQHandles stored. With m_ringRight = 200 and a
// length of 40 the line covers 200..239 and the right handle starts at 240; the left side mirrors
// this, less the handle's own width.
void ChannelPlotWindow::PlaceQSides(int rightLength, int leftLength) {
    QLineRight->setGeometry(m_ringRight, m_lineY, rightLength, 1);
    QLineLeft->setGeometry(m_ringLeft - leftLength, m_lineY, leftLength, 1);
    const int top = m_lineY - QHandleRight->height() / 2;
    QHandleRight->move(m_ringRight + rightLength, top);
    QHandleLeft->move(m_ringLeft - leftLength - QHandleLeft->width(), top);
}

// Reads the ring's geometry, so the ring must already have its final size and place. It also sets
// m_qIndex, which BandReadout uses for its Q text.
void ChannelPlotWindow::PlaceQHandles(int h) {
    const qint16 q = ReadBand(h).Q;
    m_qIndex = q;
    const PlotShape* ring = BandRing[std::size_t(h)];
    m_ringRight = ring->x() + ring->width();
    m_ringLeft = ring->x();
    m_lineY = ring->y() + ring->height() / 2;
    PlaceQSides(kQReach - q, kQReach - q);
}

void ChannelPlotWindow::SetQHandleColor(quint32 colour) {
    const QString css = QStringLiteral("background: %1;").arg(Platform::ColorFromVb(colour).name());
    QHandleRight->setStyleSheet(css);
    QHandleLeft->setStyleSheet(css);
    QLineRight->SetColors(colour, colour);
    QLineLeft->SetColors(colour, colour);
}

QString ChannelPlotWindow::FormatQText(int h, int q) const {
    return HandleQText(GetBandType(h), q);
}

// The Q part is left out for bands without a Q.
QString ChannelPlotWindow::BandReadout(int h, double frequency, double gain) const {
    const QString q = FormatQText(h, m_qIndex);
    return HandleReadoutText(frequency, gain, q == QStringLiteral("--") ? QString() : q);
}

// The :: is needed because this member hides the free function of the same name; without it the
// call would look for a matching member.
void ChannelPlotWindow::ShowHandleReadout(const QString& text) {
    ::ShowHandleReadout(*m_plot, text);
}

void ChannelPlotWindow::ShrinkEnlarged() {
    for (int h = 0; h < kHandles; ++h) {
        if (!m_enlarged[std::size_t(h)]) continue;
        // Returns the handle to normal size and its band to unmarked in the editor. The Q handles
        // go too, as they hang on the ring of a band that was enlarged.
        m_enlarged[std::size_t(h)] = false;
        DeselectBandHandle(h);
        if (QHandleRight->isVisibleTo(m_plot->Pic)) ShowQHandles(false);
    }
}

void ChannelPlotWindow::TimerCursor_Timer() {
    ShrinkEnlarged();
    // Sets 5000 again at each tick, which also replaces the shorter first interval from
    // PlotInitialize.
    TimerCursor->Start(5000);
}

void ChannelPlotWindow::ResetCursorBig() {
    ShrinkEnlarged();
    // Starts the waiting time afresh with the interval in use; 5000 serves when none has been set.
    TimerCursor->Start(TimerCursor->Interval() > 0 ? TimerCursor->Interval() : 5000);
}

// Begins a band drag. The handle is enlarged first, because PlaceQHandles needs the ring's new
// edges and m_drag.Press the label's new width and place.
void ChannelPlotWindow::BandHandle_MouseDown(int index, QPoint pos) {
    if (HandlesLocked()) return;
    PlotEngine& e = Engine();
    m_enlarged[std::size_t(index)] = true;
    m_dragType = GetBandType(index);
    SelectBandHandle(index);
    // Stopped so that a handle held still is not shrunk under the pointer; the release starts it
    // again.
    TimerCursor->Stop();
    // Remembers whose Q handles these are: the Q drag sends its values for this band.
    m_qBand = qint16(index);
    PlaceQHandles(index);
    if (FixedSlope(m_dragType)) {
        ShowQHandles(false);
    } else {
        ShowQHandles(true);
        const qint16 c = SelChannel();
        // Green marks a target band, which takes three things: handle 27 or above, an output
        // channel and EQ mode 1. It matches the ring colour from SetAllPosCursor.
        const bool target =
            index >= kFirstTarget && c >= 4 &&
            BitBytes::GetBit(
                c - 4, DeviceTables::ProgramImages[std::size_t(m_device)][PF::kOutputEqMode]) == 1;
        SetQHandleColor(target ? kRingGreen : kRingOrange);
    }
    m_buttonHeld = true;
    m_start = pos;
    // From the band's own place, not the label's whole pixels: a sideways drag keeps the gain
    // and an upright one the frequency.
    m_drag.Press(e, m_placed[std::size_t(index)], BandHandle[std::size_t(index)]->width());
    const double f = m_drag.Frequency(e);
    const double g = m_drag.Gain(e);
    ShowHandleReadout(BandReadout(index, f, g));
}

// Serves two cases: without a button it is a hover that enlarges the handle, with one it is a drag
// that sends frequency and gain to the edit window.
void ChannelPlotWindow::BandHandle_MouseMove(int index, QPoint pos) {
    if (HandlesLocked()) return;
    if (!m_buttonHeld) {  // hover
        for (int h = 0; h < kHandles; ++h) {
            if (!m_enlarged[std::size_t(h)]) continue;
            DeselectBandHandle(h);
            m_enlarged[std::size_t(h)] = false;
            // Q handles stay when the pointer is on the band they belong to, so they can be
            // reached after a press; hovering over another band hides them.
            if (QHandleRight->isVisibleTo(m_plot->Pic) && m_qBand != index) ShowQHandles(false);
        }
        m_enlarged[std::size_t(index)] = true;
        SelectBandHandle(index);
        TimerCursor->Start(5000);
        return;
    }
    PlotEngine& e = Engine();
    // Positions are relative to the label, which follows the pointer. The distance from the press
    // point is therefore the step since the label was last moved, not the whole way dragged.
    const double dx = (pos.x() - m_start.x()) * double(m_hFactor);
    const double dy = HasGain(m_dragType) ? (pos.y() - m_start.y()) * double(m_vFactor) : 0.0;
    m_drag.Move(e, dx, dy, QSizeF(e.DibWidth, e.DibHeight));
    // Label, ring and Q handles are moved in this order since each takes its place from the one
    // before.
    BandHandle[std::size_t(index)]->move(m_drag.TopLeft());
    CentreHandleRing(index);
    PlaceQHandles(index);
    m_lastFreq = float(m_drag.Frequency(e));
    m_lastGain = float(m_drag.LimitedGain(e));
    ShowHandleReadout(BandReadout(index, m_lastFreq, m_lastGain));
    // Set before the call, because the edit window may answer through SetPosCursor while the hook
    // is still running.
    m_echoSuppress = true;
    // The frequency goes out as whole Hz with the fraction cut off, the gain as an index made by
    // GainIndex.
    Hooks::Call(m_services.ReceivePEQFromPlot, "PlotDocking::Services.ReceivePEQFromPlot",
                qint16(index), qint16(m_lastFreq), PeqHandleDrag::GainIndex(m_lastGain), qint16(0));
    m_moved = true;
}

// Has no lock test, so a drag ends even if the handles were locked during it.
void ChannelPlotWindow::BandHandle_MouseUp(int index) {
    m_buttonHeld = false;
    m_plot->LabelShowAxis->hide();
    // A press without a move sends nothing. After a drag the last values are sent once more, with
    // the echo block already lifted so that the answer can settle the handle.
    if (m_moved) {
        m_moved = false;
        m_echoSuppress = false;
        Hooks::Call(m_services.ReceivePEQFromPlot, "PlotDocking::Services.ReceivePEQFromPlot",
                    qint16(index), qint16(m_lastFreq), PeqHandleDrag::GainIndex(m_lastGain),
                    qint16(0));
    }
    TimerCursor->Start(5000);
}

void ChannelPlotWindow::LabelQ_MouseDown(bool right, QPoint pos) {
    if (HandlesLocked()) return;
    TimerCursor->Stop();
    const Band b = ReadBand(m_qBand);
    // Frequency and gain are noted once for the read-out, as a Q drag leaves both unchanged.
    m_qFreq = b.Freq;
    m_qGain = b.Gain;
    ShowHandleReadout(HandleReadoutText(m_qFreq, m_qGain, FormatQText(m_qBand, b.Q)));
    m_qDrag = true;
    m_start = pos;
    m_qLeft = right ? QHandleRight->x() : QHandleLeft->x();
}

void ChannelPlotWindow::LabelQ_MouseMove(bool right, QPoint pos) {
    if (!m_qDrag || HandlesLocked()) return;
    // Kept as a double so that fractions of a pixel from the scaling add up over slow moves
    // instead of being lost.
    m_qLeft += (pos.x() - m_start.x()) * double(m_hFactor);
    int length;
    if (right) {
        m_qLeft =
            std::clamp(m_qLeft, double(m_ringRight + kQShortest), double(m_ringRight + kQReach));
        length = int(std::lround(m_qLeft)) - m_ringRight;
    } else {
        const double w = QHandleLeft->width();
        // m_qLeft is the handle's left edge, so its width counts in both limits. With m_ringLeft =
        // 180, a width of 8 and m_qLeft = 142, the length below is 180 - (142 + 8) = 30.
        m_qLeft = std::clamp(m_qLeft, m_ringLeft - kQReach - w, m_ringLeft - kQShortest - w);
        length = m_ringLeft - (int(std::lround(m_qLeft)) + QHandleLeft->width());
    }
    const int q = PeqHandleDrag::QIndexOfLine(length);
    // Both sides are drawn from the index just found, so the opposite handle mirrors the dragged
    // one and both stand at whole index steps.
    PlaceQSides(kQReach - q, kQReach - q);
    Hooks::Call(m_services.ReceivePEQFromPlotQ, "PlotDocking::Services.ReceivePEQFromPlotQ",
                m_qBand, qint16(q), qint16(0));
    ShowHandleReadout(HandleReadoutText(m_qFreq, m_qGain, FormatQText(m_qBand, q)));
}

void ChannelPlotWindow::LabelQ_MouseUp(bool right) {
    m_qDrag = false;
    m_plot->LabelShowAxis->hide();
    // The line's width is the length that PlaceQSides last gave it, so the index is read back from
    // there and no separate copy is kept.
    const int length = right ? QLineRight->width() : QLineLeft->width();
    const qint16 q = PeqHandleDrag::QIndexOfLine(length);
    Hooks::Call(m_services.ReceivePEQFromPlotQ, "PlotDocking::Services.ReceivePEQFromPlotQ",
                m_qBand, q, qint16(0));
    TimerCursor->Start(5000);
}

void ChannelPlotWindow::LabelCursor_Click() {
    ResetCursorBig();
    if (!DeviceTables::IsValidSlot(m_device)) return;
    const qint16 c = SelChannel();
    m_cursorFlag = qint16(1 - m_cursorFlag);
    SetLabelCursor(m_cursorFlag);
    // Stored before SetAllPosCursor, which reads CursorOn and not m_cursorFlag to decide whether
    // handles show. The choice is kept for each channel.
    DeviceTables::ProgramLists[std::size_t(m_device)].CursorOn[std::size_t(c)] = m_cursorFlag;
    SetAllPosCursor(m_device, c);
}
