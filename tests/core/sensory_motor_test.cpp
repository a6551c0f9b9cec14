/*
 * Checks both directions of the link between neurons and body: motor neurons turning their
 * frequency into forces, foot and mouth states, and sensory neurons turning body values into
 * currents. The end of a neuron's name picks the leg or side in either direction. The motor tests
 * hold a frequency through the voltage and run updateNetwork, while the sensory tests call
 * sensoryCurrent on loose neurons that belong to no network. No run is started, so the tests set
 * the body values they need themselves. Antenna contact is the exception among the currents, as
 * reading it also runs down a counter in the body.
 */
#include "simulator/coupling/sensory_motor.h"

#include <gtest/gtest.h>

#include <limits>

#include "scenes/scenes.h"
#include "simulator/body/geometry.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/network/network_update.h"

namespace bug {
namespace {

using scenes::addNeuron;

// The digit must be 1 to 3 and gives legs 0 to 2; an 'R' before it adds 3. The match is exact, so
// "r2" counts as left and gives leg 1. A name of one character is too short to hold a leg.
TEST(LegFromName, LastTwoCharactersGiveTheLeg) {
  const struct {
    const char* name;
    int leg;
  } cases[] = {{"L1", 0},       {"SWL2", 1},    {"XL3", 2},    {"R1", 3},
               {"MR2", 4},      {"ABCR3", 5},   {"QX1", 0},  // any side character but 'R' is left
               {"L4", kNoLeg},  {"R0", kNoLeg}, {"L", kNoLeg}, {"1", kNoLeg},
               {"LEG", kNoLeg}, {"r2", 1}};
  for (const auto& c : cases) {
    Neuron n{};
    std::snprintf(n.name, kNameSize, "%s", c.name);
    EXPECT_EQ(legFromName(n.name), c.leg) << c.name;
  }
}

// One neuron whose frequency the test sets through its voltage: Gain 1e6
// with Fmin 0 makes F = 1e6 (V - Vt) just above Vt, and Cmem 0 holds V.
struct MotorFixture : ::testing::Test {
  Trial sim;

