// Waiting for one key before printing. The lister opens no window, so the
// key comes from standard input: on a terminal one keystroke (no Enter
// needed, not echoed), otherwise one byte; the end of input counts as a key.
#pragma once

namespace lister {

enum class KeyResult { pressed, interrupted };

// Blocks until a key; interrupted when the key was Ctrl-C on a terminal.
KeyResult waitForAnyKey();

}  // namespace lister
