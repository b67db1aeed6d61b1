// eqwizard/app/wizardwelcome.cpp — WizardWindow's welcome page: the title across the page, the
// mode choice and the geometry below it on the left, the introduction lines on the right and the
// note at the bottom (its top follows the page height, plotResize).
#include <QFontMetrics>
#include <QLabel>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/wizardchoicebox.h"

namespace eqwizard {

namespace {

constexpr double kLeft = 600;
constexpr double kTitleTop = 240, kTitleHeight = 480;
constexpr double kModeTop = 1200, kModeComboTop = 1500;
constexpr double kIntroLeft = 9000, kIntroTop = 1200, kIntroWidth = 9000, kIntroStep = 360;
constexpr double kCaptionHeight = 255;
constexpr double kNoteWidth = 12000;
constexpr double kComboRoom = 720;  // the arrow and the margins beside a combo's caption
constexpr int kIntroLines = 10;     // lines 0..9; lines 10..12 carry no text

// Places a label of the page at least as wide as its text.
void PlaceLabel(QLabel* l, QWidget* page, double left, double top, double width, double height) {
    if (!l) return;
    if (l->parentWidget() != page) l->setParent(page);
    const double textWidth = UiLayout::Twips(l->sizeHint().width());
    UiLayout::Place(l, left, top, std::max(width, textWidth), height);
    l->show();
}

}  // namespace

void WizardWindow::BuildWelcomePage() {
    QWidget* page = FramePages[0];
    if (QLabel* title = Label(QStringLiteral("LabelTitle"))) {
        title->setFont(UiLayout::DesignFont(16, true));
        title->setAlignment(Qt::AlignCenter);
        PlaceLabel(title, page, 0, kTitleTop, UiLayout::Width(FrameToolBar), kTitleHeight);
    }
    PlaceLabel(Label(QStringLiteral("CaptionMode")), page, kLeft, kModeTop, 3000, kCaptionHeight);
    if (ComboAEQMode) {
        if (ComboAEQMode->parentWidget() != page) ComboAEQMode->setParent(page);
        // Wide enough for either mode's name beside the arrow.
        const QFontMetrics fm(ComboAEQMode->font());
        double width = UiLayout::Width(ComboAEQMode);
        for (const QString& name : LanguageTexts::CorrectionModeTexts)
            width = std::max(width, UiLayout::Twips(fm.horizontalAdvance(name)) + kComboRoom);
        UiLayout::Place(ComboAEQMode, kLeft, kModeComboTop, width, UiLayout::Height(ComboAEQMode));
        ComboAEQMode->show();
    }
    for (int i = 0; i < kIntroLines; ++i)
        PlaceLabel(Label(QStringLiteral("CaptionIntroLine(%1)").arg(i)), page, kIntroLeft,
                   kIntroTop + kIntroStep * i, kIntroWidth, kCaptionHeight);
    PlaceLabel(Label(QStringLiteral("CaptionWelcomeNote")), page, kLeft, 0, kNoteWidth,
               kCaptionHeight);
}

}  // namespace eqwizard
