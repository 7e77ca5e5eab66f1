#pragma once

namespace eng {

/// Makes Bullet's heap allocations (btAlignedAlloc: proxies, tree nodes, bodies, shapes) come from
/// a BlockPool, so that re-adding a pooled object's body in play takes nothing from the heap;
/// blocks over 2 KB (the contact pools, big arrays) still come from malloc. Installed once per
/// process, by the first physics world; blocks Bullet took from the heap before that are still
/// freed to the heap.
void installBulletPool();

}  // namespace eng
