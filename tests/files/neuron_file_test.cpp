/*
 * Pins down the network file format and how it behaves when reading or saving goes wrong. A file
 * is three tables, each behind a 16-bit count: neurons of 49 bytes, intrinsic blocks of 40 and
 * connections of 32. Links between them are stored as a record's byte offset plus one, so that
 * zero can mean no link. The first tests compare encoded bytes with hand-written ones, the next
 * damage a small valid file, and the last make saves fail. Networks are mostly compared by their
 * encodings, and a failed read or save must leave the earlier network or file untouched.
 */
#include "simulator/files/neuron_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>

#include "tests/support/scratch_dir.h"

namespace bug {
namespace {

using test::fileBytes;
using test::ScratchDir;
using test::writeBytes;

// "41 42 00" -> {0x41, 0x42, 0x00}
std::vector<uint8_t> hex(const std::string& text) {
  // Extraction skips white space, so the double spaces that group fields in the tests do no harm.
  // Reading ends at the end of the text or at the first thing that isn't a hex number.
  std::istringstream in(text);
  std::vector<uint8_t> bytes;
  unsigned value;
  while (in >> std::hex >> value) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

// Lets the expected files be written as a sum of fields. The left side is taken by value and
// extended, so the operands themselves stay unchanged.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void setName(char (&name)[kNameSize], const char* text) {
  // Clearing first gives zero bytes after the text. At most kNameSize - 1 = 6 characters are then
  // copied, so the name stays terminated; longer text is cut.
  std::memset(name, 0, kNameSize);
  std::strncpy(name, text, kNameSize - 1);
}

Neuron namedNeuron(const char* name, int16_t intrinsic, int16_t connections) {
  // The remaining fields are zero, so only the name and the two links differ between neurons made
  // here.
  Neuron n{};
  setName(n.name, name);
  n.intrinsic = intrinsic;
  n.connections = connections;
  return n;
}

Connection connectionFrom(const char* sender, int16_t next) {
  Connection c{};
  setName(c.senderName, sender);
  c.next = next;
  return c;
}

std::unique_ptr<Network> emptyNetwork() {
  // On the heap, because the tables make a Network large; make_unique also value-initialises it.
  return std::make_unique<Network>();
}

TEST(NeuronFile, EmptyNetworkIsSixZeroBytesAndReadsBackEmpty) {
  auto net = emptyNetwork();
  EXPECT_EQ(encodeNeuronFile(*net), hex("00 00 00 00 00 00"));

  auto loaded = emptyNetwork();
  // Counts other than zero beforehand, so that the zeros below must come from the file.
  loaded->neuronCount = 3;
  loaded->intrinsicCount = 2;
  loaded->connectionCount = 5;
  EXPECT_EQ(decodeNeuronFile(hex("00 00 00 00 00 00"), *loaded).status, ReadStatus::ok);
  EXPECT_EQ(loaded->neuronCount, 0);
  EXPECT_EQ(loaded->intrinsicCount, 0);
  EXPECT_EQ(loaded->connectionCount, 0);
}

// Every field at its offset, with stored links and the bytes after a name's
// terminator kept as they stand.
TEST(NeuronFile, LayoutFieldByField) {
  auto net = emptyNetwork();
  Neuron& n = net->neurons[0];
  // memcpy, because a string copy would stop at the first zero and lose the "xyzw" that the file
  // has to keep.
  std::memcpy(n.name, "AB\0xyzw", kNameSize);
  n.Gmem = 1.0f;
  n.Cmem = 2.0f;
  n.Vt = -0.5f;
  n.Fmin = 0.25f;
  n.Gain = 4.0f;
  n.intrinsic = 1;
  n.sensoryFunction = 4;
  n.sensoryParam1 = 8.0f;
  n.sensoryParam2 = 16.0f;
  n.motorType = 1;
  n.motorSubtype = 2;
  n.motorParam = 0.5f;
  n.connections = 1;
  net->neuronCount = 1;

  IntrinsicCurrent& c = net->intrinsics[1];
  c.isRandom = 1;
  c.LIC = 1.0f;
  c.lowParam1 = 2.0f;
  c.lowParam2 = 4.0f;
  c.lowParam3 = 8.0f;
  c.HIC = -1.0f;
  c.highParam1 = -2.0f;
  c.highParam2 = -4.0f;
  c.inHigh = 1;
  c.timer = 0.5f;
  c.phaseDuration = std::numeric_limits<float>::infinity();
  net->intrinsicCount = 2;

  Connection& k = net->connectionPool[1];
  setName(k.senderName, "AB");
  // There is just one neuron, so index 7 points at none; the file stores this run-time field as it
  // stands and doesn't check it.
  k.senderIndex = 7;
  k.current = 1.0f;
  k.type = 1;
  setName(k.compoundName, "C");
  k.compoundIndex = -1;
  k.compoundCurrent = 2.0f;
  k.state = 1;
  // Record 1 leads to record 0, so the stored link is 32 * 0 + 1 = 1, distinct from the 0 of a
  // list's end.
  k.next = 0;
  net->connectionPool[0].next = kNoLink;
  net->connectionCount = 2;

  std::vector<uint8_t> expected =
      hex("01 00") +                                  // N
      hex("41 42 00 78 79 7a 77") +                   // name, trailing bytes kept
      hex("00 00 80 3f  00 00 00 40  00 00 00 bf") +  // Gmem Cmem Vt
      hex("00 00 80 3e  00 00 80 40") +               // Fmin Gain
      hex("29 00  04 00") +                           // intrinsic 40*1+1, sensoryFunction
      hex("00 00 00 41  00 00 80 41") +               // sensoryParam1, 2
      hex("01 00  02 00  00 00 00 3f") +              // motorType, Subtype, Param
      hex("21 00") +                                  // connections 32*1+1
      hex("02 00") +                                  // M
      std::vector<uint8_t>(40, 0) +                   // intrinsic 0, all zero
      hex("01 00  00 00 80 3f  00 00 00 40  00 00 80 40  00 00 00 41") +
      hex("00 00 80 bf  00 00 00 c0  00 00 80 c0  01 00  00 00 00 3f  00 00 80 7f") +
      hex("02 00") +                 // K
      std::vector<uint8_t>(32, 0) +  // connection 0: no next
      hex("41 42 00 00 00 00 00  07 00  00 00 80 3f  01 00") +
      hex("43 00 00 00 00 00 00  ff ff  00 00 00 40  01 00  01 00");  // next 32*0+1
  // Checks the hand-written bytes themselves: three counts of 2 bytes, one neuron, two intrinsic
  // blocks and two connections.
  ASSERT_EQ(expected.size(), 6u + 49 + 2 * 40 + 2 * 32);
  EXPECT_EQ(encodeNeuronFile(*net), expected);

  auto loaded = emptyNetwork();
  ASSERT_EQ(decodeNeuronFile(expected, *loaded).status, ReadStatus::ok);
  // Encoding again compares the loaded fields in one go. The checks after it look at the links in
  // memory, where they are plain indexes, not file offsets.
  EXPECT_EQ(encodeNeuronFile(*loaded), expected);
  EXPECT_EQ(loaded->neurons[0].intrinsic, 1);
  EXPECT_EQ(loaded->neurons[0].connections, 1);
  EXPECT_EQ(loaded->connectionPool[1].next, 0);
  EXPECT_EQ(loaded->connectionPool[0].next, kNoLink);
  EXPECT_EQ(loaded->intrinsics[1].phaseDuration, std::numeric_limits<float>::infinity());
}

TEST(NeuronFile, LinksToFirstRecordsAreStoredAsOneAndNoneAsZero) {
  auto net = emptyNetwork();
  // Index 0 is a real link here, to the first block and the first connection, and must not be
  // taken for "none".
  net->neurons[0] = namedNeuron("A", 0, 0);
  net->neurons[1] = namedNeuron("B", kNoLink, kNoLink);
  net->neuronCount = 2;
  net->intrinsicCount = 1;
  net->connectionPool[0] = connectionFrom("B", kNoLink);
  net->connectionCount = 1;

  std::vector<uint8_t> bytes = encodeNeuronFile(*net);
  auto word = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
  // In a neuron record the intrinsic link follows the 7-byte name and five floats, at 7 + 20 = 27.
  // The connection link is the last field, at 47. The leading 2 skips the neuron count.
  EXPECT_EQ(word(2 + 27), 1);
  EXPECT_EQ(word(2 + 47), 1);
  EXPECT_EQ(word(2 + 49 + 27), 0);
  EXPECT_EQ(word(2 + 49 + 47), 0);

  auto loaded = emptyNetwork();
  ASSERT_EQ(decodeNeuronFile(bytes, *loaded).status, ReadStatus::ok);
  EXPECT_EQ(loaded->neurons[0].intrinsic, 0);
  EXPECT_EQ(loaded->neurons[0].connections, 0);
  EXPECT_EQ(loaded->neurons[1].intrinsic, kNoLink);
  EXPECT_EQ(loaded->neurons[1].connections, kNoLink);
}

TEST(NeuronFile, UnnamedSlotsCloseUpAndUnreachedRecordsAreKept) {
  auto net = emptyNetwork();
  net->neurons[0] = namedNeuron("first", 0, 0);
  net->neurons[1] = namedNeuron("", 1, 1);  // deleted: its block and list stay
  net->neurons[2] = namedNeuron("third", 2, 2);
  net->neuronCount = 3;
  net->intrinsics[1].LIC = 5.0f;
  net->intrinsics[3].HIC = 6.0f;  // a block turned OFF, reached by nobody
  net->intrinsicCount = 4;
  net->connectionPool[0] = connectionFrom("third", kNoLink);
  net->connectionPool[1] = connectionFrom("first", kNoLink);
  net->connectionPool[2] = connectionFrom("first", 3);
  net->connectionPool[3] = connectionFrom("third", kNoLink);
  net->connectionCount = 4;

  std::vector<uint8_t> bytes = encodeNeuronFile(*net);
  // Two neuron records instead of three, as the unnamed one is left out, but still four blocks and
  // four connections.
  EXPECT_EQ(bytes.size(), 6u + 2 * 49 + 4 * 40 + 4 * 32);
  EXPECT_EQ(bytes[0], 2);

  auto loaded = emptyNetwork();
  // Lies beyond the two neurons in the file and so must survive the read.
  loaded->neurons[2] = namedNeuron("stale", kNoLink, kNoLink);
  loaded->states.V[5] = 0.25;
  ASSERT_EQ(decodeNeuronFile(bytes, *loaded).status, ReadStatus::ok);
  EXPECT_EQ(loaded->neuronCount, 2);
  EXPECT_STREQ(loaded->neurons[1].name, "third");
  // "third" has moved from slot 2 to slot 1, yet its links are still 2: the blocks and connections
  // are not renumbered. Closing up those tables would require rewriting each link.
  EXPECT_EQ(loaded->neurons[1].intrinsic, 2);
  EXPECT_EQ(loaded->neurons[1].connections, 2);
  EXPECT_EQ(loaded->connectionPool[2].next, 3);
  EXPECT_EQ(loaded->intrinsicCount, 4);
  EXPECT_EQ(loaded->intrinsics[1].LIC, 5.0f);
  EXPECT_EQ(loaded->intrinsics[3].HIC, 6.0f);
  EXPECT_EQ(loaded->connectionCount, 4);
  EXPECT_STREQ(loaded->connectionPool[1].senderName, "first");
  // The slot beyond the new count and the run states are left as they were.
  EXPECT_STREQ(loaded->neurons[2].name, "stale");
  EXPECT_EQ(loaded->states.V[5], 0.25);
}

// A network as a run leaves it: every field holds something, run-time fields
// included, and names carry bytes after their terminators. Writing, reading and
// writing again gives the same bytes.
TEST(NeuronFile, FileWrittenAfterARunReadsBackByteIdentical) {
  // A fixed seed gives the same network on each run, so a failure can be repeated. Adding or
  // reordering draws changes the values that follow.
  std::mt19937 random(7);
  auto byte = [&] { return static_cast<uint8_t>(random()); };
  auto real = [&] {
    // Any bit pattern may come up, NaNs included, and so the networks are compared as bytes rather
    // than as floats.
    uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  };
  auto word = [&] { return static_cast<int16_t>(random()); };
  auto name = [&](char(&to)[kNameSize]) {
    // Setting the lowest bit keeps each byte from being zero. The terminator then goes to index 1
    // to 6, so a name has at least one character and its neuron isn't dropped as unnamed.
    for (char& c : to) c = static_cast<char>(byte() | 1);
    to[1 + random() % (kNameSize - 1)] = 0;
  };
  // Gives -1 to count - 1: either no link or one within the count that is written. Anything else
  // would be refused on reading.
  auto link = [&](int count) { return static_cast<int16_t>(random() % (count + 1)) - 1; };

  auto net = emptyNetwork();
  // These are the largest counts a file may have; one more of each is among the damaged files
  // further down.
  net->neuronCount = 200;
  net->intrinsicCount = 50;
  net->connectionCount = 400;
  for (Neuron& n : net->neurons) {
    name(n.name);
    n.Gmem = real();
    n.Cmem = real();
    n.Vt = real();
    n.Fmin = real();
    n.Gain = real();
    n.intrinsic = link(50);
    n.sensoryFunction = word();
    n.sensoryParam1 = real();
    n.sensoryParam2 = real();
    n.motorType = word();
    n.motorSubtype = word();
    n.motorParam = real();
    n.connections = link(400);
  }
  for (IntrinsicCurrent& c : net->intrinsics) {
    c.isRandom = word();
    c.LIC = real();
    c.lowParam1 = real();
    c.lowParam2 = real();
    c.lowParam3 = real();
    c.HIC = real();
    c.highParam1 = real();
    c.highParam2 = real();
    c.inHigh = word();
    c.timer = real();
    c.phaseDuration = real();
  }
  for (Connection& c : net->connectionPool) {
    name(c.senderName);
    name(c.compoundName);
    c.senderIndex = word();
    c.current = real();
    c.type = word();
    c.compoundIndex = word();
    c.compoundCurrent = real();
    c.state = word();
    c.next = link(400);
  }

  std::vector<uint8_t> first = encodeNeuronFile(*net);
  ASSERT_EQ(first.size(), 6u + 49 * 200 + 40 * 50 + 32 * 400);
  ScratchDir dir;
  ASSERT_EQ(writeNeuronFile(dir.file("net.nrn"), *net), "");
  EXPECT_EQ(fileBytes(dir.file("net.nrn")), first);

  auto loaded = emptyNetwork();
  ReadResult result = readNeuronFile(dir.file("net.nrn"), *loaded);
  ASSERT_EQ(result.status, ReadStatus::ok) << result.message;
  EXPECT_EQ(encodeNeuronFile(*loaded), first);
  // A NaN is unequal to itself, so this comparison of floats depends on what the seed draws for
  // block 17.
  EXPECT_EQ(loaded->intrinsics[17].timer, net->intrinsics[17].timer);
  EXPECT_EQ(loaded->connectionPool[399].senderIndex, net->connectionPool[399].senderIndex);
  EXPECT_EQ(loaded->connectionPool[399].compoundIndex, net->connectionPool[399].compoundIndex);
}

// A valid file of one neuron, two intrinsic blocks and two connections, to
// damage in one place at a time.
std::vector<uint8_t> sampleFile() {
  auto net = emptyNetwork();
  // The neuron links to block 1 and connection 0, and connection 0 leads to connection 1, so there
  // are links of each sort to damage.
  net->neurons[0] = namedNeuron("A", 1, 0);
  net->neuronCount = 1;
  net->intrinsicCount = 2;
  net->connectionPool[0] = connectionFrom("A", 1);
  net->connectionPool[1] = connectionFrom("A", kNoLink);
  net->connectionCount = 2;
  return encodeNeuronFile(*net);
}

constexpr size_t kNeuron = 2;
// Offsets in the sample file: the intrinsic count is at 2 + 49 = 51, the connection count at 51 +
// 2 + 80 = 133 and the first connection at 135. They hold only while sampleFile keeps one neuron
// and two blocks.
constexpr size_t kIntrinsicCount = 2 + 49;
constexpr size_t kConnectionCount = kIntrinsicCount + 2 + 2 * 40;
constexpr size_t kConnection0 = kConnectionCount + 2;

// One change to the sample file: value is written at offset, then the file is cut to length. An
// empty value makes it a pure cut.
struct Damage {
  const char* what;
  size_t offset;  // where value goes
  std::vector<uint8_t> value;
  // The default is longer than the file can be, so taking the smaller of the two leaves it whole.
  size_t length = SIZE_MAX;  // the file is cut to this many bytes
};

TEST(NeuronFile, DamagedFilesAreRefusedWholeWithAOneLineMessage) {
  const std::vector<uint8_t> good = sampleFile();
  // The undamaged file must read well, otherwise the refusals below would prove nothing about the
  // damage.
  ASSERT_EQ(decodeNeuronFile(good, *emptyNetwork()).status, ReadStatus::ok);
  // The counts are one past the limit: c9 is 201, 33 is 51 and 91 01 is 401. A link of 51 is 81 =
  // 40 * 2 + 1, well formed but naming block 2 of a file that has just 0 and 1. In the same way 41
  // is 65 = 32 * 2 + 1, connection 2 of two. The links 02 and 20 fit no record start.
  const Damage cases[] = {
      {"negative neuron count", 0, hex("ff ff")},
      {"201 neurons", 0, hex("c9 00")},
      {"51 intrinsic currents", kIntrinsicCount, hex("33 00")},
      {"negative intrinsic count", kIntrinsicCount, hex("00 80")},
      {"401 connections", kConnectionCount, hex("91 01")},
      {"shorter than the neurons", 0, {}, 40},
      {"cut before the intrinsic count", 0, {}, kIntrinsicCount + 1},
      {"shorter than the intrinsic blocks", 0, {}, kConnectionCount - 1},
      {"shorter than the connections", 0, {}, good.size() - 1},
      {"empty file", 0, {}, 0},
      {"neuron name of 7 characters", kNeuron, hex("41 42 43 44 45 46 47")},
      {"sender name of 7 characters", kConnection0, hex("41 42 43 44 45 46 47")},
      {"compound name of 7 characters", kConnection0 + 15, hex("41 42 43 44 45 46 47")},
      {"intrinsic link not 40i+1", kNeuron + 27, hex("02 00")},
      {"intrinsic link past the count", kNeuron + 27, hex("51 00")},
      {"connection link not 32j+1", kNeuron + 47, hex("20 00")},
      {"connection link past the count", kNeuron + 47, hex("41 00")},
      {"next link past the count", kConnection0 + 30, hex("41 00")},
      {"next link of 65535", kConnection0 + 30, hex("ff ff")},
  };
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.what);
    std::vector<uint8_t> bytes = good;
    std::copy(damage.value.begin(), damage.value.end(), bytes.begin() + damage.offset);
    bytes.resize(std::min(damage.length, bytes.size()));

