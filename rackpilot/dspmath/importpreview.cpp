// The two preview plots of the IR import: grid, labels, plot scale and curves.
#include <QLabel>
#include <cmath>

#include "platform/twips.h"
#include "platform/vbnum.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/previewpicture.h"
#include "rackpilot/dspmath/responsefileimport.h"

namespace ResponseFileImport {

namespace {

const QColor kGridColour{80, 80, 80};
const QColor kImportColour{255, 0, 0};  // the first curve colour
const QColor kChannelColour{0, 255, 255};

// The 20 kHz entry has to stay last, because DrawPreviewGrid places the final line by its position
// in the list and not by its frequency.
constexpr std::array<double, 29> kGridHz = {
    10,  20,  30,  40,   50,   60,   70,   80,   90,   100,  200,  300,  400,   500,  600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
constexpr std::array<double, 9> kLabelHz = {10, 20, 50, 100, 500, 1000, 5000, 10000, 20000};
constexpr std::array<const char*, 9> kLabelTexts = {"10Hz", "20Hz", "50Hz",  "100Hz", "500Hz",
                                                    "1kHz", "5kHz", "10kHz", "20kHz"};
// Listed from the top of the plot down, two grid parts apart, as are the phase levels.
constexpr std::array<const char*, 7> kMagnitudeLevels = {"+40", "+20", "0",  "-20",
                                                         "-40", "-60", "-80"};
constexpr std::array<const char*, 7> kPhaseLevels = {"+180", "+120", "+60", "0",
                                                     "-60",  "-120", "-180"};

// Label properties are written only when they change; positions compare in single precision.
void SetVisible(QLabel* l, bool v) {
    if (l->isVisible() != v) l->setVisible(v);
}
// adjustSize matters for the layout: the label positions are worked out from width and height, so
// the caption must be set before SetTopLeft is called.
void SetCaption(QLabel* l, const QString& text) {
    if (l->text() != text) {
        l->setText(text);
        l->adjustSize();
    }
}
// Positions in twips of the form.
void SetTopLeft(QLabel* l, double top, double left) {
    const QPoint at(Platform::TwipsToPx(left), Platform::TwipsToPx(top));
    if (float(l->x()) != float(at.x()) || float(l->y()) != float(at.y())) l->move(at);
}
double Twips(int px) { return Platform::PxToTwips(px); }

// Kinds 0 and 1 are the import's magnitude and phase, 2 and 3 the channel's, so kind % 2 selects
// the plot and kind must not be negative. The scales in the view must already be set by
// DrawPreviewGrid.
template <typename T>
void DrawCurve(PreviewView& view, qint16 kind, std::span<const T> freq, std::span<const T> values) {
    PreviewPicture* p = view.PreviewPictures[kind % 2];
    if (!p) return;
    if (kind == 0 || kind == 1) p->SetForeColor(kImportColour);
    if (kind == 2 || kind == 3) p->SetForeColor(kChannelColour);
    // Spans of different lengths are cut to the shorter one, and an empty span draws nothing.
    const std::size_t n = std::min({freq.size(), values.size(), std::size_t(kGridPoints)});
    double px = 0, py = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = Platform::RoundHalfEven(PreviewX(view, freq[i]));
        const double y = Platform::RoundHalfEven(PreviewY(view, kind, values[i]));
        // The first point only sets the start, so n points give n - 1 line segments.
        if (i > 0) p->DrawLine(x, y, px, py);
        px = x;
        py = y;
    }
}

}  // namespace

// Logarithmic axis with 10 Hz at x = 0: 100 Hz gives log10(10) = 1 times ScaleX. Zero has no
// logarithm and is put at -1, just left of the plot.
double PreviewX(const PreviewView& view, double freq) {
    return freq != 0.0 ? FilterMath::Log10(freq * 0.1) * view.ScaleX : -1.0;
}

double PreviewY(const PreviewView& view, qint16 kind, double value) {
    // The 0 dB line lies a third of the way down, not at ZeroY, which is the middle. With h =
    // 1200, ZeroY is 600 and the scale 10 per dB, so 0 dB lands at 400, +40 dB at 0 and -80 dB at
    // 1200.
    if (kind == 0 || kind == 2)
        return view.ZeroY - 20.0 * view.ScaleMagnitude - view.ScaleMagnitude * value;
    return view.ZeroY - view.ScalePhase * value;
}

// Clears one plot and redraws its grid, which also refreshes the scales. Curves are lost with the
// picture and have to be drawn again afterwards.
void ClearPreviewPlot(PreviewView& view, qint16 plot) {
    if (plot < 0 || plot > 1 || !view.PreviewPictures[plot]) return;
    view.PreviewPictures[plot]->Clear();
    view.PreviewPictures[plot]->SetForeColor(kGridColour);
    DrawPreviewGrid(view, plot);
}

void DrawPreviewGrid(PreviewView& view, qint16 plot) {
    if (plot < 0 || plot > 1 || !view.PreviewPictures[plot]) return;
    PreviewPicture* pic = view.PreviewPictures[plot];
    const double w = float(pic->ScaleWidth()), h = float(pic->ScaleHeight());
    const double picLeft = Twips(pic->x()), picTop = Twips(pic->y());
    const bool magnitude = plot == 0;
    // The magnitude grid counts 60 units over the height while the curves use 120 dB, so one grid
    // unit is 2 dB. For phase both use 360 degrees.
    const double span = magnitude ? 60.0 : 360.0;  // grid units from bottom to top
    const double u = h / span;
    const double y0 = h / 2.0;
    // The axis spans log10(20000) - log10(10), about 3.3 decades, so 20 kHz falls exactly on the
    // right edge.
    view.ScaleX = w / (FilterMath::Log10(20000.0) - FilterMath::Log10(10.0));
    if (magnitude) {
        view.ZeroY = 60.0 * (h / 120.0);
        view.ScaleMagnitude = h / 120.0;
    } else {
        view.ZeroY = y0;
        view.ScalePhase = u;
    }

    // Twelve parts of 10 dB or 30 degrees; the bottom line sits just above the bottom edge.
    const double bottom = magnitude ? -29.8 : -179.0;
    // With h = 6000 this gives 3000 + 29.8 * 100 = 5980, whereas a line at the full -30 would fall
    // on 6000, the edge itself.
    pic->DrawLine(w, y0 - bottom * u, 0, y0 - bottom * u);
    for (int i = 1; i <= 12; ++i) {
        // Runs upwards from the bottom: i = 1 gives 11/12 of the height, i = 6 the middle and i =
        // 12 the top edge.
        const double y = y0 - (i / 12.0 * span - span / 2) * u;
        pic->DrawLine(w, y, 0, y);
    }
    for (std::size_t i = 0; i < kGridHz.size(); ++i) {
        // The last line would fall on the right edge, so it is drawn 15 units inside it.
        const double x =
            i + 1 < kGridHz.size() ? FilterMath::Log10(kGridHz[i] / 10.0) * view.ScaleX : w - 15.0;
        pic->DrawLine(x, y0 - span / 2 * u, x, y0 + span / 2 * u);
    }

    // Both plots share the label arrays. Frequency labels take 0..10 and 11..21; level labels take
    // 0..6 on the left and 10..16 on the right for magnitude, 20..26 and 30..36 for phase.
    const int freqBase = magnitude ? 0 : 11;
    const int leftBase = magnitude ? 0 : 20;
    const int rightBase = magnitude ? 10 : 30;
    const auto& levels = magnitude ? kMagnitudeLevels : kPhaseLevels;
    for (int j = 0; j < 9; ++j) {
        QLabel* l = view.LblFreqGraph[freqBase + j];
        if (!l) continue;
        SetVisible(l, true);
        SetCaption(l, QString::fromLatin1(kLabelTexts[j]));
        // Half the label's width is subtracted to centre the text under its grid line.
        const double left =
            picLeft + FilterMath::Log10(kLabelHz[j] * 0.1) * view.ScaleX - Twips(l->width()) * 0.5;
        SetTopLeft(l, picTop + h + 60, left);
    }
    // Each plot owns eleven frequency labels but uses nine, so the last two are hidden.
    for (int j = 9; j < 11; ++j)
        if (QLabel* l = view.LblFreqGraph[freqBase + j]) SetVisible(l, false);
    for (int j = 0; j < 7; ++j) {
        QLabel* left = view.LblAmpGraph[leftBase + j];
        QLabel* right = view.LblAmpGraph[rightBase + j];
        // Levels are placed in pairs; if either label is missing, both are skipped.
        if (!left || !right) continue;
        const double y = y0 - ((12.0 - 2 * j) / 12.0 * span - span / 2) * u;  // j x h / 6
        SetCaption(left, QString::fromLatin1(levels[j]));
        SetCaption(right, QString::fromLatin1(levels[j]));
        const double top = picTop + y - Twips(left->height()) * 0.5;
        SetTopLeft(left, top, picLeft - Twips(left->width()) - 30);
        SetTopLeft(right, top, picLeft + w + 30);
    }
}

// Adds a curve on top of what the plot already shows and clears nothing. ClearPreviewPlot has to
// run first when the old curve should go.
void DrawImportCurve(PreviewView& view, qint16 kind, std::span<const double> freq,
                     std::span<const double> values) {
    DrawCurve<double>(view, kind, freq, values);
}

// Same drawing as DrawImportCurve for data held in single precision; kinds 2 and 3 give it the
// channel's colour.
void DrawChannelIrCurve(PreviewView& view, qint16 kind, std::span<const float> freq,
                        std::span<const float> values) {
    DrawCurve<float>(view, kind, freq, values);
}

}  // namespace ResponseFileImport
