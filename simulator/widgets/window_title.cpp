/*
 * Joins the program's title and its notes into one string, leaving no separator for empty notes.
 */
#include "simulator/widgets/window_title.h"

namespace bug {

std::string windowTitle(std::initializer_list<std::string_view> notes) {
  std::string title = kProgramTitle;
  for (std::string_view note : notes) {
    if (note.empty()) continue;
    title += " - ";
    title += note;
  }
  return title;
}

}  // namespace bug
