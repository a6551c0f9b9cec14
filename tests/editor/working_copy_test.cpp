/*
 * Checks the editor's working copy against a Network in memory: a neuron is opened or created,
 * changed through the copy, then saved, dropped or deleted, and the tables are compared with what
 * should be left. The copy keeps the neuron and its block apart from the network, but its
 * connections lie in the network's own pool, right behind the connectionCount records in use.
 * Until a save they are reachable only through the working copy and are not counted. The name
 * decides what a save does: unchanged, it writes to the opened slot; changed, it appends a new
 * neuron.
 */
#include "simulator/editor/working_copy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace bug {
namespace {

// Adds a named neuron whose list is the given pool records, linked in order.
int addNeuron(Network& network, const char* name, std::vector<int16_t> list = {},
              int16_t block = kNoLink) {
  // Any record named in the list should have been set up by addConnections before this, because
  // that function resets next to kNoLink and would cut the chain.
  const int slot = network.neuronCount++;
  Neuron& neuron = network.neurons[slot];
  neuron = emptyNeuron();
  setName(neuron.name, name);
  neuron.Gmem = 1e-6f;
  neuron.intrinsic = block;
  // List order is free of pool order: {3, 0, 4} gives 3 -> 0 -> 4 -> kNoLink. Relinking a record
  // that another neuron already uses changes that neuron's list too.
  for (size_t i = 0; i < list.size(); ++i) {
    network.connectionPool[list[i]].next = i + 1 < list.size() ? list[i + 1] : kNoLink;
  }
  if (!list.empty()) neuron.connections = list[0];
  return slot;
}

// Record k is called "s" plus k and carries k + 1 nanoamperes, so a test can tell by content where
// a record came from. The count has already gone up when name and current are set: for the first
// record it is 1, which gives "s0" and 1e-9.
void addConnections(Network& network, int count) {
  for (int i = 0; i < count; ++i) {
    Connection& record = network.connectionPool[network.connectionCount++];
    setName(record.senderName, ("s" + std::to_string(network.connectionCount - 1)).c_str());
    record.current = static_cast<float>(network.connectionCount) * 1e-9f;
    record.next = kNoLink;
  }
}

// The list of a neuron as pool indices.
std::vector<int16_t> listOf(const Network& network, int slot) {
  // Ends only at kNoLink, so it must not be called on a list that loops.
  std::vector<int16_t> list;
  for (int16_t link = network.neurons[slot].connections; link != kNoLink;
       link = network.connectionPool[link].next) {
    list.push_back(link);
  }
  return list;
}

// Names in list order. Together with listOf this tells apart which records are linked and what was
// written into them.
std::vector<std::string> sendersOf(const Network& network, int slot) {
  std::vector<std::string> names;
  for (int16_t link : listOf(network, slot)) {
    names.push_back(network.connectionPool[link].senderName);
  }
  return names;
}

// The reference is bound to *owned, so owned has to stay declared before network. Each test gets a
// fresh fixture and so starts with empty tables.
struct WorkingCopyTest : ::testing::Test {
  std::unique_ptr<Network> owned = std::make_unique<Network>();
  Network& network = *owned;
  WorkingCopy working;
};

// Records 0 to 4 are in use, so the list 3 -> 0 -> 4 is copied to 5, 6 and 7, in list order and
// not in pool order. The count stays at 5.
TEST_F(WorkingCopyTest, OpeningCopiesTheListRightAfterTheRecordsInUse) {
  addConnections(network, 5);
  const int slot = addNeuron(network, "a", {3, 0, 4});
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  EXPECT_EQ(working.n, 3);
  EXPECT_EQ(network.connectionCount, 5);
  EXPECT_STREQ(network.connectionPool[5].senderName, "s3");
  EXPECT_STREQ(network.connectionPool[6].senderName, "s0");
  EXPECT_STREQ(network.connectionPool[7].senderName, "s4");
  EXPECT_FALSE(working.created);
  EXPECT_EQ(working.targetSlot, slot);
}

// Creating takes the neuron slot at once, while block and records are only counted by the save.
// With one block and two records in use beforehand, the new ones become block 1 and records 2 and
// 3.
TEST_F(WorkingCopyTest, CreatedNeuronSavedWithBlockAndListAppendsBoth) {
  addConnections(network, 2);
  network.intrinsicCount = 1;
  ASSERT_EQ(createNeuron(network, "new", working), Refusal::none);
  EXPECT_EQ(network.neuronCount, 1);
  ASSERT_EQ(cycleIntrinsic(network, working), Refusal::none);
  working.block.LIC = 3e-9f;
  ASSERT_EQ(addConnection(network, working, "x"), Refusal::none);
  ASSERT_EQ(addConnection(network, working, "y"), Refusal::none);
  EXPECT_EQ(network.connectionCount, 2);  // scratch records are not counted
  ASSERT_EQ(saveNeuron(network, working), Refusal::none);

  const Neuron& saved = network.neurons[0];
  EXPECT_STREQ(saved.name, "new");
  EXPECT_EQ(saved.intrinsic, 1);
  EXPECT_EQ(network.intrinsicCount, 2);
  EXPECT_FLOAT_EQ(network.intrinsics[1].LIC, 3e-9f);
  EXPECT_EQ(network.connectionCount, 4);
  EXPECT_EQ(listOf(network, 0), (std::vector<int16_t>{2, 3}));
  EXPECT_EQ(sendersOf(network, 0), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(network.connectionPool[2].type, kDirect);
}

// The cycle is OFF, NON-RANDOM, RANDOM and back to OFF. Switching off forgets the link to block 1,
// so switching on again takes the next free slot, 3, and not the old one.
TEST_F(WorkingCopyTest, IntrinsicCycleAndSwitchingAnExistingBlockOffAndOn) {
  network.intrinsicCount = 3;
  network.intrinsics[1].LIC = 7e-9f;
  const int slot = addNeuron(network, "a", {}, 1);
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  EXPECT_FLOAT_EQ(working.block.LIC, 7e-9f);
  working.block.isRandom = 1;
  cycleIntrinsic(network, working);  // RANDOM -> OFF
  EXPECT_EQ(working.neuron.intrinsic, kNoLink);
  cycleIntrinsic(network, working);  // OFF -> NON-RANDOM, in the next free slot
  EXPECT_EQ(working.neuron.intrinsic, 3);
  EXPECT_EQ(working.block.isRandom, 0);
  cycleIntrinsic(network, working);
  EXPECT_EQ(working.block.isRandom, 1);
  // RANDOM to OFF to NON-RANDOM once more. The link is 3 again because intrinsicCount does not
  // move before the save, so repeated switching uses up one slot and not several.
  cycleIntrinsic(network, working);
  cycleIntrinsic(network, working);
  ASSERT_EQ(saveNeuron(network, working), Refusal::none);
  EXPECT_EQ(network.neurons[slot].intrinsic, 3);
  EXPECT_EQ(network.intrinsicCount, 4);
  EXPECT_FLOAT_EQ(network.intrinsics[3].LIC, 7e-9f);  // the working block's values
  EXPECT_FLOAT_EQ(network.intrinsics[1].LIC, 7e-9f);  // the old block stays, unreached
}

// With two blocks in use the working block is filled from intrinsics[2], although the neuron's own
// link is kNoLink. What shows there is therefore not proof that the neuron has a block.
TEST_F(WorkingCopyTest, ANeuronWithoutBlockShowsTheNextFreeSlot) {
  network.intrinsicCount = 2;
  network.intrinsics[2].HIC = 5e-9f;  // left behind by an earlier, larger network
  const int slot = addNeuron(network, "a");
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  EXPECT_FLOAT_EQ(working.block.HIC, 5e-9f);
  ASSERT_EQ(saveNeuron(network, working), Refusal::none);
  EXPECT_EQ(network.intrinsicCount, 2);  // still OFF: no block written
}

// The copy gets slot 2, block 1 and records 3 and 4, all behind what was in use. The original must
// keep its own values, or the two neurons would share state.
TEST_F(WorkingCopyTest, RenamedNeuronIsSavedAsACopyWithItsOwnBlockAndList) {
  addConnections(network, 3);
  network.intrinsicCount = 1;
  network.intrinsics[0].HIC = 2e-9f;
  const int slot = addNeuron(network, "old", {0, 2}, 0);
  addNeuron(network, "other", {1});
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  setName(working.neuron.name, "copy");
  working.block.HIC = 4e-9f;
  // The index counts within the working list: 0 is pool record 3 here, the copy of record 0.
  // Record 0 itself must still hold 1e-9 after the save.
  workingRecord(network, 0).current = 9e-9f;
  ASSERT_EQ(saveNeuron(network, working), Refusal::none);

  EXPECT_EQ(network.neuronCount, 3);
  EXPECT_STREQ(network.neurons[slot].name, "old");
  EXPECT_EQ(network.neurons[slot].intrinsic, 0);
  EXPECT_FLOAT_EQ(network.intrinsics[0].HIC, 2e-9f);
  EXPECT_EQ(listOf(network, slot), (std::vector<int16_t>{0, 2}));
  EXPECT_FLOAT_EQ(network.connectionPool[0].current, 1e-9f);

  const Neuron& copy = network.neurons[2];
  EXPECT_STREQ(copy.name, "copy");
  EXPECT_EQ(copy.intrinsic, 1);
  EXPECT_EQ(network.intrinsicCount, 2);
  EXPECT_FLOAT_EQ(network.intrinsics[1].HIC, 4e-9f);
  EXPECT_EQ(listOf(network, 2), (std::vector<int16_t>{3, 4}));
  EXPECT_EQ(sendersOf(network, 2), (std::vector<std::string>{"s0", "s2"}));
  EXPECT_FLOAT_EQ(network.connectionPool[3].current, 9e-9f);
  EXPECT_EQ(network.connectionCount, 5);
}

// The list 3 -> 1 -> 2 loses s3, so s1 and s2 go into records 3 and 1, the first two of the old
// chain. Record 2 is unlinked but keeps its content and stays counted.
TEST_F(WorkingCopyTest, ShorterListIsWrittenInPlaceAndCutOff) {
  addConnections(network, 4);
  const int slot = addNeuron(network, "a", {3, 1, 2});
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  deleteConnection(network, working, 0);  // working list: s1, s2
  ASSERT_EQ(saveNeuron(network, working), Refusal::none);
  EXPECT_EQ(listOf(network, slot), (std::vector<int16_t>{3, 1}));
  EXPECT_EQ(sendersOf(network, slot), (std::vector<std::string>{"s1", "s2"}));
  EXPECT_STREQ(network.connectionPool[2].senderName, "s2");  // cut off, unreached
  EXPECT_EQ(network.connectionCount, 4);
}

// While being edited the list lies in records 4 to 7 as s2, s0, x, y. The save puts s2 and s0 back
// into 2 and 0, then x and y into 4 and 5, so the count grows by two and not by four.
TEST_F(WorkingCopyTest, LongerListOverwritesTheOldRecordsThenAppends) {
  addConnections(network, 4);
  const int slot = addNeuron(network, "a", {2, 0});
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  addConnection(network, working, "x");
  addConnection(network, working, "y");
  ASSERT_EQ(saveNeuron(network, working), Refusal::none);
  EXPECT_EQ(listOf(network, slot), (std::vector<int16_t>{2, 0, 4, 5}));
  EXPECT_EQ(sendersOf(network, slot), (std::vector<std::string>{"s2", "s0", "x", "y"}));
  EXPECT_EQ(network.connectionCount, 6);
}

TEST_F(WorkingCopyTest, DeletingEveryConnectionLeavesNoListAndTheCountAsItWas) {
  addConnections(network, 2);
  const int slot = addNeuron(network, "a", {0, 1});
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  // Deleted from the back, since removing index 0 first would move the other record down to 0.
  deleteConnection(network, working, 1);
  deleteConnection(network, working, 0);
  ASSERT_EQ(saveNeuron(network, working), Refusal::none);
  EXPECT_EQ(network.neurons[slot].connections, kNoLink);
  EXPECT_EQ(network.connectionCount, 2);
}

// The working list has no gaps: after index 1 goes, s2 is found at index 1.
TEST_F(WorkingCopyTest, DeleteMovesTheLaterRecordsUp) {
  addConnections(network, 3);
  const int slot = addNeuron(network, "a", {0, 1, 2});
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  deleteConnection(network, working, 1);
  EXPECT_EQ(working.n, 2);
  EXPECT_STREQ(workingRecord(network, 0).senderName, "s0");
  EXPECT_STREQ(workingRecord(network, 1).senderName, "s2");
}

TEST_F(WorkingCopyTest, EscAndCtrlDOnCreatedAndExistingNeurons) {
  addNeuron(network, "a");
  ASSERT_EQ(createNeuron(network, "b", working), Refusal::none);
  // createNeuron had raised the count to 2; dropping the copy gives the slot back.
  dropWorkingCopy(network, working);
  EXPECT_EQ(network.neuronCount, 1);

  ASSERT_EQ(createNeuron(network, "b", working), Refusal::none);
  deleteNeuron(network, working);
  EXPECT_EQ(network.neuronCount, 1);

  ASSERT_EQ(openNeuron(network, 0, working), Refusal::none);
  setName(working.neuron.name, "z");
  deleteNeuron(network, working);  // renamed: nothing is deleted
  EXPECT_STREQ(network.neurons[0].name, "a");

  // With the name unchanged the delete does take effect. It blanks the name and leaves neuronCount
  // alone, so the slot remains as an unnamed one that the search passes over.
  ASSERT_EQ(openNeuron(network, 0, working), Refusal::none);
  deleteNeuron(network, working);
  EXPECT_EQ(network.neurons[0].name[0], 0);
  EXPECT_EQ(network.neuronCount, 1);
  EXPECT_EQ(findTypedNeuron(network, "a"), -1);
}

// A seventh typed character is ignored, but a shorter name is no match for a longer one. Typing
// nothing must not find slot 0, even though its name is empty as well.
TEST_F(WorkingCopyTest, FindComparesAtMostSixCharactersAndSkipsUnnamedSlots) {
  addNeuron(network, "");
  addNeuron(network, "abcdef");
  EXPECT_EQ(findTypedNeuron(network, "abcdef"), 1);
  EXPECT_EQ(findTypedNeuron(network, "abcdefg"), 1);
  EXPECT_EQ(findTypedNeuron(network, "abc"), -1);
  EXPECT_EQ(findTypedNeuron(network, ""), -1);
}

TEST_F(WorkingCopyTest, CapacityRefusalsChangeNothing) {
  // Raising the count alone is enough to make the table look full; the slots need not be filled.
  network.neuronCount = kMaxNeurons;
  EXPECT_EQ(createNeuron(network, "x", working), Refusal::neuronsFull);
  EXPECT_EQ(network.neuronCount, kMaxNeurons);

  // Save-as-new with every neuron slot in use.
  network.neuronCount = 0;
  const int slot = addNeuron(network, "a");
  network.neuronCount = kMaxNeurons;
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  setName(working.neuron.name, "b");
  EXPECT_EQ(saveNeuron(network, working), Refusal::neuronsFull);
  EXPECT_STREQ(network.neurons[slot].name, "a");

  // Switching on, and copying a block, with every block slot in use.
  network.neuronCount = 1;
  network.intrinsicCount = kMaxIntrinsics;
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  EXPECT_EQ(cycleIntrinsic(network, working), Refusal::blocksFull);
  EXPECT_EQ(working.neuron.intrinsic, kNoLink);
  // The neuron now owns block 4 in a full table. Saving it under a new name would need a second
  // block, so it is refused before neuronCount moves, and the working copy keeps its link to 4.
  network.neurons[slot].intrinsic = 4;
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  setName(working.neuron.name, "b");
  EXPECT_EQ(saveNeuron(network, working), Refusal::blocksFull);
  EXPECT_EQ(network.neuronCount, 1);
  EXPECT_EQ(working.neuron.intrinsic, 4);
  setName(working.neuron.name, "a");
  EXPECT_EQ(saveNeuron(network, working), Refusal::none);  // its own block needs no room
}

// Two records are free: the copied list takes one and x the other, so y is refused. The save
// writes the first record back to its old place and appends only x, which leaves one record free.
TEST_F(WorkingCopyTest, WorkingListMayFillThePoolButNotPassIt) {
  addConnections(network, kMaxConnections - 2);
  const int slot = addNeuron(network, "a", {0});
  ASSERT_EQ(openNeuron(network, slot, working), Refusal::none);
  EXPECT_EQ(addConnection(network, working, "x"), Refusal::none);
  EXPECT_EQ(addConnection(network, working, "y"), Refusal::connectionsFull);
  EXPECT_EQ(working.n, 2);
  ASSERT_EQ(saveNeuron(network, working), Refusal::none);
  EXPECT_EQ(network.connectionCount, kMaxConnections - 1);

  // Now the three-record list no longer fits after the 399 records in use,
  // and neither does a list that loops.
  const int other = addNeuron(network, "b", {0, 1, 2});
  EXPECT_EQ(openNeuron(network, other, working), Refusal::connectionsFull);
  // With 10 records in use there is ample room for three, so the next refusal can only come from
  // the loop 0 -> 1 -> 2 -> 0. Opening has to stop at the end of the pool instead of following it
  // forever.
  network.connectionCount = 10;
  network.connectionPool[2].next = 0;
  EXPECT_EQ(openNeuron(network, other, working), Refusal::connectionsFull);
}

}  // namespace
}  // namespace bug
