// eqwizard/app/toolbarlayout.cpp — PlaceToolBar: the page buttons and the command buttons from
// the left with their pictures, the upload button's picture, the busy picture, and the session
// group (caption and session box) in its frame.
#include "eqwizard/app/toolbarlayout.h"

#include <QLabel>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/processingimage.h"
#include "eqwizard/app/toolbarpicture.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"

namespace eqwizard {

namespace {

constexpr double kToolBarHeight = 735;
constexpr double kPageButtonWidth = 1185, kPageButtonHeight = 465;
constexpr double kEdge = 120, kGap = 60, kGroupGap = 300;
constexpr double kButtonTop = 120;
// Command buttons left to right: new session, store in session, new project, projects,
// settings.
constexpr int kCommandOrder[] = {3, 1, 6, 7, 4};
constexpr double kSessionBoxWidth = 2220, kSessionBoxHeight = 315;
constexpr double kCaptionHeight = 255;

}  // namespace

void PlaceToolBar(const FixedLabels& labels, const std::array<FlatPushButton*, 4>& pageButtons,
                  ProcessingImage* busy, QWidget* sessionFrame, CaptionLabel* sessionBox) {
    const double button = UiLayout::Twips(kToolbarPicturePx);
    double left = kEdge;
    for (FlatPushButton* b : pageButtons) {
        if (!b) continue;
        UiLayout::Place(b, left, (kToolBarHeight - kPageButtonHeight) / 2, kPageButtonWidth,
                        kPageButtonHeight);
        left += kPageButtonWidth + kGap;
    }
    left += kGroupGap - kGap;
    const auto picture = [&labels, button](int Index) -> QLabel* {
        QLabel* image = labels.Image(ToolbarButtonName(Index));
        if (!image) return nullptr;
        image->setPixmap(ToolbarPicture(Index));
        image->setAlignment(Qt::AlignCenter);
        // The tooltip names the command; the same text is the button's name for the user.
        image->setAccessibleName(image->toolTip());
        UiLayout::Place(image, UiLayout::Left(image), kButtonTop, button, button);
        return image;
    };
    for (int Index : kCommandOrder)
        if (QLabel* image = picture(Index)) {
            UiLayout::SetLeft(image, left);
            left += button + kGap;
        }
    picture(2);  // its left follows the window's width (plotResize)
    for (int i = 0; i < 3; ++i)
        if (QLabel* view = labels.Image(QStringLiteral("ImagePlotView(%1)").arg(i)))
            view->setAccessibleName(view->toolTip());
    if (busy)
        UiLayout::Place(busy, UiLayout::Left(busy),
                        (kToolBarHeight - UiLayout::Twips(busy->height())) / 2,
                        UiLayout::Twips(busy->width()), UiLayout::Twips(busy->height()));

    // The session group: its caption, and the session box at the frame's right edge.
    const double sessionWidth = UiLayout::Width(sessionFrame);
    const double sessionHeight = UiLayout::Height(sessionFrame);
    if (QLabel* caption = labels.Label(QStringLiteral("CaptionToolbarSession"))) {
        caption->setParent(sessionFrame);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        UiLayout::Place(caption, 0, (sessionHeight - kCaptionHeight) / 2,
                        sessionWidth - kSessionBoxWidth - kGap * 2, kCaptionHeight);
        caption->show();
    }
    if (sessionBox) {
        sessionBox->setParent(sessionFrame);
        UiLayout::Place(sessionBox, sessionWidth - kSessionBoxWidth,
                        (sessionHeight - kSessionBoxHeight) / 2, kSessionBoxWidth,
                        kSessionBoxHeight);
        sessionBox->show();
    }
}

}  // namespace eqwizard
