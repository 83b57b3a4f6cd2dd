// The map's parts that the control's drawing order calls and that are drawn
// by their own units: each method below is a step of DoDrawScene or
// DrawScene (see CtrlWorldMapGL.cpp for the order). A part that has no unit
// yet draws nothing; filling one in means moving it out of this file into the
// unit that draws it.
#include "globe/CtrlWorldMapGL.h"
