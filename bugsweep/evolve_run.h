// `bugsweep evolve`: the evolution of an evolution file (evolution.h), each
// generation's individuals run as trials on the pool of threads, every one a
// row of the table "individuals" (its number, generation, member, parent,
// seed, values, fitness and metrics), a transaction per generation. A search
// that was killed goes on from its database: the individuals there are
// taken as they are (their values checked against the search's), the others
// run. At the end the best individual's network (the loaded network with its
// --set and --weight changes) is written as STEM.nrn and in the text form as
// STEM.net.
#pragma once

#include <cstdint>
#include <string>

namespace bugsweep {

struct EvolveRequest {
  std::string evolvePath;
  std::string dbPath;
  std::string bestStem;  // empty: the database's name less ".sqlite", then "-best"
  int threads = 0;       // 0: every core this process may use
};

struct EvolveOutcome {
  int64_t individuals = 0;
  int64_t before = 0;  // taken from the database
  int64_t ran = 0;
  double seconds = 0.0;
  std::string best;  // what the best was and how bugrun runs it
};

std::string runEvolution(const EvolveRequest& request, EvolveOutcome& outcome);

// The stem of the best network's files for a database path.
std::string defaultBestStem(const std::string& dbPath);

}  // namespace bugsweep
