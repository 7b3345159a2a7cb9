#pragma once
// Applying one edit transform to the selected objects of a project, the way the typed fields and the mouse
// editing of the 3D view do: every object is placed at its start matrix followed by the edit, so an edit in
// progress can be re-applied on every update without piling up.

#include "slicer/geometry/M44f.h"

class Project;

// Places every selected object (every object when all is set) whose startMatrix followed by edit differs from
// its matrix through Obj::transformWithRestriction (an object whose bottom centre would land 1000 or more from
// the origin stays as it is). Support bars follow a pure sideways move; any rotation, scale or height change
// removes the moved objects' bars.
void transformSelection(Project& project, const M44f& edit, bool all);
// True when a selected object's matrix differs from its startMatrix in any element (NaN counts as different).
bool selectionTransformChanged(const Project& project);
// Every object's startMatrix becomes its matrix: the start of a new edit.
void copyStartMatrices(Project& project);
