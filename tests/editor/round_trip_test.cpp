// A network built through the editor's keys, saved by the editor, read back
// from the file and run gives the same run as the tables it came from.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "simulator/core/trial.h"
#include "simulator/files/neuron_file.h"
#include "tests/editor/editor_harness.h"

namespace bug {
namespace {

struct RoundTripTest : EditorHarness {
  int row = 3;  // the parameter screen's cursor row, as the script leaves it

  void open(const char* name, bool create) {
    type(name);
    enter();
    if (create) type("y");
    row = 3;
  }
  void goTo(int target) {
    keys(platform::kKeyDown, (target - row + 22) % 22);
    row = target;
  }
  void set(int target, const char* value) {
    goTo(target);
    type(value);
    enter();
    row = target == 1 ? 3 : target + 1;
  }
  void press(int target, int times) {
    goTo(target);
    keys(platform::kKeyEnter, times);
  }
  // On the new-connection line of the connection editor, cursor in column 0.
  void connection(const char* sender, const char* current, int typePresses = 0,
                  const char* compound = nullptr, const char* compoundCurrent = nullptr,
                  bool toggleState = false) {
    type(sender);
    enter();
    type(current);
    enter();  // column 2
    keys(platform::kKeyEnter, typePresses);
    int column = 2;
    if (compound != nullptr) {
      key(platform::kKeyRight);
      type(compound);
      enter();
      type(compoundCurrent);
      enter();
      column = 5;
      if (toggleState) enter();
    }
    keys(platform::kKeyRight, 6 - column);  // back to column 0
    key(platform::kKeyDown);                // the new-connection line
  }
};

TEST_F(RoundTripTest, BuiltSavedReadBackAndRun) {
  open("osc", true);
  set(3, "0.1");   // Gmem, microS
  set(4, "10");    // Cmem, nanoF
  set(5, "5");     // Vt, milliV
  set(6, "0.1");   // Fmin
  set(7, "0.05");  // Gain, 1/milliV
  press(8, 1);     // NON-RANDOM
  set(9, "0.6");
  set(10, "4");
  set(11, "300");
  set(12, "10");
  set(13, "3");
  set(14, "150");
  press(19, 1);  // FORCE, Forward
  set(21, "2.5");
  ctrl('s');

  open("rnd", true);
  set(3, "0.2");
  set(4, "5");
  set(5, "2");
  set(6, "0.2");
  set(7, "0.1");
  press(8, 2);  // RANDOM
  set(9, "0.1");
  set(10, "50");
  set(11, "400");
  set(13, "2");
  set(14, "20");
  set(15, "200");
  press(16, 4);  // ODOR STRENGTH
  set(17, "0.5");
  set(18, "1.5");
  press(19, 2);  // STATE
  press(20, 1);  // Mouth
  set(21, "0.3");
  ctrl('s');

  open("leg", true);
  set(3, "0.15");
  set(4, "8");
  set(5, "3");
  set(6, "0.05");
  set(7, "0.08");
  press(16, 1);  // LEG ANGLE FORWARD
  set(17, "1");
  press(19, 2);  // STATE, Foot
  set(21, "0.2");
  goTo(22);
  enter();
  connection("osc", "1.5");
  connection("rnd", "-2", 1, "osc", "0.5", true);  // GATED, state 1
  connection("osc", "0.7", 2, "rnd", "1.2");       // MODULATED
  esc();
  ctrl('s');

  // A copy under another name, then the original deleted: the file closes
  // up the emptied slot.
  open("leg", false);
  set(1, "leg2");
  set(5, "4");
  ctrl('s');
  open("leg", false);
  ctrl('d');

  // The file name field takes at most 37 characters.
  char pattern[] = "/tmp/edrt_XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const std::string path = (dir / "built.neu").string();
  ctrl('s');
  type(path);
  enter();
  ASSERT_TRUE(run());

  ASSERT_EQ(network.neuronCount, 4);
  EXPECT_EQ(network.neurons[2].name[0], 0);
  EXPECT_EQ(network.intrinsicCount, 2);
  EXPECT_EQ(network.connectionCount, 6);  // three, and their copies for leg2
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove_all(dir);
  EXPECT_EQ(bytes.size(), 6u + 49u * 3 + 40u * 2 + 32u * 6);
  EXPECT_EQ(bytes, encodeNeuronFile(network));

  auto built = std::make_unique<Trial>();
  auto reread = std::make_unique<Trial>();
  built->network = network;
  ASSERT_EQ(decodeNeuronFile(bytes, reread->network).status, ReadStatus::ok);
  EXPECT_EQ(reread->network.neuronCount, 3);
  EXPECT_EQ(encodeNeuronFile(reread->network), bytes);

  for (Trial* sim : {built.get(), reread.get()}) {
    seedRandom(sim->random, 1234);
    LinkError error;
    ASSERT_TRUE(startTrial(*sim, error)) << error.message;
  }
  // Slots of the named neurons in each: osc, rnd, leg2.
  const int builtSlots[] = {0, 1, 3};
  const int rereadSlots[] = {0, 1, 2};
  bool anyFiring = false;
  for (int tick = 0; tick < 400; ++tick) {
    ASSERT_EQ(stepTrial(*built), stepTrial(*reread));
    for (int i = 0; i < 3; ++i) {
      const NeuronState a = neuronState(built->network, builtSlots[i]);
      const NeuronState b = neuronState(reread->network, rereadSlots[i]);
      ASSERT_EQ(a.V, b.V) << "tick " << tick << " neuron " << i;
      ASSERT_EQ(a.F, b.F) << "tick " << tick << " neuron " << i;
      ASSERT_EQ(a.I, b.I) << "tick " << tick << " neuron " << i;
      anyFiring = anyFiring || a.F > 0;
    }
    ASSERT_EQ(built->world.bug.x, reread->world.bug.x) << "tick " << tick;
    ASSERT_EQ(built->world.bug.y, reread->world.bug.y) << "tick " << tick;
    ASSERT_EQ(built->world.bug.heading, reread->world.bug.heading) << "tick " << tick;
  }
  EXPECT_TRUE(anyFiring);  // the run did something worth comparing
}

}  // namespace
}  // namespace bug
