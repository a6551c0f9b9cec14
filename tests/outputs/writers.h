// Every writer of every program, as a command that replaces an earlier
// output in a scratch folder that holds the example walker's files.
#pragma once

#include <string>
#include <vector>

#include "program_run.h"

namespace outputs {

enum class OutputKind {
  whole,   // replaced whole or left as it was
  stream,  // a recording: a header and whole groups of frames
};

struct Writer {
  const char* name;
  std::string command;  // run in the scratch folder
  const char* output;   // the file it writes, in the folder
  OutputKind kind;
};

inline const char* const kEarlier = "earlier output, which a failed write must keep\n";

// Copies the walker's network, environment and source into the folder.
inline void copyInputs(const Scratch& scratch) {
  const fs::path built = EXAMPLES_BUILD_DIR;
  fs::copy_file(built / "walker.nrn", scratch.dir / "walker.nrn");
  fs::copy_file(built / "walker.env", scratch.dir / "walker.env");
  fs::copy_file(fs::path(EXAMPLES_SOURCE_DIR) / "walker.net", scratch.dir / "walker.net");
  fs::copy_file(fs::path(EXAMPLES_SOURCE_DIR) / "walker.arena", scratch.dir / "walker.arena");
}

inline std::vector<Writer> allWriters(int ticks) {
  const std::string run =
      program("bugrun") + " walker.nrn walker.env --seed 7 --ticks " + std::to_string(ticks);
  return {
      {"bugrun --csv", run + " --csv out.csv", "out.csv", OutputKind::whole},
      {"bugrun --screenshot", run + " --screenshot out.png", "out.png", OutputKind::whole},
      {"bugrun --record", run + " --record out.sav", "out.sav", OutputKind::stream},
      {"bugrun --video", run + " --video out.mp4", "out.mp4", OutputKind::whole},
      {"bugrun --metrics", run + " --metrics out.json", "out.json", OutputKind::whole},
      {"bugnet compile network", program("bugnet") + " compile walker.net out.nrn", "out.nrn",
       OutputKind::whole},
      {"bugnet compile environment", program("bugnet") + " compile walker.arena out.env", "out.env",
       OutputKind::whole},
      {"lister to a file", "BUG_PRINTER=out.txt " + program("lister") + " walker.nrn", "out.txt",
       OutputKind::whole},
  };
}

}  // namespace outputs
