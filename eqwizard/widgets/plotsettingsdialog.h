// eqwizard/widgets/plotsettingsdialog.h — PlotSettingsDialog: the plot colour and trace settings
// dialog. Colours are edited on a working copy; Apply (after a Yes) makes it the tool's trace
// colours, has the plots re-read them and rewrites the colour file. Apply blinks while edits are
// pending.
#pragma once
#include <QDialog>
#include <array>
#include <functional>

#include "common/widgets/repeattimer.h"
#include "eqwizard/widgets/kitenv.h"
#include "eqwizard/widgets/tracecolorfile.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"

class QLabel;

namespace eqwizard {

class ColorPicker;

// What the dialog changes outside itself; the wizard fills it in before opening the dialog.
struct AeqSettingsHost {
    TraceColorSet* TraceColors = nullptr;    // the colours in use
    QString ColorFile;                       // <AEQ folder>/Tmp/TraceColor.tmp
    ColorPicker* Picker = nullptr;           // the system colour picker
    std::function<void()> ApplyTraceColors;  // plots re-read the colours and redraw
    std::function<void()> ResetTraces;       // default trace order and visibility, then saved
};

class PlotSettingsDialog : public QDialog {
    Q_OBJECT
public:
    PlotSettingsDialog(const KitEnv* env, AeqSettingsHost host, QWidget* parent = nullptr);

    // The actions behind the dialog's controls.
    void PickColor(int i);
    void ResetColors();
    void ResetTraces();
    void Blink();
    void Apply();
    void Cancel();

    const TraceColorSet& WorkColors() const { return m_work; }
    bool PageChanged() const { return m_pageChanged[0]; }
    QColor BoxColor(int i) const;
    QLabel* ColorBox(int i) const { return m_boxes[i]; }
    QLabel* TraceLabel(int i) const { return m_traceLabels[i]; }
    FlatPushButton* ButtonApply() const { return m_apply; }
    FlatPushButton* ButtonCancel() const { return m_cancel; }
    FlatPushButton* ButtonResetColor() const { return m_resetColor; }
    FlatPushButton* ButtonResetTraces() const { return m_resetTraces; }
    FlatPushButton* ButtonExit() const { return m_exit; }
    RepeatTimer& TimerBlink() { return m_timer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString SettingsText(int i) const;
    void LoadColors();
    void ShowBox(int i);
    void CommitColors();

    const KitEnv* m_env;
    AeqSettingsHost m_host;
    TraceColorSet m_work{};
    std::array<bool, 1> m_pageChanged{};
    qint16 m_currentPage = 0;
    bool m_blinkOn = false;
    std::array<QLabel*, 11> m_boxes{};
    std::array<QLabel*, 11> m_traceLabels{};
    FlatPushButton* m_settings = nullptr;
    FlatPushButton* m_exit = nullptr;
    FlatPushButton* m_resetTraces = nullptr;
    FlatPushButton* m_resetColor = nullptr;
    FlatPushButton* m_cancel = nullptr;
    FlatPushButton* m_apply = nullptr;
    RepeatTimer m_timer;
};

}  // namespace eqwizard
