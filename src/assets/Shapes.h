#pragma once
#include "engine/data/Mesh.h"

/// Plain meshes for scenes and effects, centred on the origin. Texture (0, 0) is the top left.
namespace assets::shapes {

/// A w x h rectangle in the z = 0 plane facing the camera (normal -z), uv over the whole texture.
eng::MeshPtr quad(float width = 1.0f, float height = 1.0f);
/// A sphere of the given radius, `rows` rings from pole (+y) to pole and `cols` around.
eng::MeshPtr sphere(float radius = 0.5f, int rows = 16, int cols = 24);
/// A capsule along y: total `height` including the two round ends of `radius`.
eng::MeshPtr capsule(float radius = 0.5f, float height = 2.0f, int sides = 20);
/// A closed cylinder along y.
eng::MeshPtr cylinder(float radius = 0.5f, float height = 2.0f, int sides = 20);
/// A cube with edge `size`, one texture per face.
eng::MeshPtr cube(float size = 1.0f);

}  // namespace assets::shapes
