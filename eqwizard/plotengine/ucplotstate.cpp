// eqwizard/plotengine/ucplotstate.cpp — the plot's trace state files: draw positions and shown
// flags of every trace of the five kinds, 16-bit little-endian, in the AEQ Tmp folder.
#include "eqwizard/plotengine/ucplotcalcolate.h"
#include "eqwizard/plotengine/ucseltrace.h"
#include "platform/savefile.h"

bool UCPlotCalcolate::SavePlotPosTraces(qint16 idx) {
    if (m_tmpFolder.isEmpty()) return false;
    return Platform::SaveWholeFile(StateFile("PlotPosTraces", idx),
                                   EncodeTraceValues(m_traces.PositionValues()));
}

bool UCPlotCalcolate::SavePlotTraces(qint16 idx) {
    if (m_tmpFolder.isEmpty()) return false;
    return Platform::SaveWholeFile(StateFile("PlotTraces", idx),
                                   EncodeTraceValues(m_traces.ShownValues()));
}

bool UCPlotCalcolate::LoaPlotPosTraces(qint16 idx) {
    // short or not a valid order: the defaults stand
    const auto values = ReadTracePositions("PlotPosTraces", idx, true);
    if (values) m_savedPositions = *values;
    return values.has_value();
}

bool UCPlotCalcolate::LoaPlotTraces(qint16 idx) {
    const std::optional<KindValues> shown = ReadTraceShown("PlotTraces", idx);
    if (shown) m_traces.SetShownValues(*shown);
    else m_traces.ApplyDefaultVisibility();
    ShowLegendTicks();
    return shown.has_value();
}
