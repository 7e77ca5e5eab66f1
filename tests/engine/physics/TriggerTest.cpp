/*
 * Checks when a trigger contact is reported, who hears of it and what keeps it from being
 * reported. The tests place objects through the fixture, step the world and compare `events`,
 * where "a<b" means that a was told of b's collider. Entries pile up until cleared, so a test with
 * several phases empties the list before it expects a fresh entry. Contacts are found only by
 * stepping, so a move or a switch shows in `events` after the next step and not at once.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

struct Trigger : test::PhysicsFixture {};

/// Remembers where its body stood when the contact arrived.
struct PoseAtContact : eng::Component {
    // Points at a float of the test, overwritten on each enter, so it must be read before a second
    // contact.
    float* y;
    explicit PoseAtContact(float* out) : y(out) {}
    void onTriggerEnter(eng::Collider&) override { *y = transform().position().y; }
};

// The sphere sits on the child "peel" while the body is on "fruit", so the zone hears of the peel,
// and both the peel and the fruit hear of the zone.
TEST_F(Trigger, EnterReachesBothObjectsAndTheBodyOfAChildColliderOnceAfterTheStep) {
    physics.setGravity({0.0f, -50.0f, 0.0f});
    auto& zone = object("zone", {0, 0, 0});
    box(zone, {10, 2, 10}, true);
    auto& fruit = object("fruit", {0, 3, 0});
    body(fruit, false, true);
    float yAtContact = 0.0f;
    fruit.add<PoseAtContact>(&yAtContact);
    sphere(object("peel", {0, 3, 0}, &fruit), 0.5f);

    int steps = 0;
    // Stops at the first step that reports anything, so the fruit still has the pose it had at
    // delivery. The cap of 50 ends the loop if no contact ever comes.
    while (events.empty() && steps < 50) {
        step();
        ++steps;
    }
    EXPECT_THAT(events, UnorderedElementsAre("zone<peel", "peel<zone", "fruit<zone"));
    EXPECT_EQ(yAtContact, fruit.transform().position().y) << "the step's pose is written back before delivery";

    events.clear();
    step(3);  // still inside the zone
    EXPECT_THAT(events, IsEmpty());

    // Without gravity and speed the fruit stays where it is put. The step at y = 20 lets the pair
    // part; without it the move back to 0 would be no new entry.
    fruit.get<eng::RigidBody>()->useGravity = false;
    fruit.get<eng::RigidBody>()->setVelocity({0, 0, 0});
    fruit.transform().setPosition({0, 20, 0});
    step();
    fruit.transform().setPosition({0, 0, 0});
    step();
    EXPECT_THAT(events, UnorderedElementsAre("zone<peel", "peel<zone", "fruit<zone")) << "left and came back";
}

// The step finds contacts with the boxes of where things are now: a trigger moved by hand (no
// body) and a body put somewhere by hand meet at the next step, wherever they were before.
TEST_F(Trigger, ThingsMovedByHandMeetAtTheNextStep) {
    auto& zone = object("zone", {0, 0, 0});
    box(zone, {2, 2, 2}, true);
    auto& fruit = object("fruit", {30, 0, 0});
    body(fruit);
    sphere(fruit, 0.5f);
    auto& far = object("far", {-30, 0, 0});
    body(far);
    sphere(far, 0.5f);
    step(2);
    EXPECT_THAT(events, IsEmpty());
    zone.transform().setPosition({30, 0, 0});
    step();
    EXPECT_THAT(events, UnorderedElementsAre("zone<fruit", "fruit<zone"));
    events.clear();
    // The sphere now lies inside the zone and over the fruit as well. Neither of those two is a
    // trigger, so their overlap adds no entry, and the zone's lasting contact with the fruit is
    // not repeated.
    far.transform().setPosition({30, 0.5f, 0});
    step();
    EXPECT_THAT(events, UnorderedElementsAre("zone<far", "far<zone"));
}

TEST_F(Trigger, TriggerChildOfAKinematicBodyReportsToTheBody) {
    auto& slicer = object("slicer", {0, 0, 0});
    body(slicer, true);
    auto& hitBoxes = object("hitBoxes", {0, 0, 0}, &slicer);
    // The box is two levels below the body and 30 units from it. The report goes to the box's own
    // object and to the slicer that has the body, but not to "hitBoxes" in between.
    box(object("hitBox", {30, 0, 0}, &hitBoxes), {1.5f, 1.5f, 200}, true);
    auto& fruit = object("fruit", {30, 0, 0});
    body(fruit);
    sphere(fruit, 1.0f);
    step();
    EXPECT_THAT(events, UnorderedElementsAre("hitBox<fruit", "slicer<fruit", "fruit<hitBox"));
}

struct Pairing {
    const char* name;
    bool aTrigger;
    int aBody;  // 0 none, 1 kinematic, 2 dynamic
    bool bTrigger;
    int bBody;
    bool reported;
};

class TriggerPairing : public test::PhysicsFixture, public ::testing::WithParamInterface<Pairing> {};

// The centres are 0.5 apart and both radii are 1, so the shapes always overlap and only the
// trigger flags and bodies decide. Two static objects report nothing even if both are triggers,
// and two solids report nothing even with bodies.
TEST_P(TriggerPairing, NeedsATriggerAndABody) {
    const Pairing& p = GetParam();
    auto& a = object("a", {0, 0, 0});
    auto& b = object("b", {0.5f, 0, 0});
    if (p.aBody) body(a, p.aBody == 1);
    if (p.bBody) body(b, p.bBody == 1);
    sphere(a, 1.0f, p.aTrigger);
    sphere(b, 1.0f, p.bTrigger);
    step();
    if (p.reported)
        EXPECT_THAT(events, UnorderedElementsAre("a<b", "b<a"));
    else
        EXPECT_THAT(events, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerPairing,
                         ::testing::Values(Pairing{"StaticTriggerStaticSolid", true, 0, false, 0, false},
                                           Pairing{"StaticTriggerStaticTrigger", true, 0, true, 0, false},
                                           Pairing{"StaticTriggerKinematicSolid", true, 0, false, 1, true},
                                           Pairing{"StaticSolidKinematicTrigger", false, 0, true, 1, true},
                                           Pairing{"KinematicTriggerKinematicTrigger", true, 1, true, 1, true},
                                           Pairing{"DynamicTriggerStaticSolid", true, 2, false, 0, true},
                                           Pairing{"KinematicSolidDynamicSolid", false, 1, false, 2, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Trigger, LayersSetApartNeverMeetButRaysStillSeeThem) {
    auto& zone = object("zone", {0, 0, 0});
    zone.layer = 3;
    box(zone, {4, 4, 4}, true);
    auto& ball = object("ball", {0, 0, 0});
    ball.layer = 8;
    body(ball, true);
    sphere(ball, 1.0f);
    physics.setLayersCollide(3, 8, false);
    step(2);
    EXPECT_THAT(events, IsEmpty());
    // The zone's front face at z = -2 is nearer to the ray than the ball's at z = -1, so the mask
    // with only bit 8 set is what lets the ray reach the ball.
    EXPECT_EQ(hitName({0, 0, -10}, {0, 0, 1}, 100.0f, 1u << 8, true), "ball");
    // The layers are named in the opposite order here, so the setting must hold for the pair
    // either way round. Nothing has moved, yet the overlap counts as a new entry.
    physics.setLayersCollide(8, 3, true);
    step();
    EXPECT_THAT(events, UnorderedElementsAre("zone<ball", "ball<zone"));
}

TEST_F(Trigger, OverlappingBoundsWithoutTouchingShapesIsNoContact) {
    box(object("zone", {0, 0, 0}), {2, 2, 2}, true);
    auto& ball = object("ball", {5, 5, 0});
    body(ball, true);
    sphere(ball, 1.0f, true);
    // Beside the box corner, and 0.01 off a face (Bullet keeps such near points in its manifolds).
    for (glm::vec3 at : {glm::vec3(1.8f, 1.8f, 0), glm::vec3(2.01f, 0, 0)}) {
        ball.transform().setPosition(at);
        step(2);
        EXPECT_THAT(events, IsEmpty()) << at.x;
    }
    ball.transform().setPosition({1.5f, 1.5f, 0});
    step();
    EXPECT_THAT(events, UnorderedElementsAre("zone<ball", "ball<zone"));
}

TEST_F(Trigger, SwitchedOffCollidersRaiseNothingAndEnterAfreshWhenBack) {
    box(object("zone", {0, 0, 0}), {4, 4, 4}, true);
    auto& ball = object("ball", {0, 0, 0});
    body(ball, true);
    auto& collider = sphere(ball, 1.0f);
    collider.setEnabled(false);
    step(2);
    EXPECT_THAT(events, IsEmpty());
    collider.setEnabled(true);
    step();
    EXPECT_THAT(events, UnorderedElementsAre("zone<ball", "ball<zone"));

    events.clear();
    // The ball never moves, so the second entry can come only from switching the whole object off
    // and on, as the first came from its collider alone.
    ball.setActive(false);
    step(2);
    EXPECT_THAT(events, IsEmpty());
    ball.setActive(true);
    step();
    EXPECT_THAT(events, UnorderedElementsAre("zone<ball", "ball<zone")) << "a pooled object enters again";
}

/// Switches its contact partner's object off, as the missed-fruit zone does.
struct Deactivator : eng::Component {
    void onTriggerEnter(eng::Collider& other) override { other.object().setActive(false); }
};

TEST_F(Trigger, AHandlerSwitchingThePartnerOffDropsTheRestOfThePair) {
    auto& zone = object("zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    zone.add<Deactivator>();
    auto& fruit = object("fruit", {0, 0, 0});
    body(fruit);
    sphere(fruit, 1.0f);
    step();
    // The zone is told first and its handler switches the fruit off, so the fruit's own half of
    // the pair is no longer delivered.
    EXPECT_THAT(events, ElementsAre("zone<fruit"));
    EXPECT_FALSE(fruit.activeSelf());
    // Only the zone is left in the physics world; the fruit's collision object went with its
    // deactivation.
    EXPECT_EQ(physics.collisionObjectCount(), 1);
}

}  // namespace