    auto net = emptyNetwork();
    // The target holds a small network of its own, so a read that stored anything before finding
    // the damage would change its encoding.
    net->neurons[0] = namedNeuron("keep", kNoLink, 0);
    net->neuronCount = 1;
    net->connectionPool[0] = connectionFrom("keep", kNoLink);
    net->connectionCount = 1;
    const std::vector<uint8_t> before = encodeNeuronFile(*net);

    ReadResult result = decodeNeuronFile(bytes, *net);
    EXPECT_EQ(result.status, ReadStatus::invalid);
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(result.message.find('\n'), std::string::npos);
    EXPECT_LE(result.message.size(), 80u) << result.message;
    EXPECT_EQ(encodeNeuronFile(*net), before);
  }
}

TEST(NeuronFile, FileThatDoesNotOpenChangesNothing) {
  ScratchDir dir;
  auto net = emptyNetwork();
  net->neurons[0] = namedNeuron("keep", kNoLink, kNoLink);
  net->neuronCount = 1;
  // A directory counts as a file that cannot be opened, just like a missing one, and the message
  // must name the path in both cases.
  for (const std::string& path : {dir.file("missing.nrn"), dir.dir.string()}) {
    ReadResult result = readNeuronFile(path, *net);
    EXPECT_EQ(result.status, ReadStatus::cannotOpen) << path;
    EXPECT_NE(result.message.find(path), std::string::npos) << result.message;
    EXPECT_EQ(net->neuronCount, 1);
  }
}

