#pragma once

namespace eng {

/// Puts SQLite's heap on a BlockPool, so a frame's commit (its cursors, records and statement
/// memory, freed again as it ends) takes nothing from the heap. Debian's SQLite is built without
/// lookaside, which would otherwise serve those. Must run before anything in the process uses
/// SQLite; the settings store's open() calls it. False when SQLite was in use already (it then keeps
/// its own heap, which works just as well).
bool useRecycledSqliteHeap();

}  // namespace eng
