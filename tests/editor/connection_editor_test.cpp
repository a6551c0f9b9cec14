#include <string>
#include <vector>

#include "tests/editor/editor_harness.h"

namespace bug {
namespace {

struct ConnectionEditorTest : EditorHarness {
  // Opens the connection editor of neuron "n" with connections from the
  // given senders.
  void openWith(std::initializer_list<const char*> senders) {
    addNeuron("n", senders);
    type("n");
    enter();
    keys(platform::kKeyUp, 3);  // row 22
    enter();
  }
  void openWithCount(int count) {
    addNeuron("n");
    Neuron& neuron = network.neurons[0];
    for (int i = count - 1; i >= 0; --i) {
      Connection& record = network.connectionPool[network.connectionCount];
      record = Connection{};
      setName(record.senderName, ("s" + std::to_string(i)).c_str());
      record.next = neuron.connections;
      neuron.connections = network.connectionCount++;
    }
    type("n");
    enter();
    keys(platform::kKeyUp, 3);  // row 22
    enter();
  }
};

TEST_F(ConnectionEditorTest, EmptyListThenTheFirstConnection) {
  openWith({});
  check([&] {
    EXPECT_EQ(text(1), "Neuron name: n");
    EXPECT_EQ(text(2), "  Sending   Current   Type      Compound  Current   State");
    EXPECT_EQ(text(3), "");
    EXPECT_EQ(text(24), " ^D-Delete connection   Esc-Return to parameters");
    EXPECT_EQ(attribute(24, 80), 0x71);
    EXPECT_EQ(cursor(), std::make_pair(3, 3));
  });
  ctrl('d');  // nothing to delete on the new-connection line
  key(platform::kKeyRight);
  type("9");  // a number typed on the new-connection line is shown, then lost
  enter();
  check([&] {
    EXPECT_EQ(text(3), "            9.00");
    EXPECT_EQ(cursor(), std::make_pair(23, 3));
  });
  keys(platform::kKeyLeft, 2);
  type("abc");
  enter();
  check([&] {
    EXPECT_EQ(text(3), "  abc       0.00      DIRECT");
    EXPECT_EQ(cursor(), std::make_pair(13, 3));
  });
  type("1.5");
  enter();
  check([&] {
    EXPECT_EQ(text(3, 13), "1.50      DIRECT");
    EXPECT_EQ(cursor(), std::make_pair(23, 3));
  });
  esc();
  ctrl('s');
  esc();
  EXPECT_TRUE(run());
  const Connection& saved = network.connectionPool[network.neurons[0].connections];
  EXPECT_STREQ(saved.senderName, "abc");
  EXPECT_FLOAT_EQ(saved.current, 1.5e-9f);
  EXPECT_EQ(saved.type, kDirect);
  EXPECT_EQ(network.connectionCount, 1);
}

TEST_F(ConnectionEditorTest, TypesCycleAndTheColumnsFollowThem) {
  openWith({"a"});
  keys(platform::kKeyRight, 3);  // Compound of a DIRECT connection: ignored
  type("x");
  key(platform::kKeyLeft);
  enter();  // GATED
  check([&] { EXPECT_EQ(text(3), "  a         0.00      GATED               0.00      0"); });
  key(platform::kKeyRight);
  type("g");
  enter();
  type("2");
  enter();
  enter();  // column 5: the state toggles
  check([&] {
    EXPECT_EQ(text(3), "  a         0.00      GATED     g         2.00      1");
    EXPECT_EQ(cursor(), std::make_pair(53, 3));
  });
  enter();
  check([&] { EXPECT_EQ(text(3, 53), "0"); });
  keys(platform::kKeyLeft, 3);
  enter();  // MODULATED: the State column goes, the compound columns stay
  check([&] { EXPECT_EQ(text(3), "  a         0.00      MODULATED g         2.00"); });
  keys(platform::kKeyRight, 3);
  enter();  // column 5 of a MODULATED connection
  check([&] {
    EXPECT_EQ(text(3), "  a         0.00      MODULATED g         2.00");
    EXPECT_EQ(workingRecord(network, 0).state, 0);
  });
  keys(platform::kKeyLeft, 3);
  enter();  // DIRECT again
  keys(platform::kKeyRight, 3);
  enter();  // column 5 of a DIRECT connection
  check([&] { EXPECT_EQ(text(3), "  a         0.00      DIRECT"); });
  EXPECT_FALSE(run());
  const Connection& record = workingRecord(network, 0);
  EXPECT_STREQ(record.compoundName, "g");
  EXPECT_FLOAT_EQ(record.compoundCurrent, 2e-9f);
  EXPECT_EQ(record.state, 0);
}

TEST_F(ConnectionEditorTest, CursorWrapsOverColumnsAndRows) {
  openWith({"a", "b"});
  key(platform::kKeyLeft);
  check([&] { EXPECT_EQ(cursor(), std::make_pair(53, 3)); });
  key(platform::kKeyRight);
  key(platform::kKeyUp);  // row 3 to the new-connection line
  check([&] { EXPECT_EQ(cursor(), std::make_pair(3, 5)); });
  key(platform::kKeyDown);
  check([&] { EXPECT_EQ(cursor(), std::make_pair(3, 3)); });
  keys(platform::kKeyDown, 2);
  esc();
  check([&] {
    EXPECT_EQ(cursor(), std::make_pair(40, 3));  // back on the parameter screen
    EXPECT_EQ(text(22, 40), "MODIFY");
  });
  EXPECT_FALSE(run());
}

TEST_F(ConnectionEditorTest, CtrlDOnTheSecondOfThree) {
  openWith({"a", "b", "c"});
  key(platform::kKeyDown);
  ctrl('d');
  check([&] {
    EXPECT_EQ(word(3, 3), "a");
    EXPECT_EQ(word(4, 3), "c");
    EXPECT_EQ(text(5), "");
    EXPECT_EQ(cursor(), std::make_pair(3, 4));
  });
  keys(platform::kKeyDown, 1);
  ctrl('d');  // the new-connection line
  check([&] { EXPECT_EQ(text(4, 3), "c         0.00      DIRECT"); });
  esc();
  ctrl('s');
  EXPECT_FALSE(run());
  EXPECT_EQ(network.connectionCount, 3);
  const Neuron& saved = network.neurons[0];
  EXPECT_STREQ(network.connectionPool[saved.connections].senderName, "a");
  const int16_t second = network.connectionPool[saved.connections].next;
  EXPECT_STREQ(network.connectionPool[second].senderName, "c");
  EXPECT_EQ(network.connectionPool[second].next, kNoLink);
}

TEST_F(ConnectionEditorTest, DeletingEveryConnection) {
  openWith({"a", "b"});
  ctrl('d');
  ctrl('d');
  check([&] { EXPECT_EQ(text(3), ""); });
  esc();
  ctrl('s');
  EXPECT_FALSE(run());
  EXPECT_EQ(network.neurons[0].connections, kNoLink);
  EXPECT_EQ(network.connectionCount, 2);
}

TEST_F(ConnectionEditorTest, TwentyOneConnectionsFillTheScreenWithoutANewLine) {
  openWithCount(21);
  key(platform::kKeyUp);
  check([&] {
    EXPECT_EQ(cursor(), std::make_pair(3, 23));
    EXPECT_EQ(word(23, 3), "s20");
  });
  key(platform::kKeyDown);
  check([&] { EXPECT_EQ(cursor(), std::make_pair(3, 3)); });
  EXPECT_FALSE(run());
}

// A list longer than 21 (from a file) has no new-connection line either:
// from the first line Up goes to its last connection.
TEST_F(ConnectionEditorTest, TwentyTwoConnectionsDoNotGrow) {
  openWithCount(22);
  key(platform::kKeyUp);
  check([&] {
    EXPECT_EQ(cursor(), std::make_pair(3, 23));
    EXPECT_EQ(word(23, 3), "s21");
    EXPECT_EQ(word(3, 3), "s1");
  });
  type("z");  // renames the last connection
  enter();
  key(platform::kKeyLeft);
  key(platform::kKeyDown);  // wraps to the first line
  check([&] {
    EXPECT_EQ(cursor(), std::make_pair(3, 3));
    EXPECT_EQ(word(3, 3), "s0");
  });
  esc();
  ctrl('s');
  EXPECT_FALSE(run());
  std::vector<std::string> senders;
  for (int16_t link = network.neurons[0].connections; link != kNoLink;
       link = network.connectionPool[link].next) {
    senders.push_back(network.connectionPool[link].senderName);
  }
  ASSERT_EQ(senders.size(), 22u);
  EXPECT_EQ(senders.back(), "z");
}

TEST_F(ConnectionEditorTest, ALongListScrollsByOneLineAtItsEdges) {
  openWithCount(25);
  check([&] {
    EXPECT_EQ(word(3, 3), "s0");
    EXPECT_EQ(word(23, 3), "s20");
  });
  key(platform::kKeyUp);  // to the last connection
  check([&] {
    EXPECT_EQ(cursor(), std::make_pair(3, 23));
    EXPECT_EQ(word(23, 3), "s24");
    EXPECT_EQ(word(3, 3), "s4");
  });
  key(platform::kKeyDown);       // back to the first
  keys(platform::kKeyDown, 21);  // one beyond the screen scrolls by one
  check([&] {
    EXPECT_EQ(cursor(), std::make_pair(3, 23));
    EXPECT_EQ(word(23, 3), "s21");
    EXPECT_EQ(word(3, 3), "s1");
  });
  keys(platform::kKeyDown, 3);  // s24, the last connection
  ctrl('d');                    // deletes it: the cursor goes to s23
  check([&] {
    EXPECT_EQ(cursor(), std::make_pair(3, 22));
    EXPECT_EQ(word(22, 3), "s23");
    EXPECT_EQ(text(23), "");  // 24 connections: still no new-connection line
    EXPECT_EQ(word(3, 3), "s4");
  });
  keys(platform::kKeyUp, 20);  // s3, one above the screen
  check([&] {
    EXPECT_EQ(cursor(), std::make_pair(3, 3));
    EXPECT_EQ(word(3, 3), "s3");
    EXPECT_EQ(word(23, 3), "s23");
  });
  esc();
  EXPECT_FALSE(run());
}

TEST_F(ConnectionEditorTest, NoRoomForAnotherConnectionShowsAMessage) {
  network.connectionCount = kMaxConnections;
  openWith({});
  type("x");
  check([&] { EXPECT_EQ(text(23), "No room for more connections (400 records). Press a key."); });
  type("q");
  check([&] {
    EXPECT_EQ(text(23), "");
    EXPECT_EQ(text(3), "");
    EXPECT_EQ(cursor(), std::make_pair(3, 3));
  });
  EXPECT_FALSE(run());
}

}  // namespace
}  // namespace bug
