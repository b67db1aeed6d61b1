// eqwizard/plotengine/ucplotstate.cpp — the plot's trace state files: draw positions and shown
// flags of every trace of the five kinds, 16-bit little-endian, in the AEQ Tmp folder.
#include "eqwizard/plotengine/ucplotcalcolate.h"
#include "eqwizard/plotengine/ucseltrace.h"
#include "platform/savefile.h"

QString UCPlotCalcolate::StateFile(const char* name, qint16 idx) const {
    return m_tmpFolder + "/" + name + QString::number(idx) + ".tmp";
}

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
    if (m_tmpFolder.isEmpty()) return false;
    const auto bytes = Platform::ReadFileHead(StateFile("PlotPosTraces", idx), kMaxTraceFileBytes);
    if (!bytes) return false;
    const auto values = DecodeTracePositions(*bytes, m_traces.Counts());
    if (!values) return false;  // short or not a valid order: the defaults stand
    m_savedPositions = *values;
    return true;
}

bool UCPlotCalcolate::LoaPlotTraces(qint16 idx) {
    std::optional<KindValues> shown;
    if (!m_tmpFolder.isEmpty())
        if (const auto bytes =
                Platform::ReadFileHead(StateFile("PlotTraces", idx), kMaxTraceFileBytes))
            shown = DecodeTraceShown(*bytes, m_traces.Counts());
    if (shown) m_traces.SetShownValues(*shown);
    else m_traces.ApplyDefaultVisibility();
    if (m_plotType >= 0 && m_plotType <= 4)
        m_legend->setCheckbox(m_traces.ShownValues()[std::size_t(m_plotType)]);
    return shown.has_value();
}
