#pragma once
#include "engine/data/Mesh.h"

namespace eng {

/// Which way a mesh's triangles wind relative to its vertex normals. Meshes come from several
/// generators; reading the winding off the normals (which lighting needs right anyway) lets the
/// back end cull back faces without the generators agreeing on a convention.
enum class MeshFacing {
    Mixed,           ///< no clear answer (flat cards, missing normals): draw both sides
    AlongNormals,    ///< cross(p1 - p0, p2 - p0) points the way the normals do
    AgainstNormals,  ///< it points the other way
};

/// Decides by the triangles' area-weighted vote; a clear answer needs 95 % of the area. A one-sided
/// card inside an otherwise closed mesh is then culled from behind: give it both faces.
MeshFacing facingOf(const Mesh& mesh);

}  // namespace eng
