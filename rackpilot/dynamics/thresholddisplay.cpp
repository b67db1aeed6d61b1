/*
 * Turns threshold steps into the level and unit shown for an output, turns typed levels back into
 * steps, and draws the gain-reduction bar. A load code and the output's unit setting select a unit
 * code, which ConvertLevel and UnitCaption both switch on. The way back from typed text runs the
 * same ThresholdLevel and ConvertLevel over the steps, so typing and display agree. The meter is
 * independent of the scales and changes through VuMeter.
 */
#include "rackpilot/dynamics/thresholddisplay.h"

#include <QLabel>
#include <QPainter>

#include "common/widgets/uilayout.h"
#include "platform/vbnum.h"
#include "rackpilot/dynamics/faderblock.h"
#include "rackpilot/dynamics/pictures.h"
#include "rackpilot/link/levelunits.h"

namespace Dynamics {

namespace {
constexpr double kBarTop = 375;
constexpr double kBarFull = 1930;  // twips at 45 dB
constexpr double kFloorDb = -45;

}  // namespace

// TopIndex has to equal (Top - Bottom) * 5, as in 6 to 37 giving 155; otherwise the last step
// would not land on Top.
std::optional<ThresholdScale> ScaleForModel(qint16 model) {
    switch (model) {
        case 0: return ThresholdScale{6, 37, 155};
        case 1:
        case 4: return ThresholdScale{2, 33, 155};
        case 2:
        case 5: return ThresholdScale{5, 35, 150};
        case 3: return ThresholdScale{11, 41, 150};
        case 6: return ThresholdScale{12, 43, 155};
        case 7: return ThresholdScale{14, 45, 155};
        case 8: return ThresholdScale{9, 40, 155};
        default: return std::nullopt;
    }
}

// Whole fifths divided once, so a step prints as its decimal (6.2, not 6.200000000000001).
double ThresholdLevel(const ThresholdScale& s, int index) { return (s.Bottom * 5 + index) / 5.0; }

// Codes not listed for a model pass through: model 3 turns mode 1 into 0 but returns mode 2 as it
// is.
qint16 EffectiveLoadCode(qint16 model, qint16 mode, qint16 previous) {
    auto zeroFor = [mode](std::initializer_list<int> codes) {
        for (int c : codes)
            if (mode == c) return true;
        return false;
    };
    bool zero = false;
    switch (model) {
        case 0: case 2: case 5: zero = zeroFor({1, 2}); break;
        case 1: case 4: zero = zeroFor({1, 2, 4}); break;
        case 3: case 8: zero = zeroFor({1, 4}); break;
        case 6: case 7: zero = zeroFor({4}); break;
        default: return previous;
    }
    return zero ? 0 : mode;
}

// Watts and dBu need load code 0, 3 or 4; with another load both settings fall back to volts, code
// 2.
int ShownUnitCode(qint16 outputUnit, qint16 loadCode) {
    if (outputUnit == 3) {
        if (loadCode == 0) return 4;
        if (loadCode == 3) return 3;
        if (loadCode == 4) return 6;
        return 2;
    }
    if (outputUnit == 5 && (loadCode == 0 || loadCode == 3 || loadCode == 4)) return 5;
    return 2;
}

// An unknown unit code converts to volts, matching the default of UnitCaption, so number and
// caption stay paired.
double ConvertLevel(double dbu, int unitCode) {
    switch (unitCode) {
        case 3:
            return LevelUnits::DbuToWatt4Ohm(dbu);
        case 4:
            return LevelUnits::DbuToWatt8Ohm(dbu);
        case 5: return dbu;
        case 6:
            return LevelUnits::DbuToWatt2Ohm(dbu);
        default:
            return LevelUnits::DbuToVrms(dbu);
    }
}

QString UnitCaption(int unitCode) {
    switch (unitCode) {
        case 3: return QStringLiteral("[W@4]");
        case 4: return QStringLiteral("[W@8]");
        case 5: return QStringLiteral("[dBu]");
        case 6: return QStringLiteral("[W@2]");
        default: return QStringLiteral("[Vrms]");
    }
}

qint16 TypedThresholdIndex(double x, const ThresholdScale& s, int unitCode) {
    x = ClampTyped(x, ConvertLevel(s.Bottom, unitCode), ConvertLevel(s.Top, unitCode));
    // TopIndex is the last step, not the count, hence the + 1: 155 means 156 candidates.
    return FindNearestStep(x, s.TopIndex + 1,
                           [&](int i) { return ConvertLevel(ThresholdLevel(s, i), unitCode); });
}

GainReductionMeter::GainReductionMeter(QWidget* parent) : QWidget(parent) {
    m_bar = new QWidget(this);
    m_bar->setAutoFillBackground(true);
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    m_bar->setPalette(pal);
    UiLayout::Place(m_bar, 60, kBarTop, 45, 0);
    m_bar->hide();

    m_readout = new QLabel(QStringLiteral("0"), this);
    QPalette yellow = m_readout->palette();
    yellow.setColor(QPalette::WindowText, QColor(255, 255, 0));
    m_readout->setPalette(yellow);
    m_readout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    UiLayout::Place(m_readout, 180, kBarTop, 480, 210);

    auto* unit = new QLabel(QStringLiteral("[dB]"), this);
    QPalette grey = unit->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    unit->setPalette(grey);
    UiLayout::Place(unit, 180, kBarTop + 210, 480, 210);

    m_lamp = new LedPicture(this, 45, 120);
    UiLayout::Place(this, 0, 0, 660, kBarTop + kBarFull + 60);
}

void GainReductionMeter::VuMeter(double valMeterdB, qint16 nLed) {
    m_lamp->Show(nLed);
    if (valMeterdB == 0) {
        if (!m_bar->isHidden()) m_bar->hide();
    } else {
        // The limited value also reaches the read-out below, so -60 shows as -45 with a full bar.
        if (valMeterdB <= kFloorDb) valMeterdB = kFloorDb;
        // The bar grows in proportion to the reduction: -12 dB gives 12 / 45 * 1930 = 514.67,
        // rounded to 515 twips.
        const double height = Platform::RoundHalfEven(-valMeterdB / -kFloorDb * kBarFull);
        if (height <= 0) {  // a gain above 0 dB has no bar to draw
            if (!m_bar->isHidden()) m_bar->hide();
        } else {
            if (UiLayout::Top(m_bar) != kBarTop) UiLayout::SetTop(m_bar, kBarTop);
            if (UiLayout::Height(m_bar) != height)
                UiLayout::Place(m_bar, UiLayout::Left(m_bar), kBarTop, 45, height);
            if (m_bar->isHidden()) m_bar->show();
        }
    }
    const QString text = ValueText(valMeterdB);
    if (m_readout->text() != text) m_readout->setText(text);
}

// Asks for the bar's own hidden flag, so the answer does not depend on whether the window around
// it is on screen.
bool GainReductionMeter::BarVisible() const { return !m_bar->isHidden(); }

// Hiding does not resize the bar, so this keeps the last drawn height while the bar is hidden.
double GainReductionMeter::BarHeight() const { return UiLayout::Height(m_bar); }

QString GainReductionMeter::Readout() const { return m_readout->text(); }

int GainReductionMeter::Lamp() const { return m_lamp->Picture(); }

}  // namespace Dynamics
