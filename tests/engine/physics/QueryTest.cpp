/*
 * Places colliders at known positions and compares ray casts, sphere overlaps and capsule sweeps
 * with distances worked out by hand. The queries are mostly made without a physics step after the
 * setup, so they also show that new, moved or switched-off colliders are taken into account at
 * query time. Layer masks and the trigger flag are varied along with the geometry. Results are
 * checked for order as well as content: nearest for rays, joining order for overlaps and path
 * order for sweeps.
 */
#include <gmock/gmock.h>

#include <functional>

#include "PhysicsFixture.h"

namespace {

using ::testing::ElementsAre;

struct Query : test::PhysicsFixture {};

TEST_F(Query, RayFindsTheNearestWithinMaskDistanceAndTriggerChoice) {
    // Camera-like origin; three boxes of edge 2 on the +z axis.
    auto& near = object("near", {0, 0, -10});
    // A layer is a bit position in the query mask, so layer 8 is selected by 1u << 8.
    near.layer = 8;
    // Being a trigger, this nearest box drops out when a query excludes triggers, and the ray goes
    // on to the next one.
    box(near, {2, 2, 2}, true);
    box(object("middle", {0, 0, 0}), {2, 2, 2});
    auto& far = object("far", {0, 0, 10});
    far.layer = 9;
    box(far, {2, 2, 2});

    const glm::vec3 from(0, 0, -80), dir(0, 0, 1);
    struct Case {
        float maxDistance;
        std::uint32_t mask;
        bool triggers;
        const char* expect;
    };
    // From z = -80 the front faces at -11, -1 and 9 lie 69, 79 and 89 away. A limit of 68.9
    // therefore stops just short of the first box, and a mask of 0 matches no layer.
    const Case cases[] = {
        {100, eng::PhysicsWorld::kAllLayers, true, "near"},
        {100, eng::PhysicsWorld::kAllLayers, false, "middle"},
        {100, 1u << 9, true, "far"},
        {85, 1u << 9, true, ""},  // far's face is 89 away
        {68.9f, eng::PhysicsWorld::kAllLayers, true, ""},
        {100, 1u << 8 | 1u << 9, false, "far"},
        {100, 0, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitName(from, dir, c.maxDistance, c.mask, c.triggers), c.expect)
            << "max " << c.maxDistance << " mask " << c.mask << " triggers " << c.triggers;

    // With mask and trigger choice left to their defaults the trigger on layer 8 is still found,
    // and the normal points back towards the ray's origin.
    auto hit = physics.raycast(eng::Ray{from, dir}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 69.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, -11.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

// One shape, the ray aimed at it and the expected distance to its surface. The name becomes the
// suffix of the generated test's name.
struct ShapeCase {
    const char* name;
    std::function<void(test::PhysicsFixture&)> build;
    glm::vec3 from, dir;
    float distance;
};

// The fixture is already a gtest Test, so only the parameter interface is added to it.
class ShapeRay : public test::PhysicsFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeRay, HitsTheScaledShapeWhereItIs) {
    GetParam().build(*this);
    auto hit = physics.raycast(eng::Ray{GetParam().from, GetParam().dir}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, GetParam().distance, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeRay,
    ::testing::Values(ShapeCase{"BoxUnderScaledParent",
                                [](test::PhysicsFixture& f) {
                                    auto& parent = f.object("parent", {0, 0, 0});
                                    // The parent's scale doubles the unit box to an edge of 2,
                                    // which brings its face to z = -1, 9 from the ray's origin.
                                    parent.transform().setLocalScale({2, 2, 2});
                                    f.box(f.object("box", {0, 0, 0}, &parent), {1, 1, 1});
                                },
                                {0, 0, -10},
                                {0, 0, 1},
                                9.0f},
                      ShapeCase{"SphereWithScaledCentre",
                                [](test::PhysicsFixture& f) {
                                    auto& o = f.object("ball", {0, 0, 0});
                                    // The radius follows the largest axis scale, 0.5 * 2 = 1,
                                    // while the centre offset is scaled per axis and stays at z =
                                    // 1. The surface is then at z = 0, 10 away; an unscaled radius
                                    // would give 10.5.
                                    o.transform().setLocalScale({1, 2, 1});
                                    f.sphere(o, 0.5f).center = {0, 0, 1};
                                },
                                {0, 0, -10},
                                {0, 0, 1},
                                10.0f},
                      ShapeCase{"CapsuleAlongX",
                                [](test::PhysicsFixture& f) {
                                    auto& c = f.object("capsule", {0, 0, 0}).add<eng::CapsuleCollider>();
                                    c.radius = 0.5f;
                                    // The height includes the round caps, so the tip lies at x =
                                    // 2, 8 from the ray's origin.
                                    c.height = 4.0f;
                                    c.direction = 0;
                                },
                                {10, 0, 0},
                                {-1, 0, 0},
                                8.0f},
                      ShapeCase{"CapsuleAcrossItsAxis",
                                [](test::PhysicsFixture& f) {
                                    // Without a direction the capsule stands along y. Its straight
                                    // part reaches 4 / 2 - 0.5 = 1.5, so a ray at that height
                                    // still meets the full radius, at x = 0.5.
                                    auto& c = f.object("capsule", {0, 0, 0}).add<eng::CapsuleCollider>();
                                    c.radius = 0.5f;
                                    c.height = 4.0f;
                                },
                                {10, 1.5f, 0},
                                {-1, 0, 0},
                                9.5f},
                      ShapeCase{"ChildOfATurnedBody",
                                [](test::PhysicsFixture& f) {
                                    auto& b = f.object("body", {0, 0, 0});
                                    // The quarter turn carries the part's local z offset onto
                                    // world x, so the ray at x = 3 hits only if the body's
                                    // rotation is applied to its child.
                                    b.transform().setRotation(eng::eulerDegrees({0, 90, 0}));
                                    f.body(b);
                                    auto& part = f.object("part", {0, 0, 0}, &b);
                                    part.transform().setLocalPosition({0, 0, 3});  // world (3, 0, 0)
                                    f.box(part, {1, 1, 1});
                                },
                                {3, 0, -10},
                                {0, 0, 1},
                                9.5f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Query, ATransformMoveIsSeenByTheNextQueryWithoutAStep) {
    struct Kind {
        const char* name;
        int body;  // 0 static, 1 kinematic, 2 dynamic
    };
    for (const Kind k : {Kind{"static", 0}, Kind{"kinematic", 1}, Kind{"dynamic", 2}}) {
        auto& o = object(k.name, {0, 0, 0});
        // Kind 0 adds no body at all, which is what makes a collider static.
        if (k.body) body(o, k.body == 1);
        sphere(o, 1.0f);
        // Querying before the move matters: the physics world has then already taken in the old
        // pose, and the next query must notice the change.
        EXPECT_EQ(hitName({20, 0, -10}, {0, 0, 1}), "") << k.name;
        o.transform().setPosition({20, 0, 0});
        EXPECT_EQ(hitName({20, 0, -10}, {0, 0, 1}), k.name) << "teleported " << k.name;
        EXPECT_EQ(hitName({0, 0, -10}, {0, 0, 1}), "") << k.name << " left its old place";
        // Removed before the next round, since the other kinds use the same two places.
        h.world().destroy(o);
        step();
    }
}

TEST_F(Query, SwitchedOffCollidersAreNotHit) {
    auto& ball = object("ball", {0, 0, 0});
    auto& collider = sphere(ball, 1.0f);
    // The component's switch and the object's switch are tried one after the other, each against
    // both a ray and an overlap.
    collider.setEnabled(false);
    EXPECT_EQ(hitName({0, 0, -10}, {0, 0, 1}), "");
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 5.0f).empty());
    collider.setEnabled(true);
    ball.setActive(false);
    EXPECT_EQ(hitName({0, 0, -10}, {0, 0, 1}), "");
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 5.0f).empty());
    ball.setActive(true);
    EXPECT_EQ(hitName({0, 0, -10}, {0, 0, 1}), "ball");
}

TEST_F(Query, SphereOverlapFindsEveryTouchingColliderOnceInJoiningOrder) {
    auto names = [](const std::vector<eng::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->object().name);
        return out;
    };
    sphere(object("trigger", {0, 6, 0}), 1.5f, true);  // 6 away: touches 5 + 1.5
    box(object("wall", {5.5f, 0, 0}), {2, 2, 2});      // face at 4.5
    // Its nearest point is 8 - 1 = 7 away, beyond the query's 5.
    sphere(object("outside", {0, 0, 8}), 1.0f);
    // The two halves share one body, yet each is reported as its own collider.
    auto& fruit = object("fruit", {0, -2, 0});
    body(fruit);
    sphere(object("halfA", {0, -2, 0.5f}, &fruit), 0.5f);
    sphere(object("halfB", {0, -2, -0.5f}, &fruit), 0.5f);
    auto& other = object("otherLayer", {-2, 0, 0});
    other.layer = 8;
    sphere(other, 1.0f);

    // The order is that of creation, not of distance: the trigger 6 away comes first and the
    // sphere 2 away comes last.
    EXPECT_THAT(names(physics.overlapSphere({0, 0, 0}, 5.0f)),
                ElementsAre("trigger", "wall", "halfA", "halfB", "otherLayer"));
    EXPECT_THAT(names(physics.overlapSphere({0, 0, 0}, 5.0f, ~(1u << 8), false)), ElementsAre("wall", "halfA", "halfB"));
}

TEST_F(Query, CapsuleSweepFindsEveryColliderOnItsWayOnceInPathOrder) {
    sphere(object("start", {0, 0, 0}), 1.0f, true);  // the sweep starts inside it and leaves
    sphere(object("deep", {5, 0, 30}), 1.0f);        // off the plane, within the capsule's reach along z
    auto& fruit = object("fruit", {10, 0, 0});
    body(fruit);
    sphere(object("half", {10, 0, 0}, &fruit), 1.0f);  // a compound part of a body
    // The capsule and the sphere touch when their centres are 0.75 + 1 = 1.75 apart across the
    // path, and this one is 1.8 off it.
    sphere(object("beside", {7, 1.8f, 0}), 1.0f);      // 0.05 clear of radius + reach
    sphere(object("past", {23, 0, 0}), 1.0f);          // beyond the end by 3, out of reach
    auto& other = object("otherLayer", {15, 0, 0});
    other.layer = 8;
    sphere(other, 1.0f);

    struct Expect {
        const char* name;
        float fraction;
    };
    // Fractions run from 0 at the start of the path to 1 at its end. A sphere of radius 1 at x = 5
    // is first touched at 5 - 1.75 = 3.25, and 3.25 / 20 = 0.1625. One that is touched from the
    // outset gets 0.
    auto check = [&](glm::vec3 from, glm::vec3 to, std::uint32_t mask, std::vector<Expect> expect) {
        const auto hits = physics.sweepCapsuleZ(from, to, 0.75f, 100.0f, mask);
        // Stops a wrong count here, before the loop uses the hit index on the expected list.
        ASSERT_EQ(hits.size(), expect.size()) << from.x << " -> " << to.x;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].collider->object().name, expect[i].name) << i;
            EXPECT_NEAR(hits[i].fraction, expect[i].fraction, 0.01f) << expect[i].name;
        }
    };
    // First touch 1.75 before each centre, 20 units of path.
    check({0, 0, 0}, {20, 0, 0}, eng::PhysicsWorld::kAllLayers,
          {{"start", 0.0f}, {"deep", 0.1625f}, {"half", 0.4125f}, {"otherLayer", 0.6625f}});
    // Swept backwards the order turns round, and fractions count from x = 20: the start sphere is
    // met after 18.25 units, at 0.9125. The mask leaves out layer 8.
    check({20, 0, 0}, {0, 0, 0}, ~(1u << 8), {{"half", 0.4125f}, {"deep", 0.6625f}, {"start", 0.9125f}});
    // A path of no length still reports what the capsule touches where it stands.
    check({10, 0, 0}, {10, 0, 0}, eng::PhysicsWorld::kAllLayers, {{"half", 0.0f}});  // a point
}

}  // namespace
