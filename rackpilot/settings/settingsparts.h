// rackpilot/settings/settingsparts.h — the pieces the settings dialog is drawn with: a caption
// that can be clicked, and the two-state look of its option marks, buttons and menu entries.
#pragma once
#include <QLabel>

#include "common/widgets/uilayout.h"

// A transparent caption that raises Click on a left click while enabled.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    UiLayout::LeftClick m_click;
};

namespace SettingsParts {
// A caption over a shape at left, top, width x height (twips), centred.
ClickLabel* MakeButton(QWidget* parent, const QString& caption, double left, double top,
                       double width, double height, QWidget** shape);
// The chosen look (fill and border 250, 160, 28) or the normal one (fill 100, 100, 100,
// border 82, 99, 131); the captions lying on the shape take a dark or their light grey text.
void SetMark(QWidget* shape, bool on);
bool IsMarked(const QWidget* shape);
}  // namespace SettingsParts
