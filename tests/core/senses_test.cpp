/*
 * Places a bug in a simple arena, sets food and energy by hand, and checks what the mouth and
 * antennae read and what eating costs or gains. SensesFixture has no neurons and drives the body
 * through prepareBodyForRun and simulationTick; FeedingFixture adds a mouth neuron and goes
 * through startTrial and stepTrial, because bites depend on redraws. A patch smells by its size
 * over the squared distance to the probe, which gives the expected fractions. A run must be
 * prepared before its first tick, and energy and a raised contact carry over into the next run.
 */
#include "simulator/body/senses.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics.h"
#include "scenes/scenes.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/core/trial.h"

namespace bug {
namespace {

// At (500, 500), heading 0: left antenna tip (530, 564), right (470, 564),
// mouth (500, 528).
struct SensesFixture : ::testing::Test {
  // Must stay the first member: the references below bind to its parts, and members are
  // initialised in the order of declaration.
  Trial sim;
  World& world = sim.world;
  BodyValues& body = sim.body;

  // Refills from slot 0 and sets the count to the length of the list; slots past it keep their old
  // contents.
  void patches(std::initializer_list<FoodPatch> list) {
    world.patchCount = 0;
    for (const FoodPatch& p : list) world.foodPatches[world.patchCount++] = p;
  }
  void tick() { ASSERT_EQ(simulationTick(sim), 0); }
};

// The patch is 10 straight above the left tip, so its odor is 100 / 10² = 1. The first tick scales
// the antenna to 0.75 but leaves the mouth as it was.
TEST_F(SensesFixture, AntennaOdorHasTheFactorWithinARunButNotAtItsStart) {
  patches({{530, 574, 100}});
  prepareBodyForRun(sim);
  EXPECT_FLOAT_EQ(body.antennaOdor[0], 1.0f);
  EXPECT_FLOAT_EQ(body.antennaOdor[1], 100.0f / (60 * 60 + 10 * 10));
  EXPECT_FLOAT_EQ(body.mouthOdor, 100.0f / (30 * 30 + 46 * 46));
  tick();
  EXPECT_FLOAT_EQ(body.antennaOdor[0], 0.75f);
  EXPECT_FLOAT_EQ(body.mouthOdor, 100.0f / (30 * 30 + 46 * 46));
}

TEST_F(SensesFixture, APatchMovedOrAddedBetweenTicksIsSmeltAtTheNextTick) {
  // The bug stands still, so only the patches change from tick to tick.
  patches({{530, 574, 100}});
  prepareBodyForRun(sim);
  tick();
  EXPECT_FLOAT_EQ(body.antennaOdor[0], 0.75f);
  world.foodPatches[0].x = 540;  // now (10, 10) from the left tip
  tick();
  // The squared distance is 10² + 10² = 200, so the reading halves to 0.375. Moving y next leaves
  // 10² and brings it back to 0.75, which shows that a change of either coordinate alone is
  // noticed.
  EXPECT_FLOAT_EQ(body.antennaOdor[0], 0.75f * 100 / 200);
  world.foodPatches[0].y = 564;
  tick();
  EXPECT_FLOAT_EQ(body.antennaOdor[0], 0.75f * 100 / 100);
  patches({{540, 564, 100}, {470, 574, 100}});
  tick();
  // The right tip is at (470, 564): the first patch is 70 away, the added one 10 away, and their
  // odors sum.
  EXPECT_FLOAT_EQ(body.antennaOdor[1], 0.75f * (100.0f / (70 * 70) + 100.0f / 100));
}

TEST_F(SensesFixture, NoPatchesNoOdorNoContact) {
  world.patchCount = 0;
  // The stored patch lies exactly on the mouth, so reading it by mistake would give both odor and
  // contact.
  world.foodPatches[0] = {500, 528, 300};  // stored but not in use
  prepareBodyForRun(sim);
  tick();
  EXPECT_EQ(body.antennaOdor[0], 0.0f);
  EXPECT_EQ(body.antennaOdor[1], 0.0f);
  EXPECT_EQ(body.mouthOdor, 0.0f);
  EXPECT_EQ(body.mouthContact, 0);
}

TEST_F(SensesFixture, MouthContactWithinTwiceThePatchRadius) {
  EXPECT_NEAR(patchRadiusFor(314), 9.9975, 1e-4);
  const struct {
    int16_t y;
    // The mouth is at y 528 and twice the radius is 19.995, so 19 units away on either side
    // touches and 20 does not.
    int16_t contact;
  } cases[] = {{547, 1}, {548, 0}, {509, 1}, {508, 0}};
  for (const auto& c : cases) {
    patches({{500, c.y, 314}});
    prepareBodyForRun(sim);
    // The second and fourth cases follow one that ended in contact, so this also shows that the
    // preparation clears it.
    EXPECT_EQ(body.mouthContact, 0);  // not tested at run start
    tick();
    EXPECT_EQ(body.mouthContact, c.contact) << c.y;
  }
}

// A mouth neuron whose frequency the test holds: no capacitance keeps its
// voltage, and F = 1 above Vt 0 with Fmin 1.
struct FeedingFixture : SensesFixture {
  int16_t mouth = -1;

