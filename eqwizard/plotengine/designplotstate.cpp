// eqwizard/plotengine/designplotstate.cpp — the plot's trace state files: draw positions and shown
// flags of every trace of the five kinds, 16-bit little-endian, in the AEQ Tmp folder.
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/traceselector.h"
#include "platform/savefile.h"

bool DesignPlot::SavePlotPosTraces(qint16 idx) {
    if (m_tmpFolder.isEmpty()) return false;
    return Platform::SaveWholeFile(StateFile("PlotPosTraces", idx),
                                   EncodeTraceValues(m_traces.PositionValues()));
}

bool DesignPlot::SavePlotTraces(qint16 idx) {
    if (m_tmpFolder.isEmpty()) return false;
    return Platform::SaveWholeFile(StateFile("PlotTraces", idx),
                                   EncodeTraceValues(m_traces.ShownValues()));
}

bool DesignPlot::LoaPlotPosTraces(qint16 idx) {
    return ReadTracePositions("PlotPosTraces", idx, true, m_savedPositions);
}

bool DesignPlot::LoaPlotTraces(qint16 idx) { return LoadTraceShown("PlotTraces", idx); }
