#pragma once
// The vector templates live in the common library (its boxes are written in them); the slicer's
// geometry code includes them from here.
#include "common/TarnVector.h"