  void SetUp() override {
    mouth = scenes::addNeuron(sim.network, "MOUTH", 1e-6f, 0.0f, 0.0f, 1.0f, 1.0f);
    Neuron& n = sim.network.neurons[mouth];
    n.motorType = kMotorState;
    n.motorSubtype = kStateMouth;
    // The threshold: the held frequency of 1 lies above it and opens the mouth.
    n.motorParam = 0.5f;
  }
  void start() {
    LinkError error;
    ASSERT_TRUE(startTrial(sim, error));
  }
  // Each test that uses this calls it after start(). The voltage then stays put, so the mouth
  // keeps its state over any number of steps.
  void setMouth(bool on) { sim.network.states.V[mouth] = on ? 1.0 : -1.0; }
  void steps(int count) {
    for (int i = 0; i < count; ++i) ASSERT_EQ(stepTrial(sim), 0);
  }
};

TEST_F(FeedingFixture, ABiteAfterARedrawEatsOnEachTickUntilTheNext) {
  patches({{500, 600, 1000}});
  start();
  setMouth(true);
  steps(4);  // the redraw at step 4 shows the mouth on
  EXPECT_EQ(world.drawnBug.mouthState, 1);
  const float energy = world.energy;
  setMouth(false);
  // The mouth has closed, but the drawn one stays open until the redraw at step 8, and each of
  // these four ticks eats 6. The patch is 72 from the mouth, far outside contact range, so eating
  // does not need contact.
  steps(4);
  EXPECT_EQ(world.foodPatches[0].size, 1000 - 24);
  EXPECT_FLOAT_EQ(world.energy, energy + 24 - 4 * kEnergyPerTick);
  EXPECT_FLOAT_EQ(body.patchRadius[0], std::sqrt(976 / 3.14159));
  steps(8);
  EXPECT_EQ(world.foodPatches[0].size, 1000 - 24);
}

TEST_F(FeedingFixture, BiteSizeDependsOnTheDisplayInterval) {
  const struct {
    int16_t interval;
    // With 4 steps between redraws a tick eats 6, with 8 it eats 2, and with 16 nothing: 4 × 6 =
    // 24 and 8 × 2 = 16. The mouth is held open for a whole interval after a redraw, and the
    // totals show that this adds nothing.
    int eaten;
  } cases[] = {{4, 24}, {8, 16}, {16, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    sim.settings.displayInterval = c.interval;
    patches({{500, 600, 1000}});
    start();
    setMouth(true);
    steps(2 * c.interval);
    setMouth(false);
    steps(2 * c.interval);
    EXPECT_EQ(world.foodPatches[0].size, 1000 - c.eaten);
  }
}

TEST_F(FeedingFixture, ABiteEatsFromThePatchWhoseOdorIsStrongestAtTheMouth) {
  const struct {
    FoodPatch first, second;
    // In the last case the shares are 1000 / 233984 = 0.0043 against 500 / 343184 = 0.0015, so
    // slot 0 is eaten although its patch is far away.
    int eatenFrom;
  } cases[] = {
      {{500, 560, 1000}, {900, 100, 500}, 0},
      {{100, 100, 1000}, {500, 560, 500}, 1},
      {{900, 800, 1000}, {100, 100, 500}, 0},  // both far: the stronger share
  };
  for (const auto& c : cases) {
    patches({c.first, c.second});
    start();
    setMouth(true);
    steps(4);
    setMouth(false);
    steps(1);
    EXPECT_EQ(world.foodPatches[c.eatenFrom].size, (c.eatenFrom ? 500 : 1000) - 6);
    EXPECT_EQ(world.foodPatches[1 - c.eatenFrom].size, c.eatenFrom ? 1000 : 500);
  }
  // No patch in use: slot 0 still loses what the bug eats.
  world.patchCount = 0;
  world.foodPatches[0].size = 50;
  start();
  setMouth(true);
  steps(4);
  setMouth(false);
  steps(1);
  EXPECT_EQ(world.foodPatches[0].size, 44);
}

TEST_F(FeedingFixture, APatchEatenBelowZeroHasRadiusZeroAndStopsAtTheEndOfItsRange) {
  patches({{500, 600, 10}});
  start();
  setMouth(true);
  steps(4);
  setMouth(false);
  steps(4);
  // Four ticks of 6 take 10 to -14; the size is not stopped at zero, but the radius is, as a
  // negative size has no real root.
  EXPECT_EQ(world.foodPatches[0].size, -14);
  EXPECT_EQ(body.patchRadius[0], 0.0f);
  EXPECT_TRUE(std::isfinite(body.mouthOdor));
  EXPECT_LT(body.mouthOdor, 0.0f);  // a negative patch smells negative

  // The first bite gives -32766; the second would pass the smallest int16_t, so the size must stop
  // at -32768 and not wrap to a large positive patch.
  world.foodPatches[0].size = -32760;
  start();
  setMouth(true);
  steps(4);
  setMouth(false);
  steps(4);
  EXPECT_EQ(world.foodPatches[0].size, -32768);
}

TEST_F(SensesFixture, APatchCentreOnAProbePointCountsAsOneUnitAway) {
  patches({{530, 564, 200}, {500, 528, 300}});
  prepareBodyForRun(sim);
  // At distance zero the square counts as 1, which avoids a division by zero and gives the full
  // size, 200.
  EXPECT_FLOAT_EQ(body.antennaOdor[0], 200.0f + 300.0f / (30 * 30 + 36 * 36));
  EXPECT_FLOAT_EQ(body.mouthOdor, 300.0f + 200.0f / (30 * 30 + 36 * 36));
  tick();
  EXPECT_FLOAT_EQ(body.antennaOdor[0], 150.0f + 225.0f / (30 * 30 + 36 * 36));
  EXPECT_EQ(body.mouthContact, 1);
}

TEST_F(FeedingFixture, DeathAtTheTickThatSpendsTheLastEnergy) {
  world.energy = 100.0f;
  start();
  int ticks = 0;
  while (stepTrial(sim) == 0) ++ticks;
  // 100 units last 1600 ticks, about 0.0625 a tick. Neither this loop nor stepCount counts the
  // tick that reports the death.
  EXPECT_EQ(ticks, 1599);  // the 1600th tick reports the death
  EXPECT_EQ(sim.stepCount, 1599);
  EXPECT_LE(world.energy, 0.0f);
  // Dead stays dead, and so does the next run.
  EXPECT_EQ(stepTrial(sim), 1);
  start();
  EXPECT_EQ(stepTrial(sim), 1);
  EXPECT_EQ(sim.stepCount, 0);
}

TEST_F(SensesFixture, TheTickThatSpendsTheLastEnergyReportsDeath) {
  world.energy = kEnergyPerTick;
  prepareBodyForRun(sim);
  // Energy for exactly one tick falls to zero, and zero already counts as dead.
  EXPECT_EQ(simulationTick(sim), 1);
  EXPECT_LE(world.energy, 0.0f);
}

}  // namespace
}  // namespace bug

namespace bug {
namespace {

TEST(RunStart, TheFirstTickSeesTheContactTheLastRunLeft) {
  Trial sim;
  int16_t antenna = scenes::addNeuron(sim.network, "ANTL", 1e-6f, 1e-8f, 1.0f);
  sim.network.neurons[antenna].sensoryFunction = kAntennaContact;
  sim.network.neurons[antenna].sensoryParam1 = 1e-9f;
  sim.world.bug.x = 30;
  sim.world.bug.heading = 1.2f;  // both antenna tips beyond the left wall
  LinkError error;
  ASSERT_TRUE(startTrial(sim, error));
  ASSERT_EQ(stepTrial(sim), 0);
  ASSERT_EQ(sim.body.antennaContact[0], 1);
  // Kept now because the second run's tick updates the senses again.
  const float angle = sim.body.contactAngle[0];
  // Far from every wall: the new run raises no contact of its own, but its
  // first tick takes up the one the last tick left.
  sim.world.bug.x = 500;
  ASSERT_TRUE(startTrial(sim, error));
  EXPECT_EQ(sim.body.contactHold[0], 0);
  ASSERT_EQ(stepTrial(sim), 0);
  // The network runs before the senses within a tick, so it still sees the old contact: the angle
  // times the neuron's 1e-9. The senses then find no wall and leave the contact at 0.
  EXPECT_NEAR(sim.network.states.I[antenna], double(angle) * 1e-9, 1e-15);
  EXPECT_EQ(sim.body.antennaContact[0], 0);
}

}  // namespace
}  // namespace bug
