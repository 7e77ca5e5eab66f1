#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "assets/MeshBuilder.h"
#include "engine/data/Mesh.h"

namespace assets {

/// A whole body and its two halves, split by the plane x = 0: `left` holds x <= 0 and `right`
/// x >= 0, each closed by a flat cut face that shows the flesh disc of the fruit's texture. All
/// three share the whole's origin, so the halves placed at the same transform make up the whole.
struct FruitMeshSet {
    eng::MeshPtr whole, left, right;
};

/// A closed piece (stem, leaf, crown, fuse) that goes with one half when the body is cut.
struct FruitPart {
    MeshBuilder mesh;
    bool right = true;
};

/// A round body given in polar form: a direction from the centre (pole axis +y) to a surface point.
struct PolarBody {
    /// Surface point for the unit direction d; directions with d.x == 0 must land on x == 0 so the
    /// cut plane passes through grid lines.
    std::function<glm::vec3(glm::vec3 d)> surface;
    /// Grey vertex colour for the direction (darkens dimples and creases); null for white.
    std::function<float(glm::vec3 d)> shade;
    int rows = 18;  ///< rings from pole to pole
    int cols = 28;  ///< segments around; even, so the cut runs along two meridians
};

/// The unit direction of polar grid point (i, j): theta = pi i / rows from +y, phi = 2 pi j / cols
/// around from +z towards +x. Exact at the poles and quarter turns, so meridians at phi = 0 and pi
/// lie exactly in x = 0.
glm::vec3 polarDirection(int i, int rows, int j, int cols);

/// Builds a polar body with its parts, and its two halves.
FruitMeshSet buildPolarFruit(const std::string& name, const PolarBody& body, const std::vector<FruitPart>& parts);

/// Builds a tube body (a banana) and the halves cut at ring `splitRing`, whose centre must lie at
/// x = 0 with its axes in that plane.
FruitMeshSet buildTubeFruit(const std::string& name, const std::vector<TubeRing>& rings, int sides, int splitRing,
                            const std::vector<FruitPart>& parts);

}  // namespace assets
