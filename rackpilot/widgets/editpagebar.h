// rackpilot/widgets/editpagebar.h — EditPageBar: the page selector of the device edit window, ten
// small buttons (inputs A..D, outputs 1..4, level, routing) with four group captions.
#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>

#include "platform/paintedtext.h"

class EditPageBar : public QWidget, public Platform::PaintedTexts {
    Q_OBJECT
public:
    // One button: outline, caption and click area; rectangles in twips.
    struct PageButton {
        QRectF Outline;
        QRectF CaptionRect;
        QRectF ClickArea;
        bool OutlineVisible = true;
        bool CaptionVisible = true;
        bool ClickVisible = true;
        bool ClickEnabled = true;
        QString Caption;  // "&&" stands for one ampersand
        QString ToolTip;
    };
    // A group caption (elements 0 inputs, 4 outputs, 8 level, 9 routing); sized to its text.
    struct GroupCaption {
        QRectF Rect;
        bool Visible = true;
        QString Text;
    };

    explicit EditPageBar(QWidget* parent = nullptr);

    void Initialize(qint16 tIDCode, qint16 idlang);  // tIDCode is not used
    void ConfigGui(qint16 model);                    // 1 four-channel, 0 two-channel layout
    void Upload(qint16 nPg, quint8 tBridgeMode);     // no event
    void ChangeLanguage(qint16 idlang);
    void LockedInp(bool tvisible, bool tEnabled);
    void LockedOut(bool tvisible, bool tEnabled);
    void LockedSingle(qint16 Item, bool tvisible, bool tEnabled);
    void eEnabled(bool tEnabled);

    qint16 CurrentPage() const { return m_page; }
    const PageButton& Button(int i) const { return m_buttons[i]; }
    const GroupCaption& Group(int k) const { return m_groups[k]; }
    QColor ButtonColor(int i) const;  // outline border and caption text colour
    int ButtonAt(QPointF px) const;   // topmost visible click area under a point, or -1
    // The shown captions: each button's in its caption rectangle, each group's on the control.
    std::vector<Platform::PaintedText> Texts() const override;

signals:
    void PageChanged(qint16 nPg);  // event 1

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Platform::PaintedText ButtonText(int i) const;
    Platform::PaintedText GroupText(int k) const;
    void InitLayout();
    void RefreshSelection();
    void RefreshCaptions();
    void ShowBridgePairs();
    void PlaceButton(int i, double x);
    void SetButtonVisible(int i, bool visible);
    void CentreGroup(int k, double left, double right);
    void LockRange(int first, int group, bool tvisible, bool tEnabled);
    void ShowBridgePair(int first, qint16 flag, const QString& bridgedCaption,
                        const QString& caption);
    void UpdatePointer(QPointF px);

    qint16 m_page = 0;
    qint16 m_enabled = -1;
    qint16 m_language = 0;
    qint16 m_modelClass = 0;
    std::array<qint16, 2> m_bridge{};
    std::array<PageButton, 10> m_buttons;
    std::array<GroupCaption, 10> m_groups;  // only 0, 4, 8 and 9 are used
    int m_pressedButton = -1;
};