// An earlier file of the same name must survive every failed save.
void expectFailedSaveKeeps(const ScratchDir& dir, const std::string& path,
                           const std::vector<uint8_t>& earlier, const std::string& message) {
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(message.find('\n'), std::string::npos);
  EXPECT_EQ(fileBytes(path), earlier);
  // The directory holds this one file and nothing else, so a failed save may not leave a partial
  // or temporary file behind.
  EXPECT_EQ(dir.entries(),
            std::vector<std::string>{std::filesystem::path(path).filename().string()});
}

TEST(NeuronFile, SaveThatCannotCreateTheFileReportsIt) {
  ScratchDir dir;
  auto net = emptyNetwork();
  // A missing parent directory, a path that is itself a directory, and an empty path.
  EXPECT_NE(writeNeuronFile(dir.file("no/such/dir/net.nrn"), *net), "");
  EXPECT_NE(writeNeuronFile(dir.dir.string(), *net), "");
  EXPECT_NE(writeNeuronFile("", *net), "");
  EXPECT_TRUE(dir.entries().empty());
}

// Makes a directory refuse new files: by its permissions, or for the
// super-user, whom permissions do not bind, by the immutable attribute.
struct LockedDirectory {
  // Locks for as long as the object lives. Where locking fails, locked stays false, and the test
  // has to check it before relying on the lock.
  explicit LockedDirectory(const std::filesystem::path& path_) : path(path_) {
    if (geteuid() != 0) {
      // Read and execute still allow the directory to be listed and its files opened; only
      // creating, renaming and removing entries are refused.
      std::filesystem::permissions(
          path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
      locked = true;
      return;
    }
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The present flags are read first and one bit is added, so that the directory's other
    // attributes are kept. File systems without these attributes fail here.
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      locked = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) close(fd);
  }
  ~LockedDirectory() {
    // Undoes only a lock that was made. It must run before the scratch directory is removed,
    // because its entries can't be deleted while it is locked.
    if (!locked) return;
    if (geteuid() != 0) {
      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
      return;
    }
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) close(fd);
  }
  std::filesystem::path path;
  bool locked = false;
};

