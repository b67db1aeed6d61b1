// eqwizard/app/fixedsidepanels.cpp — PlaceFixedSidePanels: the audio-interface panels of the
// measure and listen pages (driver, input and output choosers under their captions, the
// control-panel button), the measure page's measure and import/export panels and the design
// page's device panel (channel and filter limits): their controls moved in and placed.
#include "eqwizard/app/fixedsidepanels.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <utility>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/color.h"

namespace eqwizard {

using UiLayout::Height;
using UiLayout::Top;
using UiLayout::Width;

namespace {

constexpr double kContentTop = 330;  // first row, below the title row
constexpr double kInset = 240;       // left margin of the content
constexpr double kRowGap = 120;
constexpr double kCaptionGap = 30;  // caption row to its control
constexpr double kCaptionHeight = 240;
constexpr double kImageSize = 480;  // import and export pictures, square
constexpr double kPanelWidth = 3765;

enum MeasurePanel { kAsioPanel, kMeasurePanel, kImportPanel };
constexpr int kListenAsioPanel = 0;
constexpr int kDevicePanel = 0;

double Bottom(const QWidget* w) { return Top(w) + Height(w); }

// Moves w into panel at (left, top); a width or height of 0 keeps the widget's own.
void Put(QWidget* w, QWidget* panel, double left, double top, double width = 0, double height = 0) {
    if (!w || !panel) return;
    if (w->parentWidget() != panel) w->setParent(panel);
    UiLayout::Place(w, left, top, width > 0 ? width : Width(w), height > 0 ? height : Height(w));
    w->show();
}

// The import (arrow into the tray) or export (arrow out of it) picture.
QPixmap ImportExportPicture(bool exportIr) {
    const int side = UiLayout::Px(kImageSize);
    QPixmap pm(side, side);
    pm.fill(Platform::ColorFromVb(0x303030));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    p.setPen(QPen(Platform::ColorFromVb(0x000000), 1));
    p.drawRect(QRectF(0.5, 0.5, s - 1, s - 1));
    p.setPen(QPen(Platform::ColorFromVb(0xA0A0A0), std::max(1.0, s / 16)));
    // Tray.
    QPainterPath tray;
    tray.moveTo(s * 0.2, s * 0.6);
    tray.lineTo(s * 0.2, s * 0.8);
    tray.lineTo(s * 0.8, s * 0.8);
    tray.lineTo(s * 0.8, s * 0.6);
    p.drawPath(tray);
    // Arrow: down into the tray for import, up out of it for export.
    const double tip = exportIr ? s * 0.18 : s * 0.66, tail = exportIr ? s * 0.66 : s * 0.18;
    const double head = exportIr ? s * 0.14 : -s * 0.14;
    p.drawLine(QPointF(s / 2, tail), QPointF(s / 2, tip));
    p.drawLine(QPointF(s / 2, tip), QPointF(s / 2 - s * 0.14, tip + head));
    p.drawLine(QPointF(s / 2, tip), QPointF(s / 2 + s * 0.14, tip + head));
    return pm;
}

// One audio-interface panel: each chooser under its caption, the control-panel button below.
void PlaceAsioPanel(QWidget* panel, const std::array<QLabel*, 3>& captions,
                    const std::array<ChoiceBox*, 3>& combos, FlatPushButton* controlPanel) {
    double y = kContentTop;
    for (std::size_t i = 0; i < 3; ++i) {
        Put(captions[i], panel, kInset, y, Width(combos[i]), kCaptionHeight);
        Put(combos[i], panel, kInset, y + kCaptionHeight + kCaptionGap);
        y = Bottom(combos[i]) + kRowGap;
    }
    Put(controlPanel, panel, kInset, y);
}

}  // namespace

void PlaceFixedSidePanels(const FixedSidePanelControls& c) {
    const auto label = [&c](const char* name) { return c.Labels.Label(QString::fromLatin1(name)); };
    const auto combos = [&c](std::size_t first) {
        return std::array<ChoiceBox*, 3>{c.ComboAsio[first], c.ComboAsio[first + 1],
                                         c.ComboAsio[first + 2]};
    };
    PlaceAsioPanel(c.MeasurePanels[kAsioPanel],
                   {label("CaptionMeasureAsioCard"), label("CaptionMeasureMicInput"),
                    label("CaptionMeasureLineOutput")},
                   combos(0), c.BtnCtrlPnl[0]);
    PlaceAsioPanel(c.ListenPanels[kListenAsioPanel],
                   {label("CaptionListenAsioCard"), label("CaptionListenMicInput"),
                    label("CaptionListenLineOutput")},
                   combos(3), c.BtnCtrlPnl[1]);

    // Measure panel: measurement and microphone test side by side.
    QWidget* measure = c.MeasurePanels[kMeasurePanel];
    Put(c.BtnAsio[0], measure, kInset, kContentTop);
    Put(c.BtnAsio[1], measure, kInset + Width(c.BtnAsio[0]) + kRowGap, kContentTop);

    // Import/export panel: the two pictures, the name of the response in use beside them.
    QWidget* import = c.MeasurePanels[kImportPanel];
    double x = kInset;
    for (int i = 0; i < 2; ++i) {
        QLabel* image = c.Labels.Image(QLatin1String(i == 0 ? "ImageImportIr" : "ImageExportIr"));
        if (!image) continue;
        image->setAlignment(Qt::AlignCenter);
        image->setPixmap(ImportExportPicture(i == 1));
        Put(image, import, x, kContentTop, kImageSize, kImageSize);
        x += kImageSize + kRowGap;
    }
    Put(c.Labels.Label(QStringLiteral("LabelImportExportIR")), import, x,
        kContentTop + (kImageSize - kCaptionHeight) / 2, kPanelWidth - kInset - x, kCaptionHeight);

    // Device panel: channel, IIR and FIR limits, each box beside its caption.
    QWidget* device = c.DesignPanels[kDevicePanel];
    const std::array<std::pair<QLabel*, CaptionLabel*>, 3> rows = {
        std::pair{label("CaptionChannel"), c.ComboLabelChannel},
        std::pair{label("CaptionIirMax"), c.ComboLabelIIRMax},
        std::pair{label("CaptionFirMax"), c.ComboLabelFIRMax}};
    double y = kContentTop;
    for (const auto& [caption, box] : rows) {
        if (!box) continue;
        const double boxLeft = kPanelWidth - kInset - Width(box);
        Put(box, device, boxLeft, y);
        Put(caption, device, kInset, y + (Height(box) - kCaptionHeight) / 2,
            boxLeft - kInset - kRowGap, kCaptionHeight);
        y = Bottom(box) + kRowGap;
    }
}

}  // namespace eqwizard
