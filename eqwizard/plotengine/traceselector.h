// eqwizard/plotengine/traceselector.h — TraceSelector: the trace legend of a design plot. One row
// per trace of the current kind in draw order (top row = front trace): colour box, short name,
// long-name tooltip and a tick box. A row click brings its trace to the front, a tick-box click
// shows or hides it; both hand the table back and raise UpdateTraceList. Geometry in twips.
#pragma once
#include <QWidget>
#include <functional>
#include <vector>

#include "eqwizard/plotengine/plotshared.h"

class PlotLanguage;

// How a legend family differs: the long names of its traces, and whether row 2 is the design
// plot's "IR-C Win" row (hidden on every kind but time).
struct LegendBinding {
    QString (*LongName)(const QString& name, const PlotLanguage* lang) = nullptr;
    bool DesignRows = true;
};
// The design plots' binding (the design long names, the design rows).
LegendBinding DesignLegendBinding();

class TraceSelector : public QWidget {
    Q_OBJECT
public:
    // currentKind gives the owning plot's kind; lang the tooltip of "IR-C Win" (may be null).
    TraceSelector(std::function<qint16()> currentKind, const PlotLanguage* lang,
                  QWidget* parent = nullptr);
    // A legend of another plot family.
    TraceSelector(LegendBinding binding, std::function<qint16()> currentKind,
                  const PlotLanguage* lang, QWidget* parent = nullptr);

    // Takes the rows of a kind's trace table, their positions and the front trace, and lays the
    // rows out (expanded).
    void InitializeTraceSelector(qint16 idPlot, const std::vector<TraceRecord>& records,
                                 const std::vector<qint16>& positions, qint16 front);
    // Shown flags of every row from valCheckbox (entry i for trace i); raises nothing.
    void setCheckbox(const std::vector<qint16>& valCheckbox);

    // Row geometry and state, in twips, for the owner and tests.
    bool RowVisible(int i) const;
    int RowTopTwips(int i) const;
    int RowAtTwips(double yTwips) const;  // -1 when none
    int HeightTwips() const { return m_expanded ? m_expandedHeight : 210; }
    int ExpandedHeightTwips() const { return m_expandedHeight; }
    int WidthTwips() const { return 1920 + 120; }
    bool Expanded() const { return m_expanded == 1; }
    qint16 SelectedTrace() const { return m_selected; }
    // The rows (with their shown flags) and positions as the user left them.
    const std::vector<TraceRecord>& Records() const { return m_records; }
    const std::vector<qint16>& Positions() const { return m_positions; }
    static QString TraceLongName(const QString& name, const PlotLanguage* lang);

    // The user actions (also reached by mouse clicks on the rows).
    void LabelTrace_Click(qint16 Index);
    void ImgSingleView_Click(qint16 Index);
    void ToggleEditMode();
signals:
    void UpdateTraceList(qint16 tplot, qint16 tsel);  // event 1

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void RefreshRows(qint16 sel);
    void ApplySize();

    LegendBinding m_bind;
    std::function<qint16()> m_kind;
    const PlotLanguage* m_lang;
    qint16 m_idPlot = 0;
    qint16 m_kindShown = 0;
    std::vector<TraceRecord> m_records;
    std::vector<qint16> m_positions;
    qint16 m_selected = 0;
    int m_expanded = 1;
    int m_expandedHeight = 210;
};
