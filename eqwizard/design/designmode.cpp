// eqwizard/design/designmode.cpp — the AEQ mode choice and the loudspeaker geometry of the
// welcome page.
#include <QAction>
#include <QMenu>

#include "eqwizard/design/designsides.h"
#include "eqwizard/design/geometrypictures.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/engine/aeqengine.h"

namespace eqwizard {

namespace {
constexpr qint16 kModeMenuOwner = 14;
}

void DesignPage::ComboAEQMode_Click() {
    QMenu* menu = Host.GenericMenu;
    if (!menu) return;
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = items[i];
        a->setVisible(i <= 1);
        if (i <= 1) {
            a->setText(T(i == 0 ? "strCorrectionMode_0" : "strCorrectionMode_1"));
            a->setCheckable(true);
            a->setChecked(P.AeqMode == i);
        }
    }
    PopupOwner = kModeMenuOwner;
    QWidget* c = Host.ComboAEQMode;
    menu->popup(c ? c->mapToGlobal(QPoint(0, c->height())) : QPoint());
}

void DesignPage::GenericMenuItem_Click(qint16 Index) {
    if (PopupOwner != kModeMenuOwner) return;
    AEQModeItemSelected(Index);
}

void DesignPage::AEQModeItemSelected(qint16& Index) {
    if (Index < 0 || Index > 1 || Index == P.AeqMode) return;
    P.AeqMode = Index;
    if (Host.ComboAEQMode)
        Host.ComboAEQMode->cCaption(
            T(P.AeqMode == 0 ? "strCorrectionMode_0" : "strCorrectionMode_1"));
    ShowModeControls();
    gAeq.SetAeqMode(Index);
    RefreshIrCutWindow();
}

void DesignPage::ShowModeControls() {
    const bool v = P.AeqMode != 0;
    LabelGeometryTitle->setVisible(v);
    for (QWidget* w : {static_cast<QWidget*>(LabelGeo[0]), static_cast<QWidget*>(LabelGeo[1]),
                       static_cast<QWidget*>(LabelGeo[2]), static_cast<QWidget*>(ImageGeo[0]),
                       static_cast<QWidget*>(ImageGeo[1]), static_cast<QWidget*>(LabelGeoNotes[0]),
                       static_cast<QWidget*>(LabelGeoNotes[1])})
        w->setVisible(v);
    emit ModeControlsShown();
}

void DesignPage::SelectGeometry(qint16 type) {
    if (type < 0 || type > 2) return;
    Geometry = type;
    for (int i = 0; i < 3; ++i) LabelGeo[std::size_t(i)]->SetForeColor(i == type ? kColorChosen : kColorUnavailable);
    // The set-up pictures: one per geometry, and the second one shared by the two P.A. kinds.
    const int second = type == 2 ? 1 : 0;
    ImageGeo[0]->setPixmap(GeometryPictures::ImgSpeaker(type));
    ImageGeo[0]->setProperty("picture", int(type));
    ImageGeo[1]->setPixmap(GeometryPictures::ImgSpeakerTop(second));
    ImageGeo[1]->setProperty("picture", second);
}

}  // namespace eqwizard
