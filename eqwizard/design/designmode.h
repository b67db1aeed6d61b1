// eqwizard/design/designmode.h — AeqModePanel: the welcome page's AEQ mode choice and the
// loudspeaker geometry with its set-up pictures.
#pragma once
#include <QtGlobal>
#include <array>
#include <functional>

class QLabel;
class QWidget;

namespace eqwizard {

class ClickLabel;
class DesignContext;
class IrCutPanel;

class AeqModePanel {
public:
    // irCut shows the window of the mode chosen; shown runs each time the mode's controls were
    // shown or hidden.
    AeqModePanel(DesignContext& context, IrCutPanel& irCut, std::function<void()> shown)
        : c(context), m_irCut(irCut), m_shown(std::move(shown)) {}

    // Takes the window's labels or creates them on page, with the two geometry pictures.
    void Build(QWidget* page);

    void ComboAEQMode_Click();
    void GenericMenuItem_Click(qint16 Index);
    void AEQModeItemSelected(qint16& Index);
    // Shows the geometry choice in AEQ mode 1 and hides it in mode 0, then runs shown.
    void ShowModeControls();
    void SelectGeometry(qint16 type);

    qint16 PopupOwner = 0;
    qint16 Geometry = 0;
    std::array<ClickLabel*, 3> LabelGeo{};
    std::array<QLabel*, 2> ImageGeo{};
    QLabel* LabelGeometryTitle = nullptr;
    std::array<QLabel*, 2> LabelGeoNotes{};

private:
    DesignContext& c;
    IrCutPanel& m_irCut;
    std::function<void()> m_shown;
};

}  // namespace eqwizard