  // `param` is the multiplier for a force neuron and the threshold for a state neuron. F = 0.5
  // needs a voltage of 5e-7, and with Cmem 0 the update leaves it there, so the same tick already
  // delivers the wanted F.
  int16_t motorNeuron(const char* name, int16_t type, int16_t subtype, float param, double F) {
    int16_t slot = addNeuron(sim.network, name, 1e-6f, 0.0f, 0.0f, 0.0f, 1e6f);
    Neuron& n = sim.network.neurons[slot];
    n.motorType = type;
    n.motorSubtype = subtype;
    n.motorParam = param;
    sim.network.states.V[slot] = F / 1e6;
    return slot;
  }
};

TEST_F(MotorFixture, ForceIsMultiplierTimesFrequencyOnTheNamedLeg) {
  motorNeuron("BR2", kMotorForce, kForceBackward, 2.0f, 0.5);
  motorNeuron("FL1", kMotorForce, kForceForward, 3.0f, 0.5);
  motorNeuron("LATR1", kMotorForce, kForceLateral, 4.0f, 0.25);
  motorNeuron("ODDL2", kMotorForce, 9, 1.0f, 0.5);  // unknown subtype acts as Backward
  updateNetwork(sim);
  // R2 is leg 4, and 2.0 × 0.5 = 1. The other results follow in the same way, the unknown subtype
  // landing on leg 1 as a backward force.
  EXPECT_NEAR(sim.body.backwardForce[4], 1.0, 1e-9);
  EXPECT_NEAR(sim.body.forwardForce[0], 1.5, 1e-9);
  EXPECT_NEAR(sim.body.lateralForce[3], 1.0, 1e-9);
  EXPECT_NEAR(sim.body.backwardForce[1], 0.5, 1e-9);
}

TEST_F(MotorFixture, TheHighestSlotDrivingAnInputWins) {
  // Slots 3 and 7 both push leg 0 forward, with 10 × 0.5 = 5 and 2 × 0.5 = 1. The expected 1 shows
  // that the later slot overwrites: a sum would give 6 and a maximum 5. The other six drive leg 5
  // and stay out of the way.
  for (int slot = 0; slot < 8; ++slot) {
    motorNeuron(slot == 3   ? "AL1"
                : slot == 7 ? "BL1"
                            : "CR3",
                kMotorForce, kForceForward, slot == 3 ? 10.0f : 2.0f, 0.5);
  }
  updateNetwork(sim);
  EXPECT_NEAR(sim.body.forwardForce[0], 1.0, 1e-9);
}

TEST_F(MotorFixture, FootAndMouthStatesNeedAFrequencyAboveTheThreshold) {
  int16_t foot = motorNeuron("FTL3", kMotorState, kStateFoot, 0.5f, 0.5);
  int16_t mouth = motorNeuron("MOUTH", 5, 3, 0.25f, 0.5);  // other codes act as STATE Mouth
  // Starts down, so that the zero after the update must come from the neuron.
  sim.world.bug.footDown[2] = 1;
  updateNetwork(sim);
  EXPECT_EQ(sim.world.bug.footDown[2], 0);  // F equal to the threshold lifts the foot
  EXPECT_EQ(sim.world.bug.mouthState, 1);
  // 0.6 is just above the foot's threshold of 0.5, while the mouth's frequency drops to 0, below
  // its 0.25.
  sim.network.states.V[foot] = 0.6 / 1e6;
  sim.network.states.V[mouth] = 0.0;
  updateNetwork(sim);
  EXPECT_EQ(sim.world.bug.footDown[2], 1);
  EXPECT_EQ(sim.world.bug.mouthState, 0);
}

TEST_F(MotorFixture, ANameWithoutALegDrivesNothing) {
  // With threshold 0 and frequency 1 this neuron would put a foot down if its name gave a leg, so
  // all feet start raised to make that visible.
  motorNeuron("FOOT", kMotorState, kStateFoot, 0.0f, 1.0);
  motorNeuron("PUSH", kMotorForce, kForceBackward, 5.0f, 1.0);
  motorNeuron("L9", kMotorForce, kForceLateral, 5.0f, 1.0);
  for (int i = 0; i < 6; ++i) sim.world.bug.footDown[i] = 0;
  updateNetwork(sim);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(sim.world.bug.footDown[i], 0);
    EXPECT_EQ(sim.body.backwardForce[i], 0.0);
    EXPECT_EQ(sim.body.lateralForce[i], 0.0);
  }
}

// Zeroes the whole record first, so fields the test does not set have a known value; a name too
// long for the field is cut.
Neuron sensoryNeuron(const char* name, int16_t code, float p1, float p2 = 0.0f) {
  Neuron n{};
  std::snprintf(n.name, kNameSize, "%s", name);
  n.sensoryFunction = code;
  n.sensoryParam1 = p1;
  n.sensoryParam2 = p2;
  return n;
}

// A left leg is forward at or above its limit, a right leg at or below it, because the angles of
// the two sides run in opposite directions. Setting each leg exactly on its limit first tests that
// equality counts.
TEST(SensoryCurrent, LegAngleSensorsMirrorTheComparisonsAndCountEquality) {
  Trial sim;
  const float p1 = 2e-9f;
  for (int leg = 0; leg < 6; ++leg) {
    sim.body.legAngle[leg] = bodyGeometry.forwardLimit[leg];
  }
  const char* names[6] = {"FL1", "FL2", "FL3", "FR1", "FR2", "FR3"};
  for (int leg = 0; leg < 6; ++leg) {
    EXPECT_EQ(
        sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron(names[leg], kLegAngleForward, p1)),
        p1)
        << leg;
  }
  // A little further forward: left legs larger, right legs smaller angles.
  sim.body.legAngle[0] = bodyGeometry.forwardLimit[0] + 0.1f;
  sim.body.legAngle[3] = bodyGeometry.forwardLimit[3] - 0.1f;
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("FL1", kLegAngleForward, p1)),
            p1);
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("FR1", kLegAngleForward, p1)),
            p1);
  // The same two legs, now past the forward limit, must not report the backward one as well.
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("BL1", kLegAngleBackward, p1)),
            0.0f);
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("BR1", kLegAngleBackward, p1)),
            0.0f);
  // Back at the backward limits.
  sim.body.legAngle[1] = bodyGeometry.backwardLimit[1];
  // For a right leg backward means a larger angle, so adding 0.1 goes beyond the limit, where a
  // left leg would need a smaller one.
  sim.body.legAngle[4] = bodyGeometry.backwardLimit[4] + 0.1f;
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("BL2", kLegAngleBackward, p1)),
            p1);
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("BR2", kLegAngleBackward, p1)),
            p1);
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("BR2", kLegAngleForward, p1)),
            0.0f);
  // The name gives no leg, so there is no angle to compare and the current is 0.
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("LEGX", kLegAngleForward, p1)),
            0.0f);
}

