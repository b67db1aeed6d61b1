// rackpilot/mainwin/devicetilewidget.h — DeviceTileWidget: the tile of one listed device in the
// main window: picture, name, address and connection state, and the per-device actions.
#pragma once
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "common/widgets/flatpushbutton.h"
#include "rackpilot/link/deviceviews.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/link/tileset.h"
#include "rackpilot/mainwin/discoverylists.h"
#include "rackpilot/mainwin/mainstate.h"

namespace DeviceSlots {
struct CurveStoreHooks;
}

class DeviceTileWidget;

// Shows texts as the items of the host window's shared popup menu at pos (global).
using TilePopup = std::function<void(const QStringList& texts, const QPoint& pos)>;

class DeviceTileWidget : public QWidget, public DeviceSlots::DeviceTile {
    Q_OBJECT
public:
    static constexpr int kWidth = 3360;  // twips
    static constexpr int kHeight = 1500;

    // The tile of slot; handle is the window handle its load stores in DeviceEntry.TileWindow.
    // The load runs on the first ShowTile. tiles (the set that owns the tile), shared and groups
    // are the main window's and outlive the tile, as do lists, which disconnecting and removing
    // the device add to, services (the main window's hooks its buttons call), curves (the store
    // hooks of the main window's curves, which a removed device's are cut back in) and texts (the
    // main window's language).
    DeviceTileWidget(qint16 slot, DeviceSlots::TileSet& tiles, SharedWindowState& shared,
                     Grouping::GroupState& groups, DiscoveryLists& lists,
                     const MainWindowState::ServiceHooks& services,
                     const DeviceSlots::CurveStoreHooks& curves, const LanguageTexts& texts,
                     TilePopup popup, qint32 handle);
    ~DeviceTileWidget() override;

    qint32 Handle() const { return m_handle; }
    // The window that moves on the grid (the tile's MDI child frame, or the tile itself).
    QWidget* Frame();

    // DeviceTile
    const LanguageTexts& Texts() const override { return m_texts; }
    void ShowTile() override;
    void SetTileEnabled(bool enabled) override;
    void SetAddress(const QString& address) override;
    QString StatusCaption() const override;
    void SetStatus(qint16 state, const QString& caption, const QColor& background) override;
    QString StatusToolTip() const override;
    void SetStatusToolTip(const QString& text) override;
    void SetNameLabel(const QString& name) override;
    void ShowModel(qint16 model) override;
    void MoveTile(double top, double left) override;
    double TileTop();   // twips
    double TileLeft();  // twips

    void Form_Load();
    void RefreshLanguage(qint16 idx);
    // The tile's device: the slot whose entry holds the tile's handle; else the slot it was
    // loaded for; else the first listed slot; 0 when none is listed.
    qint16 FindTileDevice() const;
    // Opens the edit window for device d, closing another device's edit state first.
    void OpenEditWindow(qint16 d);
    void ConnectOrDisconnect();
    void ShowMuteState(qint16 value);
    void ShowStandbyState(qint16 value);
    void ShowEditState(bool open) override;  // edit picture and name colour
    void SetMasterMuteStatus(qint16 state, const QString& caption) override;
    void SetStandbyStatus(qint16 state, const QString& caption) override;
    void ShowPresence(bool held) override;  // an orange frame around the device picture

    // Event handlers.
    void LabelName_MouseDown(double x, double y);  // twips inside the label
    void LabelName_MouseMove(double x, double y);
    void LabelName_MouseUp();
    void ImageEditDev_Click();
    void BtnMasterMute_Click();
    void BtnStandby_Click();
    void BtnIpUSB_Click();
    void ImageAbout_Click();
    void ImgWinBtn_Click();
    // The six lines of the information popup of the tile's device.
    QStringList AboutLines() const;

    QLabel* LabelName = nullptr;
    QLabel* ImageDevice = nullptr;
    QWidget* ShapeDevPresence = nullptr;
    QLabel* ImageEditDev = nullptr;
    QLabel* ImageAbout = nullptr;
    QLabel* ImgWinBtn = nullptr;
    QLabel* LabelConnect = nullptr;
    QLabel* LabelIP = nullptr;
    QLabel* MuteCaption = nullptr;
    QLabel* StandbyCaption = nullptr;
    FlatPushButton* BtnConnect = nullptr;
    FlatPushButton* BtnIpUSB = nullptr;
    FlatPushButton* BtnMasterMute = nullptr;
    FlatPushButton* BtnStandby = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Disconnect(qint16 d);
    void Connect(qint16 d);
    // Flips settings byte offset of device d between 0 and 1; nullptr when d is no slot.
    quint8* ToggleSetting(qint16 d, int offset);

    DeviceSlots::TileSet& m_tiles;
    SharedWindowState& m_shared;
    Grouping::GroupState& m_groups;
    DiscoveryLists& m_lists;
    const MainWindowState::ServiceHooks& m_services;
    const DeviceSlots::CurveStoreHooks& m_curves;
    const LanguageTexts& m_texts;
    TilePopup m_popup;
    qint32 m_handle;
    qint16 m_createdFor;      // the slot the tile was made for, which its load takes
    qint16 m_slot = 0;        // the slot the tile was loaded for
    qint16 m_drag = 0;        // -1 while the name label is held down
    qint16 m_dragDevice = 0;  // the tile's device when the drag began
    QPoint m_grab;            // twips inside the name label: where the drag began
    bool m_loaded = false;
};
