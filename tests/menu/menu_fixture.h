// Drives the main menu through the headless backend: keys typed as text
// ("\r" Enter, "\x1b" Esc), then either to the end (the keys must finish with
// q) or until the script is used up, to look at the screen mid-command.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/headless/headless_backend.h"
#include "simulator/menu/session.h"

namespace bug {

class MenuTest : public ::testing::Test {
 protected:
  platform::HeadlessBackend backend;
  platform::Platform platform{backend};
  std::unique_ptr<Session> session = std::make_unique<Session>(platform);
  World& world() { return session->trial.world; }

  void runToQuit(const std::string& keys) {
    backend.typeText(keys);
    runMainMenu(*session);
    EXPECT_EQ(backend.pendingEntries(), 0u) << "keys left after q";
  }
  void runUntilKeysEnd(const std::string& keys) {
    backend.typeText(keys);
    EXPECT_THROW(runMainMenu(*session), platform::ScriptExhausted);
  }
  std::string row(int r) { return platform::rowText(platform.screen, r); }
  // The row from column 1 without its trailing blanks.
  std::string text(int r) {
    std::string s = row(r);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

}  // namespace bug
