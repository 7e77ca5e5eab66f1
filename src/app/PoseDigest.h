#pragma once
#include <cstdint>
#include <string>

namespace eng {
class World;
}

namespace app {

/// FNV-1a over the exact position and rotation bits of every rigid body in the scene (active or
/// not, in creation order), so any drift of the physics changes it.
std::uint64_t poseDigest(const eng::World& world);
/// The log line a headless run ends with: how many bodies and their digest, in hex.
std::string poseDigestLine(const eng::World& world);

}  // namespace app
