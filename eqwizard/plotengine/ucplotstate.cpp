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
    return ReadTracePositions("PlotPosTraces", idx, true, m_savedPositions);
}

bool UCPlotCalcolate::LoaPlotTraces(qint16 idx) { return LoadTraceShown("PlotTraces", idx); }
