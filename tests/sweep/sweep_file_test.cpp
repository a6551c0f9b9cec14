// The sweep file: malformed files refused with their line, the trials it
// makes (the grids' product, the documented seed and draws), and the progress
// line.
#include "bugsweep/sweep_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bugsweep/counter_random.h"
#include "bugsweep/sweep_inputs.h"
#include "bugsweep/sweep_progress.h"
#include "bugsweep/trial_plan.h"
#include "sweep_support.h"

namespace {

using bugsweep::FileKind;
using bugsweep::Sweep;

const std::string kHead =
    "network = \"walker.nrn\"\n"      // line 1
    "environment = \"walker.env\"\n"  // line 2
    "seconds = 2\n"                   // line 3
    "seed = 1\n";                     // line 4

// A faulty file and its refusal. How much of the message is compared depends on the test: the
// whole of it, or just its beginning.
struct Malformed {
  std::string text;
  std::string refusal;  // the whole message, the file's name as "sweep.toml"
};

TEST(SweepFile, MalformedFilesAreRefusedWithTheirLine) {
  // The line numbers follow from the four lines of kHead, and a fault of the file as a whole, such
  // as a missing key, has no line. The last case is about the product: 100000 steps times 100000
  // trials are 10^10, above the limit of 10^9, though each number is allowed by itself.
  const Malformed cases[] = {
      {kHead + "seconds = = 2\n", "sweep.toml:5: "},
      {kHead + "trails = 10\n", "sweep.toml:5: unknown key \"trails\""},
      {kHead + "seed = 2\n", "sweep.toml:5: "},
      {"network = \"walker.nrn\"\nenvironment = \"walker.env\"\nseed = 1\n",
       "sweep.toml: the length is missing: seconds = S or ticks = N"},
      {kHead + "ticks = 400\n", "sweep.toml:5: give ticks or seconds, not both"},
      {"environment = \"walker.env\"\nseconds = 1\nseed = 1\n", "sweep.toml: network is missing"},
      {kHead + "seed2 = 1\n", "sweep.toml:5: unknown key \"seed2\""},
      {"network = \"walker.nrn\"\nenvironment = \"walker.env\"\nseconds = 2\nseed = -1\n",
       "sweep.toml:4: seed must lie between 0 and 4294967295"},
      {kHead + "metrics_from = 3\n",
       "sweep.toml:5: metrics_from lies after the end of the run, 2 s"},
      {kHead + "trials = 3\n[vary]\n\"iext.CMD\" = [0, 1, 2]\n",
       "sweep.toml:7: \"iext.CMD\": a range is [low, high], two numbers"},
      {kHead + "trials = 3\n[vary]\n\"iext.CMD\" = [2, 1]\n",
       "sweep.toml:7: \"iext.CMD\": a range [low, high] needs low below high"},
      {kHead + "[vary]\n\"iext.CMD\" = [0, 4]\n",
       "sweep.toml: trials is missing: the number of trials that draw the ranges [low, high]"},
      {kHead + "[vary]\n\"iext.CMD\" = { from = 0, to = 4 }\n",
       "sweep.toml:6: \"iext.CMD\": a grid is { from = A, to = B, steps = N }"},
      {kHead + "[vary]\n\"iext.CMD\" = { from = 0, to = 4, steps = 1 }\n",
       "sweep.toml:6: steps must lie between 2 and 1000000000"},
      {kHead + "[vary]\n\"iext.CMD\" = { values = [] }\n",
       "sweep.toml:6: \"iext.CMD\": a list is { values = [A, B, ...] }"},
      {kHead + "[vary]\n\"iext.CMD\" = { values = [1, \"two\"] }\n",
       "sweep.toml:6: a value of \"iext.CMD\" must be a number"},
      {kHead + "[vary]\n\"iext.CMD\" = 4\n",
       "sweep.toml:6: \"iext.CMD\" takes [low, high], { values = [...] } or { from = A, to = B, "
       "steps = N }"},
      {kHead + "[vary]\n\"CMD\" = { values = [1] }\n",
       "sweep.toml:6: \"CMD\" names no option (iext.NAME, NEURON.FIELD, weight.FROM>TO, start.x, "
       "start.y, start.heading, energy, seed)"},
      {kHead + "[vary]\n\"seed\" = { values = [1, 2.5] }\n",
       "sweep.toml:6: a seed must be a whole number"},
      {kHead + "[vary]\n\"iext.CMD\" = { values = [1] }\n\"iext.PL1\" = { values = [1] }\n",
       "sweep.toml:7: \"iext.PL1\": only one constant iext, as bugrun takes one --iext NAME=NA"},
      {kHead + "[vary]\n\"PL1.Gmem\" = { values = [1] }\n\"pl1.gmem\" = { values = [1] }\n",
       "sweep.toml:7: \"pl1.gmem\" differs from another key in case only, which the database's "
       "column names do not tell apart"},
      {kHead + "trials = 100000\n[vary]\n\"iext.CMD\" = { from = 0, to = 4, steps = 100000 }\n",
       "sweep.toml: more than 1000000000 trials"},
  };
  for (const Malformed& c : cases) {
    Sweep sweep;
    const std::string refusal =
        bugsweep::readSweepText(c.text, "sweep.toml", FileKind::sweep, sweep);
    // An expected refusal that ends in a space gives the place alone, and the words after it are
    // left open. A refusal that is shorter or empty still fails, since substr then returns less
    // than the expected text.
    if (c.refusal.back() == ' ') {
      EXPECT_EQ(refusal.substr(0, c.refusal.size()), c.refusal) << c.text;
    } else {
      EXPECT_EQ(refusal, c.refusal) << c.text;
    }
  }
}

// Refusals that need the network: names and values that bugrun's options
// refuse, with the line of their key.
TEST(SweepFile, KeysTheNetworkRefusesAreRefusedWithTheirLine) {
  const sweeptest::Scratch scratch;
  // These refusals start at the colon after the file's name, as the scratch path is known only at
  // run time. The range [0, 150] is refused for its high end when the file is loaded, whether or
  // not a trial would draw a value above 100.
  const Malformed cases[] = {
      {"[vary]\n\"XYZ.Gmem\" = { values = [1] }\n", ":6: \"XYZ.Gmem\": no neuron named \"XYZ\""},
      {"[vary]\n\"PL1.Gmm\" = { values = [1] }\n", ":6: \"PL1.Gmm\": unknown field \"Gmm\""},
      {"[vary]\n\"weight.CMD>FTL1\" = { values = [1] }\n",
       ":6: \"weight.CMD>FTL1\": no connection from \"CMD\" to \"FTL1\""},
      {"[vary]\n\"iext.NOPE\" = { values = [1] }\n", ":6: \"iext.NOPE\": no neuron named \"NOPE\""},
      {"trials = 2\n[vary]\n\"iext.CMD\" = [0, 150]\n",
       ":7: \"iext.CMD\": the current must lie between -100 and 100 nA"},
      {"[vary]\n\"PL1.Gmem\" = { values = [1, 1e60] }\n",
       ":6: \"PL1.Gmem\": \"1e+60\" is too large for a stored value"},
      {"[vary]\n\"energy\" = { values = [1e300] }\n", ":6: \"energy\": \"1e+300\" is too large"},
  };
  for (const Malformed& c : cases) {
    bugsweep::SweepInputs inputs;
    const std::string path = scratch.write("sweep.toml", kHead + c.text);
    // Unlike readSweepText, loadSweep takes a path and reads the network named in the file, which
    // is why this test needs a scratch folder.
    const std::string refusal = bugsweep::loadSweep(path, FileKind::sweep, inputs);
    // The beginning is compared, up to the length of the path and the expected text; the message
    // may go on after that.
    EXPECT_EQ(refusal.substr(0, path.size() + c.refusal.size()), path + c.refusal) << refusal;
  }
}

TEST(SweepFile, EvolutionFilesTakeRangesAndAKnownFitness) {
  const std::string head = kHead + "population = 10\ngenerations = 3\nmutation = 0.1\n";
  // parents = 10 with a population of 10 is the edge case: equal is already too many. The last
  // case shows that the kind of file decides which keys are known, as trials is a key of a sweep
  // but not of an evolution.
  const Malformed cases[] = {
      {head + "fitness = \"speed\"\n[vary]\n\"iext.CMD\" = [0, 4]\n",
       "evolve.toml:8: fitness \"speed\" is no numeric metric (distance, mean_speed, "
       "stepping_frequency, L1_duty_factor, ...)"},
      {head + "fitness = \"gait\"\n[vary]\n\"iext.CMD\" = [0, 4]\n",
       "evolve.toml:8: fitness \"gait\" is no numeric metric (distance, mean_speed, "
       "stepping_frequency, L1_duty_factor, ...)"},
      {head + "fitness = \"distance\"\ngait = \"gallop\"\n[vary]\n\"iext.CMD\" = [0, 4]\n",
       "evolve.toml:9: gait \"gallop\" is none of tripod, tetrapod, wave, irregular, standing"},
      {head + "fitness = \"distance\"\n[vary]\n\"iext.CMD\" = { values = [1, 2] }\n",
       "evolve.toml:10: \"iext.CMD\": an evolution searches ranges [low, high] only"},
      {head + "fitness = \"distance\"\nparents = 10\n[vary]\n\"iext.CMD\" = [0, 4]\n",
       "evolve.toml: parents must be fewer than the population"},
      {head + "fitness = \"distance\"\n", "evolve.toml: [vary] is missing: the ranges to search"},
      {head + "fitness = \"distance\"\ntrials = 3\n[vary]\n\"iext.CMD\" = [0, 4]\n",
       "evolve.toml:9: unknown key \"trials\""},
  };
  for (const Malformed& c : cases) {
    Sweep sweep;
    EXPECT_EQ(bugsweep::readSweepText(c.text, "evolve.toml", FileKind::evolution, sweep),
              c.refusal);
  }
}

// Three currents times two weights make six grid points, and trials = 2 runs each twice: 12. The
// range of PL1.base adds no factor, it is drawn once per trial.
TEST(SweepPlan, GridsMakeTheirProductInFileOrderAndRangesDrawPerTrial) {
  Sweep sweep;
  ASSERT_EQ(bugsweep::readSweepText(kHead + "trials = 2\n[vary]\n"
                                            "\"iext.CMD\" = { from = 1, to = 3, steps = 3 }\n"
                                            "\"PL1.base\" = [500, 900]\n"
                                            "\"weight.CMD>PL1\" = { values = [0.5, 2] }\n",
                                    "sweep.toml", FileKind::sweep, sweep),
            "");
  ASSERT_EQ(sweep.trialCount, 12);
  // The first grid in the file changes slowest and the repeats fastest, so trial k splits as 4 *
  // current + 2 * weight + repeat. Trial 6 is 4 * 1 + 2 * 1 + 0: the second current, 2, and the
  // second weight, 2.
  const double cmd[] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
  const double weight[] = {0.5, 0.5, 2, 2, 0.5, 0.5, 2, 2, 0.5, 0.5, 2, 2};
  std::vector<double> draws;
  for (int64_t k = 0; k < 12; ++k) {
    // The point follows from the sweep and the trial's number, with no state carried from one
    // trial to the next. Its values stand in the order of the keys in the file, so index 1 is the
    // range between the two grids.
    const bugsweep::TrialPoint point = bugsweep::trialPoint(sweep, k);
    EXPECT_EQ(point.values[0], cmd[k]) << k;
    EXPECT_EQ(point.values[2], weight[k]) << k;
    EXPECT_GE(point.values[1], 500.0);
    // A draw may equal the low end but not the high one.
    EXPECT_LT(point.values[1], 900.0);
    EXPECT_EQ(point.seed, bugsweep::trialSeed(1, k));
    draws.push_back(point.values[1]);
  }
  // Once sorted, equal draws would be neighbours, so finding no such pair proves all 12 different.
  // Repeats of one grid point thus get draws of their own.
  std::sort(draws.begin(), draws.end());
  EXPECT_EQ(std::adjacent_find(draws.begin(), draws.end()), draws.end());
}

// The seed function of the documentation: SplitMix64's output function, whose
// first output from the state 0 is the published E220A8397B1DCDAF.
TEST(SweepPlan, TrialSeedsAreTheDocumentedHash) {
  EXPECT_EQ(bugsweep::mix64(0), 0xE220A8397B1DCDAFu);
  // The generator adds this constant to its state at each step, so mixing it gives the second
  // output from the state 0.
  EXPECT_EQ(bugsweep::mix64(0x9E3779B97F4A7C15u), 0x6E789E6AA1B965F4u);
  const uint32_t seed = 7;
  for (int64_t k : {0, 1, 999}) {
    // The seed is mixed before the trial is added. With a plain sum, seed 7 with trial 1 and seed
    // 8 with trial 0 would both be 8 and give the same run. The upper 32 bits of the result become
    // the seed.
    EXPECT_EQ(bugsweep::trialSeed(seed, k),
              uint32_t(bugsweep::mix64(bugsweep::mix64(seed) + uint64_t(k)) >> 32));
  }
  EXPECT_NE(bugsweep::trialSeed(seed, 0), bugsweep::trialSeed(seed, 1));
  EXPECT_NE(bugsweep::trialSeed(seed, 0), bugsweep::trialSeed(seed + 1, 0));
}

// Shards are numbered from 1 and trials from 0: trial k is in shard i/n when k mod n is i - 1. Of
// 10 trials the three shards get 4, 3 and 3.
TEST(SweepPlan, ShardsSplitTheTrialsByTheirRemainder) {
  const bugsweep::Shard second{2, 3};
  EXPECT_EQ(bugsweep::shardSize(second, 10), 3);  // 1, 4, 7
  EXPECT_EQ(bugsweep::shardSize({1, 3}, 10), 4);  // 0, 3, 6, 9
  // The third shard would begin with trial 2, but there are just 0 and 1. An empty shard has size
  // 0 and is no error.
  EXPECT_EQ(bugsweep::shardSize({3, 3}, 2), 0);
  EXPECT_TRUE(bugsweep::inShard(second, 7));
  EXPECT_FALSE(bugsweep::inShard(second, 6));
}

TEST(SweepProgress, TheLineGivesTrialsRateAndTimeLeft) {
  // With nothing run and no time passed there is no rate to work out, so the line ends after the
  // count.
  EXPECT_EQ(bugsweep::progressLine(0, 0, 1000, 0.0), "[                    ] 0/1000 trials");
  // The 12 trials found in the database count toward the 512 done but not toward the rate, which
  // is 500 / 0.25 s = 2000/s. The 488 left take 0.244 s, rounded up to 0:01. The bar has 20
  // places, of which 512/1000 fills 10.
  EXPECT_EQ(bugsweep::progressLine(500, 12, 1000, 0.25),
            "[##########          ] 512/1000 trials  2000/s  0:01 left");
  // 999900 trials at 100/s are 9999 s, which is 2:46:39; from an hour on, the time left has three
  // parts.
  EXPECT_EQ(bugsweep::progressLine(100, 0, 1000000, 1.0),
            "[                    ] 100/1000000 trials  100/s  2:46:39 left");
}

}  // namespace
