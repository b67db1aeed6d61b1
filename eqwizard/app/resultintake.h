// eqwizard/app/resultintake.h — ResultIntake: the engine's results taken in (the kept values, the
// design page's boxes and automatic bands), then, once the engine is done, the new traces added
// to the design and measure plots with one redraw per plot and the designed IIR filters listed.
#pragma once
#include <QObject>
#include <QTimer>
#include <array>
#include <memory>

#include "eqwizard/results/aeqresults.h"
#include "eqwizard/shell/toolcontext.h"

class QLineEdit;
class FlatPushButton;

namespace Platform {
class AeqEngine;
}  // namespace Platform

namespace eqwizard {

struct DesignFormState;

class DesignPage;
class ResultPlot;

class ResultIntake : public QObject {
    Q_OBJECT
public:
    // The boxes the intake writes (the window's, replaced by the design page's own once it
    // exists: hence references to the pointers).
    struct Boxes {
        FlatPushButton*& LabelAutoIrCutWin;
        QLineEdit*& TextLatency;
        std::array<QLineEdit*, 4>& TextFreqMinMax;
    };
    // Results of engine (none: nothing comes in) for the design page and the plots of the two
    // arrays (filled when the plots are built).
    // views is the window's shared plot state the results go into; a new design clears
    // designInDevice; a new response's automatic cut window goes into form's form set.
    ResultIntake(const ToolContext& context, Platform::AeqEngine* engine,
                 const std::unique_ptr<DesignPage>& page,
                 const std::array<ResultPlot*, 3>& designPlots,
                 const std::array<ResultPlot*, 3>& measurePlots, Boxes boxes, PlotViewState& views,
                 bool& designInDevice, DesignFormState& form);

    // The engine delivered: the kept values and the boxes are updated, the refresh armed.
    void gAeq_DataAvailable();
    // The deferred refresh: the new traces registered, each plot redrawn once.
    void TimerPlot_Timer();
    // The designed IIR filters of the latest result listed in the IIR grid.
    void ShowIirResult();
    // The automatic cut window of a new response on the design page (its IR window display).
    void ShowAutoCutWindow();

    // The latest computation's kept values, the traces waiting for the deferred refresh, and
    // whether a refresh ran (the plots' read-out follows the pointer from then on).
    AeqResults::DesignResult LatestResult;
    AeqResults::PendingTraceFlags Pending;
    bool PlotsReadoutReady = false;
    // The IIR result the grid shows cannot help (its caption under the grid says so).
    bool IirNoHelpShown = false;
    QTimer TimerPlot;
    qint64 PlotRefreshes = 0;  // deferred refreshes run (a test reads it)

signals:
    // The IIR grid was filled anew: the correction panel's layout follows its height.
    void IirListed();

private:
    const ToolContext& m_context;
    Platform::AeqEngine* m_engine;
    const std::unique_ptr<DesignPage>& m_page;
    PlotViewState& m_views;
    bool& m_designInDevice;
    const std::array<ResultPlot*, 3>& m_designPlots;
    const std::array<ResultPlot*, 3>& m_measurePlots;
    Boxes m_boxes;
    DesignFormState& m_form;
};

}  // namespace eqwizard
