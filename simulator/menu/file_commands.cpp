// R and W: reading and writing the neuron file and the environment file.
#include "platform/console.h"
#include "platform/keys.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/neuron_file.h"
#include "simulator/menu/commands.h"
#include "simulator/widgets/field_input.h"
#include "simulator/widgets/window_title.h"

namespace bug {
namespace {

constexpr int kNameLimit = 38;  // file names of at most 37 characters
constexpr int kMessageRow = 2;

void writePrompt(platform::Screen& screen, const std::string& text) {
  platform::gotoXY(screen, 1, 1);
  platform::writeText(screen, text);
}

enum class Answer { leave, skip, read };

// The window title's note while a question is asked again because its file
// did not open (the screen shows the same prompt as before); the plain title
// comes back when the question is answered.
struct NotOpenedNote {
  platform::Platform& platform;
  bool shown = false;
  void show(const std::string& name) {
    // On purpose: "What the window title tells" (docs/behaviour-on-purpose.md).
    platform.backend.setTitle(windowTitle(
        {formatText("could not open \"%s\": type another name, or Esc", name.c_str())}));
    shown = true;
  }
  void clear() {
    if (shown) platform.backend.setTitle(kProgramTitle);
    shown = false;
  }
  ~NotOpenedNote() { clear(); }
};

// Asks for a file name until one reads (read), or until Esc (leave) or Enter
// (skip). A file that does not open is asked for again without a word on the
// screen (the title says it), a damaged one after its message; neither
// changes anything.
template <typename Read>
Answer askAndRead(platform::Platform& platform, const char* prompt, int column, std::string& typed,
                  Read read) {
  NotOpenedNote note{platform};
  for (;;) {
    writePrompt(platform.screen, std::string(prompt) + std::string(39, ' '));
    uint8_t character = platform::characterCode(waitForKeyAt(platform, column, 1));
    if (character == platform::kEsc || character == platform::kEnter) {
      takeKey(platform);
      return character == platform::kEsc ? Answer::leave : Answer::skip;
    }
    typed = readLine(platform, kNameLimit);
    ReadResult result = read(typed);
    if (result.status == ReadStatus::ok) return Answer::read;
    if (result.status == ReadStatus::cannotOpen) {
      note.show(typed);
    } else {
      note.clear();
      showMessageAndWait(platform, kMessageRow, result.message);
    }
  }
}

// Settles the file name for a save: the current one when the user keeps it,
// otherwise a typed one, which becomes the current name at once.
void chooseSaveName(platform::Platform& platform, const char* offer, std::string& name) {
  platform::gotoXY(platform.screen, 1, 1);
  if (!name.empty()) {
    platform::writeText(platform.screen, formatText(offer, name.c_str()));
    if (askYesNo(platform)) return;
  }
  writePrompt(platform.screen, "Enter file spec:" + std::string(38, ' '));
  platform::gotoXY(platform.screen, 18, 1);
  name = readLine(platform, kNameLimit);
}

void reportSave(platform::Platform& platform, const std::string& error) {
  if (!error.empty()) showMessageAndWait(platform, kMessageRow, error);
}

}  // namespace

void readFilesCommand(Session& session) {
  platform::Platform& platform = session.platform;
  Trial& trial = session.trial;
  std::string typed;
  Answer answer =
      askAndRead(platform, "Enter neuron file spec:", 25, typed,
                 [&](const std::string& path) { return readNeuronFile(path, trial.network); });
  if (answer == Answer::leave) return;
  if (answer == Answer::read) {
    session.neuronFileName = typed;
    platform::gotoXY(platform.screen, 37, 8);
    platform::writeFormatted(platform.screen, "Neuron file: %s%32s", typed.c_str(), "");
  }

  // Enter leaves here as Esc does.
  if (askAndRead(platform, "Enter environment file spec:", 30, typed, [&](const std::string& path) {
        return readEnvironmentFile(path, trial.world, trial.settings.graphSpecs);
      }) == Answer::read)
    session.environmentFileName = typed;
}

void writeFilesCommand(Session& session) {
  platform::Platform& platform = session.platform;
  const Trial& trial = session.trial;
  writePrompt(platform.screen, "Write neuron file? ");
  if (askYesNo(platform)) {
    chooseSaveName(platform, "Save neurons to %s? ", session.neuronFileName);
    reportSave(platform, writeNeuronFile(session.neuronFileName, trial.network));
  }

  writePrompt(platform.screen, "Write environment file?" + std::string(36, ' '));
  platform::gotoXY(platform.screen, 1, 25);
  if (!askYesNo(platform)) return;
  chooseSaveName(platform, "Save environment to %s? ", session.environmentFileName);
  reportSave(platform, writeEnvironmentFile(session.environmentFileName, trial.world,
                                            trial.settings.graphSpecs));
}

}  // namespace bug
