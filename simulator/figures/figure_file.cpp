/*
 * Draws a figure into memory twice and writes a file only once its bytes are complete. drawn runs
 * the caller's function on a surface and reports cairo's error, and save either passes that on or
 * hands the bytes to replaceFile. The PNG comes first, and if it fails the SVG is not attempted.
 */
#include "simulator/figures/figure_file.h"

#include <cairo-svg.h>

#include <cstdint>
#include <vector>

#include "platform/atomic_file.h"

namespace bug::figures {
namespace {

// Cairo delivers its output in pieces, so each one is appended to the vector behind closure.
cairo_status_t collect(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::string drawn(cairo_surface_t* surface, const DrawFigure& draw) {
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  // A cairo context keeps its first error, so one check after drawing covers every call, and also
  // a surface that could not be created.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  return status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status);
}

std::string save(const std::string& path, const std::vector<uint8_t>& bytes,
                 const std::string& problem) {
  if (!problem.empty()) return path + ": cannot draw the figure: " + problem;
  return platform::replaceFile(path, bytes);
}

}  // namespace

std::string writeFigure(const std::string& base, int width, int height, const DrawFigure& draw) {
  std::vector<uint8_t> png;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  std::string problem = drawn(image, draw);
  if (problem.empty() &&
      cairo_surface_write_to_png_stream(image, collect, &png) != CAIRO_STATUS_SUCCESS) {
    problem = "cannot encode the PNG";
  }
  cairo_surface_destroy(image);
  if (std::string error = save(base + ".png", png, problem); !error.empty()) return error;

  std::vector<uint8_t> svg;
  cairo_surface_t* vector = cairo_svg_surface_create_for_stream(collect, &svg, width, height);
  cairo_svg_surface_restrict_to_version(vector, CAIRO_SVG_VERSION_1_1);
  problem = drawn(vector, draw);
  // Finishing flushes the rest of the SVG to collect, so it must come before svg is saved, and the
  // status is read again because writing can fail here.
  cairo_surface_finish(vector);
  if (problem.empty() && cairo_surface_status(vector) != CAIRO_STATUS_SUCCESS) {
    problem = cairo_status_to_string(cairo_surface_status(vector));
  }
  cairo_surface_destroy(vector);
  return save(base + ".svg", svg, problem);
}

}  // namespace bug::figures
