/*
 * Plays scripted keys at the neuron-name prompt and checks listing, saving and refused creation.
 * The calls in a test only queue keys and checks; run() then plays them. A queued check sees the
 * screen as the editor asks for its next key, whereas statements after run() see the final tables
 * and files. run() gives true when the editor returned and false when the script ran out first, so
 * each test asserts which ending it expects.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "simulator/files/neuron_file.h"
#include "tests/editor/editor_harness.h"

namespace bug {
namespace {

struct NameScreenTest : EditorHarness {
  std::filesystem::path dir;
  NameScreenTest() {
    // mkdtemp writes the generated name over the X's, so the pattern has to be a writable array.
    // Each test gets its own directory, removed by the destructor.
    char pattern[] = "/tmp/editor_test_XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~NameScreenTest() override { std::filesystem::remove_all(dir); }
  std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(NameScreenTest, PromptAndKeyBar) {
  check([&] {
    EXPECT_EQ(text(1), "Neuron name:");
    EXPECT_EQ(cursor(), std::make_pair(14, 1));
    EXPECT_EQ(text(24), " ^S-Save file   Esc-Main menu");
    EXPECT_EQ(attribute(24, 1), 0x71);
    EXPECT_EQ(attribute(24, 80), 0x71);
  });
  esc();
  EXPECT_TRUE(run());
}

TEST_F(NameScreenTest, QuestionMarkListsNamesInColumnsOf21) {
  // Slots 0 to 4 hold n0 to n4, slot 5 loses its name, and n5 to n22 follow: 24 slots, 23 names.
  // Rows 3 to 23 take 21 of them, which leaves n21 and n22 for the second column.
  for (int i = 0; i < 23; ++i) {
    addNeuron(("n" + std::to_string(i)).c_str());
    if (i == 4) network.neurons[addNeuron("gone")].name[0] = 0;
  }
  type("?");
  enter();
  check([&] {
    EXPECT_EQ(word(3, 1), "n0");
    EXPECT_EQ(word(7, 1), "n4");
    EXPECT_EQ(word(8, 1), "n5");  // the unnamed slot is skipped
    EXPECT_EQ(word(23, 1), "n20");
    EXPECT_EQ(text(3, 9), "n21");
    EXPECT_EQ(text(4, 9), "n22");
    EXPECT_EQ(text(1), "Neuron name:");
  });
  type("/");  // the same listing, still on screen
  enter();
  type("zz");
  enter();
  check([&] { EXPECT_EQ(text(2), "Neuron not found; create new neuron?"); });
  type("n");  // no: back to the prompt, the listing stays
  check([&] {
    EXPECT_EQ(text(1), "Neuron name:");
    EXPECT_EQ(word(23, 1), "n20");
    EXPECT_EQ(network.neuronCount, 24);
  });
  EXPECT_FALSE(run());
}

TEST_F(NameScreenTest, CtrlSWithoutAFileNameAsksForOne) {
  addNeuron("a");
  const std::string path = (dir / "net.neu").string();
  ctrl('s');
  check([&] {
    EXPECT_EQ(text(1), "Enter file spec:");
    EXPECT_EQ(cursor(), std::make_pair(18, 1));
  });
  type(path);
  enter();
  EXPECT_TRUE(run());
  EXPECT_EQ(fileName, path);
  EXPECT_EQ(fileBytes(path), encodeNeuronFile(network));
  // One neuron without connections or intrinsic currents makes 55 bytes.
  EXPECT_EQ(fileBytes(path).size(), 6u + 49u);
}

TEST_F(NameScreenTest, CtrlSWithAFileNameOffersIt) {
  addNeuron("a");
  fileName = (dir / "old.neu").string();
  ctrl('s');
  check([&] { EXPECT_EQ(text(1), "Save to " + fileName + "?"); });
  type("y");
  EXPECT_TRUE(run());
  EXPECT_EQ(fileBytes(fileName), encodeNeuronFile(network));

  // The second run starts with fileName still set, so the save question comes again and "n" leads
  // to the file prompt.
  const std::string other = (dir / "other.neu").string();
  ctrl('s');
  type("n");
  type(other);
  enter();
  EXPECT_TRUE(run());
  EXPECT_EQ(fileName, other);
  EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(NameScreenTest, AFileThatCannotBeWrittenIsReportedOnOneLine) {
  addNeuron("a");
  // The directory "missing" is never created, so opening the file for writing fails.
  fileName = (dir / "missing" / "net.neu").string();
  ctrl('s');
  type("y");
  check([&] {
    EXPECT_NE(text(23), "");
    EXPECT_EQ(text(24), "");  // the message takes one line
  });
  type(" ");
  // The editor returns after the failed save too, once a key has dismissed the message.
  EXPECT_TRUE(run());
  EXPECT_FALSE(std::filesystem::exists(fileName));
}

TEST_F(NameScreenTest, CreatingWithEverySlotInUseIsRefused) {
  network.neuronCount = kMaxNeurons;
  type("new");
  enter();
  type("y");
  check([&] { EXPECT_EQ(text(23), "No room for another neuron (200 in use). Press a key."); });
  type(" ");
  check([&] {
    EXPECT_EQ(text(23), "");
    EXPECT_EQ(text(1), "Neuron name:");
    EXPECT_EQ(network.neuronCount, kMaxNeurons);
  });
  EXPECT_FALSE(run());
}

TEST_F(NameScreenTest, EmptyLineAsksAgainAndEscEnds) {
  enter();
  esc();
  EXPECT_TRUE(run());
  EXPECT_EQ(network.neuronCount, 0);
}

}  // namespace
}  // namespace bug
