#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "assets/FruitMeshes.h"

/// The shapes of everything that is thrown: the ten fruit, the banana and the two bombs. Sizes in
/// world units; every body is centred on its origin's collider.
namespace assets::shapes {

/// Whole and halves of a fruit kind ("apple", "orange", "lemon", "lime", "watermelon", "kiwi",
/// "peach", "plum", "pineapple", "coconut"); empty meshes for an unknown kind.
FruitMeshSet fruit(std::string_view kind);
/// A curved banana about 8 long and 2.5 thick along x, stem at +x.
FruitMeshSet banana();
/// The round bomb (minusTen false) or the spiked minus-ten bomb; `fuseTip` receives the end of
/// the fuse in mesh coordinates, where the spark goes.
FruitMeshSet bomb(bool minusTen, glm::vec3& fuseTip);

}  // namespace assets::shapes
