// A figure drawn once on a PNG surface and once on an SVG surface by the same
// drawing function, each file written whole through a temporary file and
// renamed over its name.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace bug::figures {

using DrawFigure = std::function<void(cairo_t*)>;

// Writes base.png (width x height pixels) and base.svg (width x height
// points). Returns "" or a one-line message naming the file.
std::string writeFigure(const std::string& base, int width, int height, const DrawFigure& draw);

}  // namespace bug::figures
