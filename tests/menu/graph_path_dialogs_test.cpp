/*
 * Plays scripted keys into the graph and recording-path dialogs and checks what ends up in the
 * session and on the screen. The graph tests preload slots in the trial settings, answer the
 * questions that follow g, and read the same slots back; the path tests do the same after p with
 * the session's path. A script for runToQuit has to end with q and leave no key over, while
 * runUntilKeysEnd stops inside a dialog so that its rows can be read.
 */
#include <cstdio>
#include <cstring>

#include "menu_fixture.h"

namespace bug {
namespace {

// The index 9 is a marker: no dialog answer sets it, so a test can tell whether the dialog touched
// a field it does not ask for. A name longer than the field is cut by snprintf.
GraphSpec graphSlot(int16_t kind, const char* name, int16_t variable, int16_t scale) {
  GraphSpec g{};
  g.kind = kind;
  std::snprintf(g.neuronName, sizeof g.neuronName, "%s", name);
  g.variable = variable;
  g.scale = scale;
  g.neuronIndex = 9;
  return g;
}

class GraphTest : public MenuTest {
 protected:
  GraphSpec* slots() { return session->trial.settings.graphSpecs; }
};

TEST_F(GraphTest, EnterEverywhereOnlySetsTheScaleOfVAndIPlotsTo50) {
  slots()[0] = graphSlot(kGraphVariable, "A", kVariableV, 7);
  slots()[1] = graphSlot(kGraphVariable, "B", kVariableF, 7);
  slots()[2] = graphSlot(kGraphGait, "C", kVariableI, 7);
  slots()[3] = graphSlot(kGraphNone, "D", kVariableV, 7);
  slots()[4] = graphSlot(kGraphVariable, "E", kVariableI, 7);
  // Questions: 4 for V, 3 for F (no scale), 1 for Gait and None, 4 for I.
  runToQuit("g" + std::string(13, '\r') + "q");
  const int16_t scales[] = {50, 7, 7, 7, 50};
  const char* names[] = {"A", "B", "C", "D", "E"};
  for (int k = 0; k < kGraphSlots; ++k) {
    EXPECT_EQ(slots()[k].scale, scales[k]) << k;
    EXPECT_STREQ(slots()[k].neuronName, names[k]);
    EXPECT_EQ(slots()[k].neuronIndex, 9);
  }
  EXPECT_EQ(slots()[2].variable, kVariableI);
}

TEST_F(GraphTest, TypedAnswersFillEachSlot) {
  slots()[4] = graphSlot(kGraphNone, "keep", kVariableV, 7);
  runToQuit(
      "g"
      "1\rN1\r0\r120\r"  // V with a scale
      "1\rN2\r1\r"       // F: no scale question
      "2\r"              // Gait
      "0\r"              // None
      "1\r\r2\r\r"       // name kept, I, scale 50 kept
      "q");
  EXPECT_EQ(slots()[0].kind, kGraphVariable);
  EXPECT_STREQ(slots()[0].neuronName, "N1");
  EXPECT_EQ(slots()[0].scale, 120);
  EXPECT_STREQ(slots()[1].neuronName, "N2");
  EXPECT_EQ(slots()[1].variable, kVariableF);
  // F asks for no scale, so the slot still has the 0 it started with.
  EXPECT_EQ(slots()[1].scale, 0);
  EXPECT_EQ(slots()[2].kind, kGraphGait);
  EXPECT_EQ(slots()[3].kind, kGraphNone);
  EXPECT_STREQ(slots()[4].neuronName, "keep");
  EXPECT_EQ(slots()[4].variable, kVariableI);
  EXPECT_EQ(slots()[4].scale, 50);
}

TEST_F(GraphTest, NameIsCutToSixCharactersAndMayBeEmpty) {
  slots()[0] = graphSlot(kGraphVariable, "abcdef", kVariableV, 7);
  // Enter keeps the type, the first typed letter replaces the old name instead of adding to it,
  // and Esc leaves at the variable question with the name already stored.
  runToQuit("g\rLONGNAME\r\x1bq");
  EXPECT_STREQ(slots()[0].neuronName, "LONGNA");
  // Enter alone would keep the old name. Typing x discards it and the backspace then empties the
  // field, so Enter stores an empty name.
  runToQuit("g\rx\b\r\x1bq");
  EXPECT_STREQ(slots()[0].neuronName, "");
}

TEST_F(GraphTest, EscAtTheScaleLeaves50Stored) {
  slots()[0] = graphSlot(kGraphVariable, "A", kVariableV, 7);
  // Three Enters accept type, name and variable; Esc then answers the scale question, by which
  // time 50 has replaced the 7.
  runToQuit("g\r\r\r\x1bq");
  EXPECT_EQ(slots()[0].scale, 50);
}

TEST_F(GraphTest, Screens) {
  slots()[0] = graphSlot(kGraphVariable, "A", kVariableI, 7);
  struct Case {
    const char* keys;
    int row;
    const char* shown;
  };
  // An answer out of range, type 3 or scale 0, brings the same question back with its earlier
  // default. The last case checks that the name row of graph 1 is cleared for graph 2.
  const Case cases[] = {
      {"g", 1, "Graph #1"},
      {"g", 2, "Enter graph type (0=None, 1=Variable, 2=Gait): 1"},
      {"g3\r", 2, "Enter graph type (0=None, 1=Variable, 2=Gait): 1"},
      {"g\r", 3, "Enter neuron name: A"},
      {"g\r\r", 4, "Enter variable (0=V [milliV], 1=F, 2=I [pA]): 2"},
      {"g\r\r\r", 5, "Enter scale (1 - 300): 50"},
      {"g\r\r\r0\r", 5, "Enter scale (1 - 300): 50"},
      {"g\r\r\r\r", 1, "Graph #2"},
      {"g\r\r\r\r", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    runUntilKeysEnd(c.keys);
    EXPECT_EQ(text(c.row), c.shown);
  }
}

TEST_F(MenuTest, RecordingPathDropsOneTrailingSeparator) {
  // Only one separator goes, so two typed backslashes leave one. The 27 digits show the length
  // limit: 24 are stored.
  const std::pair<const char*, const char*> cases[] = {
      {"runs\\", "runs"},
      {"\\", ""},
      {"a\\\\", "a\\"},
      {"out/", "out"},
      {"/", ""},
      {"x", "x"},
      {"c:\\runs", "c:\\runs"},
      {"123456789012345678901234567", "123456789012345678901234"},
  };
  for (const auto& [typed, stored] : cases) {
    SCOPED_TRACE(typed);
    runToQuit(std::string("p") + typed + "\rq");
    EXPECT_EQ(session->recordingPath, stored);
  }
}

TEST_F(MenuTest, RecordingPathKeptOnEnterOrEscAndShownOnTheMenu) {
  runToQuit("pruns\rp\rp\x1bq");
  EXPECT_EQ(session->recordingPath, "runs");
  EXPECT_EQ(row(10).substr(36, 20), "Recording path: runs");
  runUntilKeysEnd("p");
  // The prompt takes 21 columns and 59 blanks fill the row of 80, so the stored path is not
  // offered as a default.
  EXPECT_EQ(row(1), "Enter recording path:" + std::string(59, ' '));
  EXPECT_EQ(platform.screen.cursorColumn, 23);
}

}  // namespace
}  // namespace bug
