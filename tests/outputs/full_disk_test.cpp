// Every writer on a disk that is full, or fills up during the run: a small
// tmpfs, which only the super-user can mount; others skip these tests.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "program_run.h"
#include "writers.h"

namespace outputs {
namespace {

// Fills the rest of the disk with a file of its own.
void fillDisk(const fs::path& disk) {
  const std::string block(4096, 'x');
  std::ofstream filler(disk / "filler", std::ios::binary);
  while (filler.write(block.data(), block.size())) {
  }
}

struct FullDisk : ::testing::Test {
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "a small tmpfs can be mounted by the super-user only";
    disk = scratch.dir / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    }
    mounted = true;
    copyInputs(scratch);
  }
  void TearDown() override {
    if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
  }
  Scratch scratch;
  fs::path disk;
  bool mounted = false;
};

// The earlier output stays whole on a disk filled before the write.
TEST_F(FullDisk, WholeOutputsKeepTheEarlierFile) {
  for (const Writer& writer : allWriters(200)) {
    if (writer.kind != OutputKind::whole) continue;
    SCOPED_TRACE(writer.name);
    const fs::path output = disk / writer.output;
    writeText(output, kEarlier);
    fillDisk(disk);
    std::string command = writer.command;
    command.replace(command.find(writer.output), std::strlen(writer.output),
                    "disk/" + std::string(writer.output));
    const Result result = scratch.run(command);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
    EXPECT_EQ(contents(output), kEarlier);
    EXPECT_TRUE(scratch.temporaryFiles().empty());
    fs::remove(disk / "filler");
    fs::remove(output);
  }
}

// A long run fills the disk: the CSV keeps the earlier file, the recording
// its whole groups.
TEST_F(FullDisk, ADiskThatFillsDuringTheRunKeepsWholeFiles) {
  writeText(disk / "run.csv", kEarlier);
  const std::string run = program("bugrun") + " walker.nrn walker.env --seed 7 --ticks 8000";
  Result result = scratch.run(run + " --csv disk/run.csv");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("disk/run.csv: No space left on device"), std::string::npos)
      << result.err;
  EXPECT_EQ(contents(disk / "run.csv"), kEarlier);

  result = scratch.run(run + " --record disk/run.sav");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("disk/run.sav: No space left on device"), std::string::npos)
      << result.err;
  EXPECT_GT(fs::file_size(disk / "run.sav"), 125u);
  EXPECT_TRUE(holdsWholeGroups(disk / "run.sav"));
  EXPECT_TRUE(scratch.temporaryFiles().empty());
}

// A short recording onto a full disk: not even the header fits.
TEST_F(FullDisk, ARecordingThatCannotHoldItsHeaderFails) {
  fillDisk(disk);
  const Result result = scratch.run(
      program("bugrun") + " walker.nrn walker.env --seed 7 --ticks 8 --record disk/a.sav");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
  if (fs::exists(disk / "a.sav")) {
    EXPECT_EQ(fs::file_size(disk / "a.sav"), 0u);
  }
}

}  // namespace
}  // namespace outputs