TEST(NeuronFile, SaveIntoUnwritableDirectoryKeepsEarlierFile) {
  ScratchDir dir;
  const std::string path = dir.file("net.nrn");
  const std::vector<uint8_t> earlier = hex("00 00 00 00 00 00");
  writeBytes(path, earlier);
  auto net = emptyNetwork();
  // This network would take 6 + 40 = 46 bytes, so a save that went through would differ from the 6
  // bytes already there.
  net->intrinsicCount = 1;
  std::string message;
  {
    // The inner block ends the lock before the directory is inspected and cleaned up. Skipping
    // leaves the test from inside it, and the destructor still runs.
    LockedDirectory lock(dir.dir);
    if (!lock.locked) GTEST_SKIP() << "this file system cannot lock a directory";
    message = writeNeuronFile(path, *net);
  }
  expectFailedSaveKeeps(dir, path, earlier, message);
}

// A disk that fills up during the save: the file-size limit makes the write
// fail part-way, as a full disk does, and works for the super-user too.
TEST(NeuronFile, SaveOnFullDiskKeepsEarlierFile) {
  ScratchDir dir;
  const std::string path = dir.file("net.nrn");
  const std::vector<uint8_t> earlier = hex("00 00 00 00 00 00");
  writeBytes(path, earlier);

  auto net = emptyNetwork();
  net->intrinsicCount = 50;  // 2006 bytes, more than the limit lets through

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the file-size limit raises SIGXFSZ, which by default ends the process. With the
  // signal ignored, the write returns an error that the save can report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Copying the saved limits keeps the hard limit as it was, without which an ordinary user could
  // not raise the soft one again.
  struct rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message = writeNeuronFile(path, *net);
  // The limit holds for the whole process, so it is put back right after the save, and the signal
  // handler after it, before any check can fail.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  expectFailedSaveKeeps(dir, path, earlier, message);
}

TEST(NeuronFile, SuccessfulSaveReplacesEarlierFile) {
  ScratchDir dir;
  const std::string path = dir.file("net.nrn");
  // Longer than the new 6-byte file, so that bytes left over from the old one would show.
  writeBytes(path, std::vector<uint8_t>(500, 0xAA));
  auto net = emptyNetwork();
  ASSERT_EQ(writeNeuronFile(path, *net), "");
  EXPECT_EQ(fileBytes(path), hex("00 00 00 00 00 00"));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"net.nrn"});
}

}  // namespace
}  // namespace bug
