// The all-channel plot control.
#include "rackpilot/plots/allchannelsplot.h"

#include <cmath>

#include "platform/color.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/dspmath/viewcurves.h"

namespace {
// LayoutPlot uses these pixel sizes as a floor: in a smaller control the plot keeps 400 x 200 and
// its edges are cut off instead of being squeezed further.
constexpr int kMinWidth = 400, kMinHeight = 200;
}

PlotEngine::Tables AllChannelsPlot::ViewTables() {
    PlotEngine::Tables t;
    t.FMin = 20;
    t.FMax = 20000;
    // Grid positions are log10 of the frequency in Hz. This loop gives 8 lines (20..90), the
    // decades below 18 (100..900, 1000..9000), and the last two pushes 10 kHz and 20 kHz, 28 in
    // all.
    for (int k = 2; k <= 9; ++k) t.GridLogFreqs.push_back(std::log10(10.0 * k));
    for (double decade : {100.0, 1000.0})
        for (int k = 1; k <= 9; ++k) t.GridLogFreqs.push_back(std::log10(k * decade));
    t.GridLogFreqs.push_back(4.0);
    t.GridLogFreqs.push_back(std::log10(20000.0));
    const std::array<std::pair<double, const char*>, 8> labels = {{{20, "20Hz"},
                                                                   {50, "50Hz"},
                                                                   {100, "100Hz"},
                                                                   {500, "500Hz"},
                                                                   {1000, "1kHz"},
                                                                   {5000, "5kHz"},
                                                                   {10000, "10kHz"},
                                                                   {20000, "20kHz"}}};
    for (const auto& [f, text] : labels) {
        t.AxisLabelLogFreqs.push_back(std::log10(f));
        t.AxisLabelTexts.push_back(QString::fromLatin1(text));
    }
    // Traces() indexes this list by channel number, so the first eight entries colour the
    // channels. The values are in VB order with red in the low byte: 0xFF is red, 0xFF0000 blue.
    t.TraceColors = {0xFF,     0xFF0000, 0xFF00FF, 0xFFFF, 0xC0C000, 0xFF00,   0xC00000, 0x80FF,
                     0xC0C000, 0xFF00,   0xFF0000, 0x80FF, 0x8080FF, 0x80C0FF, 0x8000,   0xC000C0};
    t.SkipLeftOfAxis = true;
    return t;
}

AllChannelsPlot::AllChannelsPlot(const PlotCurves::ViewCurves& curves,
                                 const MainWindowState::DialogHooks& dialogs,
                                 const LanguageTexts& texts, QWidget* parent)
    : QWidget(parent), m_curves(curves) {
    setObjectName("AllChannelsView");
    m_plot = new ResponsePlot(m_yMin, m_yMax, dialogs, texts, this);
    ResponsePlot::Options o;
    o.PopupOwner = ResponsePlot::kOwnerViewAll;
    o.PhaseReadout = false;
    o.EnglishButtonTips = true;
    m_plot->SetOptions(o);
    // The plot gets a callback, not curve data, so each call of Traces() reads the flags and
    // arrays as they stand then. The other three hooks stay empty.
    m_plot->SetHooks({[this] { return Traces(); }, {}, {}, {}});
    m_yMin = -30;
    m_yMax = 30;
    m_plot->SetTables(ViewTables());
    m_plot->TakeLabelHalfSizes();
    m_plot->LabelShowAxis->hide();
    m_plot->Engine().PlotType = 0;
    m_plot->Engine().Initialised = false;
    m_plot->SetPictureSize(1024, 254);
    m_plot->Engine().AxisLabelsDirty = true;
}

std::vector<ResponsePlot::TraceSource> AllChannelsPlot::Traces() const {
    std::vector<ResponsePlot::TraceSource> out;
    const auto& colours = m_plot->Engine().GetTables().TraceColors;
    for (std::size_t c = 0; c < 8; ++c) {
        // Hidden channels are skipped but the colour index stays the channel number: with channels
        // 0, 2 and 5 flagged, three traces come out in colours 0, 2 and 5.
        if (m_curves.ChannelFlags[c] == 0) continue;
        const auto& mag = m_curves.Mag[c];
        const auto& phase = m_curves.Phase[c];
        // A channel without its arrays ends the drawing: later channels are not drawn.
        if (mag.size() < std::size_t(PlotCurves::kPoints) ||
            phase.size() < std::size_t(PlotCurves::kPoints))
            break;
        out.push_back({mag, phase, Platform::ColorFromVb(colours[c])});
    }
    return out;
}

void AllChannelsPlot::Initialize(qint16 device) {
    PlotEngine& e = m_plot->Engine();
    // Initialised stays false while the tables and plot type are replaced, and is set again before
    // LayoutPlot, which ends in a redraw.
    e.Initialised = false;
    m_device = device;
    m_yMin = -30;
    m_yMax = 30;
    m_plot->SetTables(ViewTables());
    m_plot->TakeLabelHalfSizes();
    m_plot->LabelShowAxis->hide();
    e.PlotType = 0;
    e.Initialised = true;
    e.AxisLabelsDirty = true;
    LayoutPlot();
    m_plot->SetButtonPictures();
}

void AllChannelsPlot::resizeEvent(QResizeEvent*) { LayoutPlot(); }

void AllChannelsPlot::LayoutPlot() {
    const int w = std::max(width(), kMinWidth), h = std::max(height(), kMinHeight);
    m_plot->resize(w, h);
    const QWidget* pic = m_plot->Pic;
    // Integer division rounds the picture to a width of 4n - 1 and an even height, after taking
    // the picture's offset off both sides. With w = 1057 and an offset of 10, 1037 / 4 gives 259
    // and the width is 1035; with h = 323 and an offset of 30, 263 becomes 262.
    m_plot->SetPictureSize(4 * ((w - 2 * pic->x()) / 4) - 1, 2 * ((h - 2 * pic->y()) / 2));
    m_plot->PlaceTopControls();
    // The picture size has just changed, so the axis labels are marked for renewal before the
    // redraw, not after it.
    m_plot->Engine().AxisLabelsDirty = true;
    m_plot->Redraw();
}

// Enough after a change of curves, flags or language: texts are renewed and the redraw fetches the
// curves through the hook. Sizes and tables stay as Initialize and LayoutPlot left them.
void AllChannelsPlot::RefreshPlot(qint16 device) {
    m_device = device;
    m_plot->RefreshTexts();
    m_plot->Redraw();
}

void AllChannelsPlot::PlotMenuItemSelected(qint16 index) { m_plot->PlotMenuItemSelected(index); }

void AllChannelsPlot::InitializePlotGrid() { m_plot->LayoutAxes(); }
