#pragma once
// A layer script runs as a program while slicing. One that arrives from outside (a preset file, a G-code
// file's settings) is kept only when the user agrees; scripts already in a stored preset are the user's own.

#include "slicer/params/SlicerParams.h"

class QWidget;

// Asks about a script that no stored preset holds; No empties profile.LayerScript. Nothing is asked for a
// profile without a script.
void confirmForeignScript(SlicerParams& profile, const QString& presetName, QWidget* parent = nullptr);
