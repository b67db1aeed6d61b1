/*
 * Keeps one lazily made tile per slot, indexed by slot number. Find just looks, while Get asks the
 * maker when the slot is empty and so tries again after a failed creation.
 */
#include "rackpilot/link/tileset.h"

#include "rackpilot/link/devicetables.h"

namespace DeviceSlots {

using DeviceTables::IsValidSlot;

DeviceTile* TileSet::Find(qint16 slot) const {
    return IsValidSlot(slot) ? m_tiles[std::size_t(slot)].get() : nullptr;
}

DeviceTile* TileSet::Get(qint16 slot) {
    if (!IsValidSlot(slot)) return nullptr;
    auto& tile = m_tiles[std::size_t(slot)];
    if (!tile) tile = m_maker.CreateTile(slot);
    return tile.get();
}

void TileSet::Drop(qint16 slot) {
    if (IsValidSlot(slot)) m_tiles[std::size_t(slot)].reset();
}

void TileSet::Release(qint16 slot) {
    // The pointer is given up without a delete, because a tile that unloads itself would otherwise
    // be destroyed twice.
    if (IsValidSlot(slot)) static_cast<void>(m_tiles[std::size_t(slot)].release());
}

void TileSet::Clear() {
    for (auto& t : m_tiles) t.reset();
}

}  // namespace DeviceSlots
