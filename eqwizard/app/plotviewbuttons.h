// eqwizard/app/plotviewbuttons.h — PlotViewButtons: the toolbar's three plot-view buttons (one,
// two or three plots per plot page): their pictures and clicks, the chosen view kept, the page
// shown laid out for it and the design and listen plots' shown traces read back.
#pragma once
#include <QObject>
#include <array>

class DesignPlot;
class ListenPlot;
struct PlotViewState;

namespace eqwizard {

struct DesignFormState;

struct WizardNavigation;
class FixedLabels;

class PlotViewButtons : public QObject {
    Q_OBJECT
public:
    // The buttons are labels' toolbar images; the trace state is that of the two plot arrays
    // (filled when the plots are built); the view chosen is kept in views; navigation tells the
    // page shown; the view chosen is also kept in form's device view for the state files.
    PlotViewButtons(const FixedLabels& labels, const std::array<DesignPlot*, 3>& design,
                    const std::array<ListenPlot*, 3>& listen, PlotViewState& views,
                    const WizardNavigation& navigation, DesignFormState& form)
        : m_labels(labels),
          m_design(design),
          m_listen(listen),
          m_views(views),
          m_navigation(navigation),
          m_form(form) {}

    // Places the buttons with their pictures and takes their clicks.
    void ConnectPlotViewButtons();
    // Plot view Index (0..2; others are ignored): the buttons show it, the page shown is laid
    // out for it (PageLayoutNeeded) and, on the design and listen pages, the plots' shown traces
    // are read back from their files.
    void LoadnPlot(qint16 Index);
    // LoadnPlot of the view chosen last.
    void LoadCurrentView();
    // A click on button Index: the plots' trace state is saved, then LoadnPlot (nothing when
    // Index is the view shown).
    void ImagePlotView_Click(qint16 Index);

signals:
    // The plot page on show wants its layout for the view (run at once, before the traces are
    // read back).
    void PageLayoutNeeded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const FixedLabels& m_labels;
    const std::array<DesignPlot*, 3>& m_design;
    const std::array<ListenPlot*, 3>& m_listen;
    PlotViewState& m_views;
    const WizardNavigation& m_navigation;
    DesignFormState& m_form;
};

}  // namespace eqwizard
