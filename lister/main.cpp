// The lister program: prints the parameter listing of a neuron file.
//   lister file
// Exit status 0 when the listing was printed; 1 otherwise, with the reason
// on standard error (wrong argument count, a file that cannot be opened or is
// damaged, a printer that failed); 130 for Ctrl-C at the prompt. The prompt
// goes to standard output, or to standard error when the listing itself goes
// to standard output.
#include <cstdio>
#include <memory>
#include <string>

#include "lister/any_key.h"
#include "lister/listing.h"
#include "platform/printer.h"
#include "platform/program_info.h"
#include "platform/same_file.h"
#include "platform/standard_streams.h"
#include "simulator/files/neuron_file.h"

namespace {

constexpr const char* kProgram = "lister";
constexpr const char* kUsage =
    "usage: lister FILE\n"
    "  prints the parameter listing of the neuron file FILE after a key is pressed;\n"
    "  the listing goes to lp, or to the file that BUG_PRINTER names (- for standard output)\n"
    "  lister --help | --version\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

int list(const std::string& path) {
  // The simulator's own tables, so that every file it writes lists whole.
  auto network = std::make_unique<bug::Network>();
  const bug::ReadResult read = bug::readNeuronFile(path, *network);
  if (read.status == bug::ReadStatus::cannotOpen) return fail(read.message);
  if (read.status == bug::ReadStatus::invalid) return fail(read.message + " (" + path + ")");
  if (!lister::connectionListsEnd(*network)) {
    return fail("Damaged neuron file: a connection list goes round in a circle (" + path + ")");
  }
  const std::string setting = platform::printerSetting();
  const bool listingOnStandardOutput = setting == "-";
  if (!setting.empty() && !listingOnStandardOutput && platform::sameFile(setting, path)) {
    return fail("BUG_PRINTER " + setting + " would overwrite the neuron file " + path);
  }
  std::FILE* prompt = listingOnStandardOutput ? stderr : stdout;
  std::fputs("Prepare printer (LPT1) and press any key\n", prompt);
  std::fflush(prompt);
  if (lister::waitForAnyKey() == lister::KeyResult::interrupted) return 130;

  platform::Printer printer = platform::openPrinter();
  if (!printer.stream) return fail(printer.error);
  lister::printListing(printer, path, *network);
  if (!platform::closePrinter(printer)) return fail(printer.error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (platform::answersInfoOption(argc, argv, kProgram, kUsage)) {
    return platform::finishStandardStreams(kProgram, 0);
  }
  const int status =
      argc == 2 ? list(argv[1]) : fail("Give one neuron file: lister FILE (lister --help)");
  return platform::finishStandardStreams(kProgram, status);
}
