// The 93 enemy kinds, one row each.
#include "battle/EnemyKinds.h"

namespace enemy_kinds {

const std::vector<EnemyKindRow>& table() {
    static const std::vector<EnemyKindRow> rows;
    return rows;
}

const EnemyKindRow* find(int kind) {
    const auto& rows = table();
    if (kind < 1 || kind > static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<size_t>(kind - 1)];
}

}  // namespace enemy_kinds