TEST(SensoryCurrent, OdorEnergyMouthAndUnknownCodes) {
  Trial sim;
  sim.body.antennaOdor[0] = 2.0f;
  sim.body.antennaOdor[1] = 3.0f;
  sim.body.mouthOdor = 0.0f;
  sim.body.mouthContact = 1;
  sim.world.energy = 500.0f;
  // The current is p1 times the odor less p2: 2 × 1e-9 - 5e-10 = 1.5e-9 on the left and 3 × 1e-9 -
  // 5e-10 = 2.5e-9 on the right.
  EXPECT_FLOAT_EQ(sensoryCurrent(sim.body, sim.world.energy,
                                 sensoryNeuron("ODL", kOdorStrength, 1e-9f, 5e-10f)),
                  1.5e-9f);
  EXPECT_FLOAT_EQ(sensoryCurrent(sim.body, sim.world.energy,
                                 sensoryNeuron("ODR", kOdorStrength, 1e-9f, 5e-10f)),
                  2.5e-9f);
  // A name ending in neither L nor R reads the mouth: zero odor gives -p2.
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy,
                           sensoryNeuron("OD1", kOdorStrength, 1e-9f, 5e-10f)),
            -5e-10f);
  EXPECT_FLOAT_EQ(
      sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("E", kEnergyCapacity, 1e-11f)),
      5e-9f);
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("M", kMouthContact, 3e-9f)),
            3e-9f);
  sim.body.mouthContact = 0;
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("M", kMouthContact, 3e-9f)),
            0.0f);
  // A product beyond the float range stays the largest finite float.
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("E", kEnergyCapacity, 3e38f)),
            std::numeric_limits<float>::max());
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("X", 7, 3e-9f)), 0.0f);
  EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, sensoryNeuron("X", -1, 3e-9f)), 0.0f);
}

// The hold counts calls of sensoryCurrent, not ticks, so every extra call for the same side
// shortens it. A caller must evaluate each neuron exactly once a tick.
TEST(SensoryCurrent, AntennaContactIsHeldForOneHundredFurtherEvaluations) {
  Trial sim;
  const Neuron left = sensoryNeuron("ANTL", kAntennaContact, 1e-9f);
  const Neuron right = sensoryNeuron("ANTR", kAntennaContact, 1e-9f);
  sim.body.antennaContact[0] = 1;
  sim.body.contactAngle[0] = 0.5f;
  int heldTicks = 0;
  for (int tick = 0; tick < 150; ++tick) {
    float current = sensoryCurrent(sim.body, sim.world.energy, left);
    // The right neuron is evaluated each time too and must neither see the left contact nor use up
    // its hold.
    EXPECT_EQ(sensoryCurrent(sim.body, sim.world.energy, right), 0.0f);
    if (current != 0.0f) {
      EXPECT_FLOAT_EQ(current, 0.5e-9f);
      ++heldTicks;
    }
    sim.body.contactAngle[0] = 1.0f;  // later angles do not change the held one
    // Cleared after the first evaluation; a contact left standing could start the hold anew and
    // spoil the count.
    if (tick == 0) sim.body.antennaContact[0] = 0;
  }
  // The evaluation that takes up the contact plus the hundred after it.
  EXPECT_EQ(heldTicks, 101);
  // Two neurons on one side share the counter and halve the hold.
  sim.body.antennaContact[0] = 1;
  heldTicks = 0;
  for (int tick = 0; tick < 150; ++tick) {
    // Only the first of the two calls is counted, so `a` sees every other evaluation and the hold
    // lasts for ticks 0 to 50, which is 51.
    float a = sensoryCurrent(sim.body, sim.world.energy, left);
    sensoryCurrent(sim.body, sim.world.energy, left);
    if (a != 0.0f) ++heldTicks;
    sim.body.antennaContact[0] = 0;
  }
  EXPECT_EQ(heldTicks, 51);
}

}  // namespace
}  // namespace bug
