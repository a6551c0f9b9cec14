/*
 * Opens a printer, prints formatted text, closes it and compares the bytes that arrive.
 * BUG_PRINTER selects a file or, as "-", standard output; when it is unset the text goes to the lp
 * command found on PATH. Both variables belong to the whole process, so a test that left them
 * changed would redirect the next one.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test sets BUG_PRINTER (and for the spooler PATH) and restores them.
struct PrinterTest : ::testing::Test {
  fs::path directory;
  // Saved when the fixture is constructed, before a test can replace it; the check is needed
  // because a std::string must not be built from null.
  std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  void SetUp() override {
    directory = fs::temp_directory_path() /
                ("printer_test_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  void TearDown() override {
    unsetenv("BUG_PRINTER");
    setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(directory);
  }
  // A file that cannot be opened reads as an empty string.
  std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A stand-in spooler on PATH: copies its input to a file and exits with status.
  void fakeSpooler(int status) {
    fs::path script = directory / "lp";
    // The script names /bin/cat in full because PATH will hold nothing but the test directory. The
    // temporary stream closes at the end of the statement, so the script is complete before it is
    // run.
    std::ofstream(script) << "#!/bin/sh\n/bin/cat > '" << (directory / "spooled").string()
                          << "'\nexit " << status << "\n";
    fs::permissions(script, fs::perms::owner_all);
    // Replaces PATH instead of extending it, so a real lp cannot be started.
    setenv("PATH", directory.c_str(), 1);
  }
};

// The form feed and the byte 0xFF would expose any translation on the way. The space after \xff
// also ends the hex escape, which would otherwise take in the "e".
const std::string kListing = std::string("Name: N1\n\f\xff end\n");

TEST_F(PrinterTest, FileReceivesTheBytesUnchanged) {
  fs::path file = directory / "listing.txt";
  // If the file were not truncated on opening, the tail of this longer text would remain after the
  // listing.
  std::ofstream(file) << "older contents that are longer than the listing\n";
  setenv("BUG_PRINTER", file.c_str(), 1);
  Printer printer = openPrinter();
  ASSERT_NE(printer.stream, nullptr) << printer.error;
  EXPECT_FALSE(printer.spooler);
  printFormatted(printer, "Name: %s\n\f%c end\n", "N1", '\xff');
  EXPECT_TRUE(closePrinter(printer));
  EXPECT_EQ(contents(file), kListing);
}

TEST_F(PrinterTest, DashMeansStandardOutput) {
  setenv("BUG_PRINTER", "-", 1);
  testing::internal::CaptureStdout();
  Printer printer = openPrinter();
  ASSERT_EQ(printer.stream, stdout);
  // The double nearest to 1.005 lies slightly below it, hence 1.00 and not 1.01.
  printFormatted(printer, "%-6s|%.2f\n", "ab", 1.005);
  EXPECT_TRUE(closePrinter(printer));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ab    |1.00\n");
}

TEST_F(PrinterTest, UnopenableFileGivesAnError) {
  setenv("BUG_PRINTER", (directory / "missing" / "x").c_str(), 1);
  Printer printer = openPrinter();
  EXPECT_EQ(printer.stream, nullptr);
  EXPECT_NE(printer.error.find("cannot open"), std::string::npos) << printer.error;
  // Printing without a stream must be harmless; the failure shows again in the result of
  // closePrinter.
  printFormatted(printer, "ignored");
  EXPECT_FALSE(closePrinter(printer));
}

TEST_F(PrinterTest, SpoolerGetsTheBytesOnItsInput) {
  fakeSpooler(0);
  Printer printer = openPrinter();
  ASSERT_NE(printer.stream, nullptr) << printer.error;
  EXPECT_TRUE(printer.spooler);
  printFormatted(printer, "Name: %s\n\f%c end\n", "N1", '\xff');
  EXPECT_TRUE(closePrinter(printer)) << printer.error;
  EXPECT_EQ(contents(directory / "spooled"), kListing);
}

TEST_F(PrinterTest, SpoolerFailureIsReported) {
  fakeSpooler(1);
  Printer printer = openPrinter();
  // The command does start here; its exit status is known only once closePrinter has waited for
  // it.
  ASSERT_NE(printer.stream, nullptr) << printer.error;
  printFormatted(printer, "x\n");
  EXPECT_FALSE(closePrinter(printer));
  EXPECT_FALSE(printer.error.empty());

  // This directory is never created, so no lp is found and openPrinter itself must report the
  // error.
  setenv("PATH", (directory / "empty").c_str(), 1);
  printer = openPrinter();
  EXPECT_EQ(printer.stream, nullptr);
  EXPECT_NE(printer.error.find("cannot start lp"), std::string::npos) << printer.error;
}

}  // namespace
}  // namespace platform
