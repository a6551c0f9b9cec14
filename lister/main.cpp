// The lister program: prints the parameter listing of a neuron file.
//   lister file
// Exit status 0 when the listing was printed, 1 otherwise (wrong argument
// count and a file that cannot be opened end silently), 130 for Ctrl-C at
// the prompt.
#include <cstdio>
#include <memory>

#include "lister/any_key.h"
#include "lister/listing.h"
#include "platform/printer.h"
#include "simulator/files/neuron_file.h"

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  // The simulator's own tables, so that every file it writes lists whole.
  auto network = std::make_unique<bug::Network>();
  const bug::ReadResult read = bug::readNeuronFile(argv[1], *network);
  if (read.status == bug::ReadStatus::cannotOpen) return 1;
  if (read.status == bug::ReadStatus::invalid) {
    std::fprintf(stderr, "%s\n", read.message.c_str());
    return 1;
  }
  if (!lister::connectionListsEnd(*network)) {
    std::fprintf(stderr, "Damaged neuron file: a connection list goes round in a circle\n");
    return 1;
  }
  std::fputs("Prepare printer (LPT1) and press any key\n", stdout);
  std::fflush(stdout);
  if (lister::waitForAnyKey() == lister::KeyResult::interrupted) return 130;

  platform::Printer printer = platform::openPrinter();
  if (!printer.stream) {
    std::fprintf(stderr, "%s\n", printer.error.c_str());
    return 1;
  }
  lister::printListing(printer, argv[1], *network);
  if (!platform::closePrinter(printer)) {
    std::fprintf(stderr, "%s\n", printer.error.c_str());
    return 1;
  }
  return 0;
}
