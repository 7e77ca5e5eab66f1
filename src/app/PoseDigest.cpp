/*
 * Reduces the position and rotation of the world's rigid bodies to one 64-bit number, so two runs
 * can be compared by a short text. The result depends on the order of the bodies as well as their
 * poses.
 */
#include "app/PoseDigest.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

namespace app {

namespace {
// Hashes the exact bits, lowest byte first by shifting, so the machine's byte order does not
// matter. The smallest change counts, and even 0.0 and -0.0 differ.
void mix(std::uint64_t& h, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
}

std::uint64_t digestOf(const std::vector<eng::RigidBody*>& bodies) {
    std::uint64_t h = 1469598103934665603ull;
    for (const eng::RigidBody* body : bodies) {
        const eng::Transform& t = body->object().transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(h, v);
    }
    return h;
}
}  // namespace

std::uint64_t poseDigest(const eng::World& world) { return digestOf(world.findObjectsOfType<eng::RigidBody>(true)); }

std::string poseDigestLine(const eng::World& world) {
    const std::vector<eng::RigidBody*> bodies = world.findObjectsOfType<eng::RigidBody>(true);
    // Sixteen hex digits and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digestOf(bodies)));
    return "physics: " + std::to_string(bodies.size()) + " rigid bodies, pose digest " + hex;
}

}  // namespace app
