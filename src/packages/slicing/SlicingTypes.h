#pragma once

namespace slicing {

// Registers the knife and the cut targets with the engine, for scene files and by-name use.
void RegisterSlicingTypes();

}  // namespace slicing
