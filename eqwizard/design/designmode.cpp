// eqwizard/design/designmode.cpp — AeqModePanel: the AEQ mode choice and the loudspeaker geometry
// of the welcome page.
#include "eqwizard/design/designmode.h"

#include <QAction>
#include <QMenu>

#include "eqwizard/design/designcontext.h"
#include "eqwizard/design/designircut.h"
#include "eqwizard/design/geometrypictures.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/engine/aeqengine.h"

namespace eqwizard {

namespace {
// Switches the AEQ mode and shows the geometry choice that belongs to it. A click on the mode box
// prepares the shared menu and marks it as this panel's; the pick returns through
// GenericMenuItem_Click to AEQModeItemSelected, which stores the mode, updates the controls, tells
// the engine and has the cut window redrawn. The geometry is a separate choice, kept in this panel
// and used here for label colours and pictures. Build must come first, as the labels are used
// without a null test.
constexpr qint16 kModeMenuOwner = 14;
}

void AeqModePanel::Build(QWidget* page) {
    const auto label = [page](ClickLabel* host, const QString& text, const QString& name) {
        if (host) return host;
        auto* l = new ClickLabel(text, page);
        l->setObjectName(name);
        return l;
    };
    LabelGeometryTitle = c.Host.LabelGeometryTitle ? c.Host.LabelGeometryTitle
                                                   : new QLabel(c.T("StrInfoPage_2"), page);
    const char* geo[3] = {"StrInfoPage_3", "StrInfoPage_4", "StrInfoPage_5"};
    for (int i = 0; i < 3; ++i)
        LabelGeo[std::size_t(i)] = label(c.Host.LabelGeo[std::size_t(i)], c.T(geo[i]),
                                         QStringLiteral("LabelGeo%1").arg(i));
    // The labels may belong to the window rather than to page, so the pictures are created on the
    // labels' own parent to share its coordinates.
    QWidget* geoParent = LabelGeo[0]->parentWidget() ? LabelGeo[0]->parentWidget() : page;
    for (int i = 0; i < 2; ++i) {
        ImageGeo[std::size_t(i)] = new QLabel(geoParent);
        ImageGeo[std::size_t(i)]->setObjectName(QStringLiteral("ImageGeo(%1)").arg(i));
    }
    // The text numbers run against the index: note 0 takes StrInfoPage_7 and note 1 StrInfoPage_6.
    const char* notes[2] = {"StrInfoPage_7", "StrInfoPage_6"};
    for (int i = 0; i < 2; ++i)
        LabelGeoNotes[std::size_t(i)] = c.Host.LabelGeoNotes[std::size_t(i)]
                                            ? c.Host.LabelGeoNotes[std::size_t(i)]
                                            : new QLabel(c.T(notes[i]), page);
}

void AeqModePanel::ComboAEQMode_Click() {
    QMenu* menu = c.Host.GenericMenu;
    if (!menu) return;
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = items[i];
        // Only the first two entries of the shared menu are used, and an entry's position is the
        // mode number, so their order matters.
        a->setVisible(i <= 1);
        if (i <= 1) {
            a->setText(c.T(i == 0 ? "strCorrectionMode_0" : "strCorrectionMode_1"));
            a->setCheckable(true);
            a->setChecked(c.P.AeqMode == i);
        }
    }
    PopupOwner = kModeMenuOwner;
    QWidget* box = c.Host.ComboAEQMode;
    menu->popup(box ? box->mapToGlobal(QPoint(0, box->height())) : QPoint());
}

void AeqModePanel::GenericMenuItem_Click(qint16 Index) {
    // Picks from the shared menu are ignored unless this panel is recorded as the owner.
    if (PopupOwner != kModeMenuOwner) return;
    AEQModeItemSelected(Index);
}

void AeqModePanel::AEQModeItemSelected(qint16& Index) {
    // Choosing the current mode again ends here, without an engine call or a redraw.
    if (Index < 0 || Index > 1 || Index == c.P.AeqMode) return;
    c.P.AeqMode = Index;
    if (c.Host.ComboAEQMode)
        c.Host.ComboAEQMode->cCaption(
            c.T(c.P.AeqMode == 0 ? "strCorrectionMode_0" : "strCorrectionMode_1"));
    ShowModeControls();
    c.gAeq.SetAeqMode(Index);
    // Needs the new mode already stored, since the window's edges are chosen by it.
    m_irCut.RefreshIrCutWindow();
}

void AeqModePanel::ShowModeControls() {
    const bool v = c.P.AeqMode != 0;
    LabelGeometryTitle->setVisible(v);
    for (QWidget* w : {static_cast<QWidget*>(LabelGeo[0]), static_cast<QWidget*>(LabelGeo[1]),
                       static_cast<QWidget*>(LabelGeo[2]), static_cast<QWidget*>(ImageGeo[0]),
                       static_cast<QWidget*>(ImageGeo[1]), static_cast<QWidget*>(LabelGeoNotes[0]),
                       static_cast<QWidget*>(LabelGeoNotes[1])})
        w->setVisible(v);
    // Calling an empty std::function throws, hence the test.
    if (m_shown) m_shown();
}

void AeqModePanel::SelectGeometry(qint16 type) {
    if (type < 0 || type > 2) return;
    Geometry = type;
    for (int i = 0; i < 3; ++i)
        LabelGeo[std::size_t(i)]->SetForeColor(i == type ? kColorChosen : kColorUnavailable);
    // The set-up pictures: one per geometry, and the second one shared by the two c.P.A. kinds.
    const int second = type == 2 ? 1 : 0;
    ImageGeo[0]->setPixmap(GeometryPictures::ImgSpeaker(type));
    ImageGeo[0]->setProperty("picture", int(type));
    ImageGeo[1]->setPixmap(GeometryPictures::ImgSpeakerTop(second));
    ImageGeo[1]->setProperty("picture", second);
}

}  // namespace eqwizard
