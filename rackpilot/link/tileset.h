// rackpilot/link/tileset.h — TileSet: the device tiles of the slots, made on first use by the
// views that show them and owned here; the main window holds the one instance.
#pragma once
#include <QtGlobal>
#include <array>
#include <memory>

#include "common/device/programimage.h"
#include "rackpilot/link/deviceviews.h"

namespace DeviceSlots {

class TileSet {
public:
    // maker's CreateTile makes the tiles; it outlives the set.
    explicit TileSet(DeviceViews& maker) : m_maker(maker) {}
    TileSet(const TileSet&) = delete;
    TileSet& operator=(const TileSet&) = delete;

    // The slot's tile; nullptr while none was made, or for a slot outside 0..32.
    DeviceTile* Find(qint16 slot) const;
    // The slot's tile, made when it has none; nullptr when the maker makes none.
    DeviceTile* Get(qint16 slot);
    void Drop(qint16 slot);  // the slot's tile destroyed
    // The slot's tile forgotten but not destroyed: a tile that unloads itself.
    void Release(qint16 slot);
    void Clear();  // every tile destroyed

private:
    DeviceViews& m_maker;
    std::array<std::unique_ptr<DeviceTile>, DeviceTables::kSlotCount> m_tiles{};
};

}  // namespace DeviceSlots
