/*
 * Drives the parameter screen of one neuron by key script and checks both its rows and what
 * Ctrl-S, Ctrl-D and Esc leave in the network. The screen works on a copy of the neuron: edits
 * show at once but reach the tables only on saving, so most tests check the text during the script
 * and the stored values after run(). Cursor moves are counted from row 3, where the screen opens,
 * and hidden rows count as steps. A change to the row layout therefore shifts the key counts in
 * nearly every test.
 */
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "tests/editor/editor_harness.h"

namespace bug {
namespace {

using ParameterScreenTest = EditorHarness;

// Keys that create the neuron "abc" and open its parameter screen.
void createAbc(EditorHarness& test) {
  // The name must not be in the network yet: only then does the editor ask whether to create it,
  // and "y" answers that question. The keys are merely queued here.
  test.type("abc");
  test.enter();
  test.type("y");
}

TEST_F(ParameterScreenTest, CreatedNeuronShowsTheAlwaysShownRows) {
  createAbc(*this);
  check([&] {
    EXPECT_EQ(network.neuronCount, 1);
    EXPECT_EQ(text(1), "Neuron name:                           abc");
    EXPECT_EQ(text(2), "Parameters:");
    EXPECT_EQ(text(3), "  Membrane conductance, Gmem [microS]: 0.00");
    EXPECT_EQ(text(4), "  Membrane capacitance, Cmem [nanoF]:  0.00");
    EXPECT_EQ(text(5), "  Threshold voltage, Vt [milliV]:      0.00");
    EXPECT_EQ(text(6), "  Minimum firing frequency, Fmin:      0.00");
    EXPECT_EQ(text(7), "  Gain [1/milliV]:                     0.00");
    EXPECT_EQ(text(8), "Intrinsic current:                     OFF");
    for (int row : {9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 21, 23}) EXPECT_EQ(text(row), "") << row;
    EXPECT_EQ(text(16), "Sensory current function:              NONE");
    EXPECT_EQ(text(19), "Motor output type:                     NONE");
    EXPECT_EQ(text(22), "Connections:                           MODIFY");
    EXPECT_EQ(text(24), " ^D-Delete neuron   ^S-Save neuron   Esc-New neuron");
    EXPECT_EQ(attribute(24, 1), 0x71);
    EXPECT_EQ(attribute(24, 80), 0x71);
    EXPECT_EQ(attribute(22, 1), 7);
    EXPECT_EQ(cursor(), std::make_pair(40, 3));
  });
  EXPECT_FALSE(run());
}

TEST_F(ParameterScreenTest, TypedNumbersAreScaledAndTheIntrinsicCurrentCycles) {
  // Two blocks count as used beforehand, so the new one must land at index 2 and raise the count
  // to 3.
  network.intrinsicCount = 2;
  createAbc(*this);
  type("2.5");
  enter();  // row 3, cursor to row 4
  // Enter on a number row moves down one, so the cursor is on row 4 and three more steps reach row
  // 7.
  keys(platform::kKeyDown, 3);
  type("10");
  enter();  // row 7, cursor to row 8
  check([&] {
    EXPECT_EQ(text(3, 40), "2.50");
    EXPECT_EQ(text(7, 40), "10.00");
    EXPECT_EQ(cursor(), std::make_pair(40, 8));
  });

  // The first label is what one Enter makes of OFF. The fourth press switches the current on again
  // after OFF, and the count of 3 at the end shows that this used up only one block.
  const char* cycle[] = {"NON-RANDOM", "RANDOM", "OFF", "NON-RANDOM"};
  for (const char* label : cycle) {
    enter();
    // The label is captured by value because the check runs inside run(), when the loop variable
    // no longer exists.
    check([&, label] {
      EXPECT_EQ(text(8, 40), label);
      EXPECT_EQ(text(7, 40), "10.00");  // redrawn from the stored 10000
      EXPECT_EQ(cursor(), std::make_pair(40, 8));
    });
  }
  ctrl('s');
  check([&] { EXPECT_EQ(text(1), "Neuron name:"); });
  EXPECT_FALSE(run());
  const Neuron& saved = network.neurons[0];
  // Values are stored in base units: 2.5 microS becomes 2.5e-6, and a gain of 10 per milliV
  // becomes 10000 per volt.
  EXPECT_FLOAT_EQ(saved.Gmem, 2.5e-6f);
  EXPECT_FLOAT_EQ(saved.Gain, 10000.0f);
  EXPECT_EQ(saved.intrinsic, 2);
  EXPECT_EQ(network.intrinsicCount, 3);
  EXPECT_EQ(network.intrinsics[2].isRandom, 0);
}

// Which rows carry a label in each state of the working neuron.
struct RowsCase {
  const char* name;
  // Each press advances the choice by one from OFF or NONE, so 4 on row 16 means ODOR STRENGTH and
  // 6 means MOUTH CONTACT.
  int intrinsic, sensory, motor;  // Enter presses on rows 8, 16 and 19
  std::vector<int> shown;
};

TEST_F(ParameterScreenTest, RowsAreShownOnlyInTheirStates) {
  const std::vector<int> always = {1, 2, 3, 4, 5, 6, 7, 8, 16, 19, 22};
  const RowsCase cases[] = {
      {"none", 0, 0, 0, {}},
      {"non-random block", 1, 0, 0, {9, 10, 11, 12, 13, 14}},
      {"random block", 2, 0, 0, {9, 10, 11, 13, 14, 15}},
      {"leg angle", 0, 1, 0, {17}},
      {"odor", 0, 4, 0, {17, 18}},
      {"mouth contact", 0, 6, 0, {17}},
      {"force", 0, 0, 1, {20, 21}},
      {"state", 0, 0, 2, {20, 21}},
  };
  // The cases share one fixture. Creating a neuron raises neuronCount before any save, so the
  // network is reset after each case to let the next one create "abc" afresh.
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    createAbc(*this);
    // Steps of 5, 8 and 3 lead from row 3 to rows 8, 16 and 19. Enter on a choice row leaves the
    // cursor there, so the steps hold for any number of presses, including zero.
    keys(platform::kKeyDown, 5);
    keys(platform::kKeyEnter, c.intrinsic);
    keys(platform::kKeyDown, 8);
    keys(platform::kKeyEnter, c.sensory);
    keys(platform::kKeyDown, 3);
    keys(platform::kKeyEnter, c.motor);
    EXPECT_FALSE(run());
    std::vector<int> expected = always;
    expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    // Every row is tested both ways: a listed row must have text and an unlisted one must be
    // blank, so leftovers of an earlier state would fail too.
    for (int row = 1; row <= 22; ++row) {
      const bool shown = std::find(expected.begin(), expected.end(), row) != expected.end();
      EXPECT_EQ(!text(row).empty(), shown) << "row " << row << ": " << text(row);
    }
    *owned = Network{};
  }
}

TEST_F(ParameterScreenTest, StateDependentLabelsAndChoices) {
  createAbc(*this);
  keys(platform::kKeyDown, 5);
  enter();  // NON-RANDOM
  check([&] {
    EXPECT_EQ(text(10), "    Threshold voltage [milliV]:        0.00");
    EXPECT_EQ(text(11), "    Base duration [millisec]:          0.00");
    EXPECT_EQ(text(12), "    Multiplier:                        0.00");
    EXPECT_EQ(text(14), "    Duration [millisec]:               0.00");
  });
  enter();  // RANDOM
  check([&] {
    EXPECT_EQ(text(9), "  Low intrinsic current, LIC [nanoA]:  0.00");
    EXPECT_EQ(text(10), "    Minimum duration [millisec]:       0.00");
    EXPECT_EQ(text(11), "    Maximum duration [millisec]:       0.00");
    EXPECT_EQ(text(13), "  High intrinsic current, HIC [nanoA]: 0.00");
    EXPECT_EQ(text(14), "    Minimum duration [millisec]:       0.00");
    EXPECT_EQ(text(15), "    Maximum duration [millisec]:       0.00");
  });

  keys(platform::kKeyDown, 8);
  // Starting from NONE, seven presses go through the whole cycle and end on NONE again.
  const char* functions[] = {"LEG ANGLE FORWARD",
                             "LEG ANGLE BACKWARD",
                             "ANTENNA CONTACT",
                             "ODOR STRENGTH",
                             "ENERGY CAPICITY",
                             "MOUTH CONTACT",
                             "NONE"};
  for (const char* label : functions) {
    enter();
    check([&, label] { EXPECT_EQ(text(16, 40), label); });
  }
  keys(platform::kKeyDown, 3);
  enter();  // FORCE
  check([&] {
    EXPECT_EQ(text(19, 40), "FORCE");
    EXPECT_EQ(text(20), "    Force type:                        Forward");
    EXPECT_EQ(text(21), "    Firing frequency multiplier:       0.00");
  });
  key(platform::kKeyDown);
  // Forward is the initial subtype 0, so three presses come back to it.
  const char* forces[] = {"Backward", "Lateral", "Forward"};
  for (const char* label : forces) {
    enter();
    check([&, label] { EXPECT_EQ(text(20, 40), label); });
  }
  // The subtype number is shared by both output types: 1 reads Backward under FORCE and Mouth
  // under STATE.
  enter();  // Backward, kept when the type changes
  key(platform::kKeyUp);
  enter();  // STATE: subtype 1 shows as Mouth
  check([&] {
    EXPECT_EQ(text(20), "    State type:                        Mouth");
    EXPECT_EQ(text(21), "    Firing frequency threshold         0.00");
  });
  key(platform::kKeyDown);
  enter();
  check([&] { EXPECT_EQ(text(20, 40), "Foot"); });
  key(platform::kKeyUp);
  enter();  // NONE: rows 20 and 21 go, and Enter on row 20 does nothing
  // The cursor still stops on row 20 although the row is now blank.
  key(platform::kKeyDown);
  enter();
  check([&] {
    EXPECT_EQ(text(19, 40), "NONE");
    EXPECT_EQ(text(20), "");
    EXPECT_EQ(cursor(), std::make_pair(40, 20));
  });
  EXPECT_FALSE(run());
}

TEST_F(ParameterScreenTest, HiddenRowsIgnoreTypingAndShownOnesTakeIt) {
  createAbc(*this);
  keys(platform::kKeyDown, 5);
  keys(platform::kKeyEnter, 2);  // RANDOM
  keys(platform::kKeyDown, 4);   // row 12, hidden
  // Row 12 is the multiplier, which a RANDOM block does not show. The 5 must be dropped, as
  // lowParam3 staying 0 confirms after the save.
  type("5");
  key(platform::kKeyDown);
  key(platform::kKeyDown);  // row 14
  type("7");
  enter();  // stored 0.007 in highParam1, cursor to row 15
  type("9");
  enter();                  // row 15 (RANDOM): highParam2
  key(platform::kKeyDown);  // row 17, hidden while NONE
  // Enter on row 15 led to row 16 and Down to row 17. The 3 is ignored there because no sensory
  // function has been chosen yet.
  type("3");
  key(platform::kKeyUp);
  keys(platform::kKeyEnter, 4);  // ODOR STRENGTH
  key(platform::kKeyDown);
  type("1.25");
  enter();  // row 17 with %.4f
  type("-2");
  enter();  // row 18
  check([&] {
    EXPECT_EQ(text(12), "");
    EXPECT_EQ(text(17, 40), "1.2500");
    EXPECT_EQ(text(18, 40), "-2.0000");
    EXPECT_EQ(cursor(), std::make_pair(40, 19));
  });
  ctrl('s');
  EXPECT_FALSE(run());
  const IntrinsicCurrent& block = network.intrinsics[0];
  EXPECT_EQ(block.isRandom, 1);
  EXPECT_FLOAT_EQ(block.lowParam3, 0.0f);
  EXPECT_FLOAT_EQ(block.highParam1, 0.007f);
  EXPECT_FLOAT_EQ(block.highParam2, 0.009f);
  // The odor parameters are scaled by 1e-9, so 1.25 is stored as 1.25e-9, and negative input is
  // accepted.
  EXPECT_FLOAT_EQ(network.neurons[0].sensoryParam1, 1.25e-9f);
  EXPECT_FLOAT_EQ(network.neurons[0].sensoryParam2, -2e-9f);
}

TEST_F(ParameterScreenTest, RowOneTakesTheNameAndTheCursorWraps) {
  addNeuron("old");
  type("old");
  enter();
  key(platform::kKeyUp);
  key(platform::kKeyUp);  // row 1
  type("newname");        // the seventh character is not taken
  enter();
  check([&] {
    EXPECT_EQ(text(1, 40), "newnam");
    EXPECT_EQ(cursor(), std::make_pair(40, 3));
  });
  key(platform::kKeyUp);
  key(platform::kKeyUp);
  key(platform::kKeyUp);  // from row 1 to row 22
  check([&] { EXPECT_EQ(cursor(), std::make_pair(40, 22)); });
  key(platform::kKeyDown);
  check([&] { EXPECT_EQ(cursor(), std::make_pair(40, 1)); });
  key(platform::kKeyDown);
  enter();  // Enter on a row without a choice moves down
  check([&] { EXPECT_EQ(cursor(), std::make_pair(40, 3)); });
  // Saving under a changed name adds a neuron and leaves the one it was opened from as it was,
  // hence two entries, "old" and "newnam".
  ctrl('s');
  EXPECT_FALSE(run());
  EXPECT_EQ(network.neuronCount, 2);
  EXPECT_STREQ(network.neurons[0].name, "old");
  EXPECT_STREQ(network.neurons[1].name, "newnam");
}

TEST_F(ParameterScreenTest, EscDropsChangesAndACreatedNeuron) {
  addNeuron("a");
  type("a");
  enter();
  type("4");
  enter();
  // This Esc drops the edit to "a". The next one also removes the created "abc", and the last, at
  // the name prompt, ends the editor.
  esc();
  createAbc(*this);
  type("4");
  enter();
  esc();
  esc();
  EXPECT_TRUE(run());
  EXPECT_EQ(network.neuronCount, 1);
  EXPECT_FLOAT_EQ(network.neurons[0].Gmem, 0.0f);
}

TEST_F(ParameterScreenTest, CtrlDDeletesUnlessTheNameWasChanged) {
  addNeuron("a");
  addNeuron("b");
  type("a");
  enter();
  ctrl('d');
  type("b");
  enter();
  // Two steps up from row 3 reach the name. With "c" typed over "b", Ctrl-D returns to the prompt
  // without deleting either.
  keys(platform::kKeyUp, 2);
  type("c");
  enter();
  ctrl('d');
  createAbc(*this);
  ctrl('d');
  esc();
  EXPECT_TRUE(run());
  EXPECT_EQ(network.neuronCount, 2);
  // Deleting a saved neuron clears its name but keeps its slot, so neuronCount stays 2. The slot
  // numbers of other neurons do not move.
  EXPECT_EQ(network.neurons[0].name[0], 0);
  EXPECT_STREQ(network.neurons[1].name, "b");
}

TEST_F(ParameterScreenTest, NumbersBeyondTheFloatRangeAreKeptFinite) {
  createAbc(*this);
  type("1e99");
  enter();
  type("-1e300");
  enter();
  // The typed numbers are written back in full and wrap at column 80 onto
  // the next rows, as console text does: 1e99 (103 characters) from column
  // 40 of row 3, then -1e300 (305 characters) from column 40 of row 4.
  auto fixed = [](double value) {
    char buffer[400];
    // The longest text here is 305 characters, so 400 bytes hold it with its terminator.
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return std::string(buffer);
  };
  const std::string first = fixed(1e99);
  const std::string second = fixed(-1e300);
  check([&] {
    // Columns 40 to 80 hold 41 characters. The other 62 of the first number run on into row 4,
    // where the second number overwrites them from column 40, leaving 39 visible.
    EXPECT_EQ(text(3, 40), first.substr(0, 41));
    EXPECT_EQ(text(4).substr(0, 39), first.substr(41, 39));
    EXPECT_EQ(text(4, 40), second.substr(0, 41));
    EXPECT_EQ(text(5), second.substr(41, 80));
    // The second number puts 41 characters on row 4 and 80 on each of rows 5 to 7, which makes
    // 281. Its last 24 start row 8, over the label there.
    EXPECT_EQ(text(8).substr(0, 24), second.substr(281, 24));
  });
  ctrl('s');
  EXPECT_FALSE(run());
  // Even after scaling, both values exceed what a float can hold, so they are stored as the
  // largest finite value of their sign, not as infinity.
  EXPECT_EQ(network.neurons[0].Gmem, std::numeric_limits<float>::max());
  EXPECT_EQ(network.neurons[0].Cmem, -std::numeric_limits<float>::max());
}

TEST_F(ParameterScreenTest, RefusalsForWantOfRoomKeepTheScreenOpen) {
  addNeuron("a");
  // Only the counts are raised to their limits; "a" in slot 0 is the one neuron with a name.
  network.neuronCount = kMaxNeurons;
  network.intrinsicCount = kMaxIntrinsics;
  type("a");
  enter();
  keys(platform::kKeyDown, 5);
  enter();  // no block slot left to switch on
  check([&] {
    EXPECT_EQ(text(23), "No room for another intrinsic current (50 in use). Press a key.");
  });
  type(" ");
  check([&] {
    EXPECT_EQ(text(23), "");
    EXPECT_EQ(text(8, 40), "OFF");
    EXPECT_EQ(cursor(), std::make_pair(40, 8));
  });
  // Seven steps up from row 8 reach the name. Changing it makes Ctrl-S need a new slot, whereas
  // saving as "a" would not.
  keys(platform::kKeyUp, 7);
  type("b");
  enter();
  ctrl('s');  // saving as a new neuron needs a free slot
  check([&] { EXPECT_EQ(text(23), "No room for another neuron (200 in use). Press a key."); });
  type(" ");
  check([&] {
    EXPECT_EQ(text(1, 40), "b");
    EXPECT_EQ(cursor(), std::make_pair(40, 3));
  });
  // The refused save left the screen open with "b" still typed, so Esc is needed to leave, and the
  // stored name remains "a".
  esc();
  check([&] { EXPECT_EQ(text(1), "Neuron name:"); });
  EXPECT_FALSE(run());
  EXPECT_STREQ(network.neurons[0].name, "a");
  EXPECT_EQ(network.neuronCount, kMaxNeurons);
  EXPECT_EQ(network.intrinsicCount, kMaxIntrinsics);
}

}  // namespace
}  // namespace bug
