#pragma once

namespace corvane {

// Registers the images and help pages compiled into the program; safe to call more than once.
void EnsureResources();

} // namespace corvane
