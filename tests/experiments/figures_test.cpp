// The figures read back: the PNGs' sizes and a few pixels whose colour the
// layout fixes, the SVGs parsed as XML; a figure that cannot be written
// leaves what was there.
#include "simulator/figures/figures.h"

#include <cairo.h>
#include <expat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "experiment_support.h"
#include "scenes/scenes.h"
#include "simulator/experiments/run_trace.h"

namespace bug {
namespace {

namespace fs = std::filesystem;
using figures::Colour;

struct Picture {
  int width = 0;
  int height = 0;
  cairo_surface_t* surface = nullptr;
  explicit Picture(const fs::path& path) {
    surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      width = cairo_image_surface_get_width(surface);
      height = cairo_image_surface_get_height(surface);
    }
  }
  ~Picture() { cairo_surface_destroy(surface); }
  // The colour at the pixel of (x, y) on the page, as 0xRRGGBB.
  uint32_t at(double x, double y) const {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* row = reinterpret_cast<const uint32_t*>(data + stride * int(y));
    return row[int(x)] & 0xffffff;
  }
};

uint32_t rgb(Colour c) {
  return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// The root element's name, or "" when the file is not well-formed XML.
std::string svgRoot(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  std::string root;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &root);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char**) {
    auto* first = static_cast<std::string*>(data);
    if (first->empty()) *first = name;
  });
  const bool ok = XML_Parse(parser, xml.data(), int(xml.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok ? root : "";
}

struct Figures : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("bug_figures_" + std::to_string(getpid()));
  experiments::RunTrace trace;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The walker from the left of the arena, with a block and two food
    // patches, CMD traced over its last five seconds, a lift as its event.
    Trial trial;
    scenes::loadExample(trial, "walker");
    scenes::driveCommandNeuron(trial, 4.0f);
    trial.world.bug.x = 200.0f;
    trial.world.blockCount = 1;
    trial.world.blocks[0] = {600, 100};
    trial.world.patchCount = 2;
    trial.world.foodPatches[0] = {150, 150, 3000};
    trial.world.foodPatches[1] = {800, 750, 3000};
    const experiments::Experiment experiment =
        test::experimentOf(trial, 2000, {{experiments::ChangeKind::lift, "L1@6-7"}}, 1000);
    test::runExperiment(
        trial, experiment, [&](int64_t tick) { experiments::traceTick(trace, trial, tick); },
        [&] {
          experiments::startRunTrace(trace, trial, experiment.measured,
                                     {findNeuron(trial.network, "CMD")});
          trace.events = experiments::eventSeconds(experiment);
        });
    experiments::finishRunTrace(trace, trial);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Figures, PngsHaveTheirSizesAndKnownPixelsAndSvgsParse) {
  ASSERT_EQ(figures::writeFigures(dir.string(), trace), "");

  const Picture trajectory(dir / "trajectory.png");
  EXPECT_EQ(trajectory.width, figures::kTrajectoryWidth);
  EXPECT_EQ(trajectory.height, figures::kTrajectoryHeight);
  const figures::PlotArea arena = figures::trajectoryArea();
  EXPECT_EQ(trajectory.at(2, 2), 0xffffffu);
  EXPECT_EQ(trajectory.at(arena.px(700), arena.py(150)), rgb(figures::kBlockColour));
  EXPECT_EQ(trajectory.at(arena.px(150), arena.py(150)), rgb(figures::kPatchColour));
  EXPECT_EQ(trajectory.at(arena.px(200), arena.py(451)), rgb(figures::kStartColour));
  const experiments::PathPoint end = trace.path.back();
  ASSERT_GT(end.x, 260.0f) << "the walker walks off its start mark";
  EXPECT_EQ(trajectory.at(arena.px(end.x), arena.py(end.y)), rgb(figures::kEndColour));
  EXPECT_EQ(trajectory.at(arena.px(400), arena.py(800)), 0xffffffu);

  const Picture gait(dir / "gait.png");
  EXPECT_EQ(gait.width, figures::kGaitWidth);
  EXPECT_EQ(gait.height, figures::kGaitHeight);
  const figures::PlotArea chart = figures::gaitArea(trace);
  // L1, held up from 6 to 7 s, has no stance bar there; R3 has one
  // wherever its foot is down.
  EXPECT_EQ(gait.at(chart.px(6.5), figures::gaitRowCentre(chart, 0)), 0xffffffu);
  EXPECT_LT(figures::gaitRowCentre(chart, 5), figures::gaitRowCentre(chart, 0));
  bool stance = false;
  for (double t = 5.0; t < 10.0 && !stance; t += 0.01) {
    stance = gait.at(chart.px(t), figures::gaitRowCentre(chart, 5)) == rgb(figures::kStanceColour);
  }
  EXPECT_TRUE(stance);

  const Picture traces(dir / "traces.png");
  EXPECT_EQ(traces.width, figures::kTraceWidth);
  EXPECT_EQ(traces.height, 2 * figures::kTracePanelHeight);

  for (const char* name : {"trajectory.svg", "gait.svg", "traces.svg"}) {
    EXPECT_EQ(svgRoot(dir / name), "svg") << name;
  }
}

TEST_F(Figures, AFigureThatCannotBeWrittenLeavesWhatWasThere) {
  fs::create_directories(dir / "gait.png" / "inside");
  const std::string error = figures::writeFigures(dir.string(), trace);
  EXPECT_NE(error.find("gait.png"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(dir / "gait.png" / "inside"));
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "gait.png" || name.starts_with("trajectory.")) << name;
  }
}

}  // namespace
}  // namespace bug
