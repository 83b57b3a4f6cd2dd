// The grid lines of the map control: the sets its owner hands in, each
// compiled into a main list and an axis list that are rebuilt only when the
// set's record changes, and drawn last of the map's layers (see
// UMapGridLines for the lines of a set and the order of the lists).
#include "globe/CtrlWorldMapGL.h"

#include <GL/gl.h>
#include <cmath>

namespace {

void GridLineStyleOn(const TMapGridLines& ASet)
{
    // A width of 0 or below is no width OpenGL takes; it would fail the
    // frame, so such a set is drawn one pixel wide.
    const float width = (std::isfinite(ASet.Width) && ASet.Width > 0) ? ASet.Width : 1.0f;
    glLineWidth(width);
    if (ASet.Stipple != 0) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(GLint(GridStippleFactor(ASet)), GLushort(ASet.Stipple));
    } else
        glDisable(GL_LINE_STIPPLE);
}

void GridLineStyleOff()
{
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1);
}

void EmitGridPolylines(const TMapGridLines& ASet, const std::vector<TGridPolyline>& ALines)
{
    for (const TGridPolyline& line : ALines) {
        glBegin(GL_LINE_STRIP);
        for (const TLatLon& p : line) {
            const TColorRGBA c = GridVertexColor(ASet, p.Latitude);
            glColor4f(c.R, c.G, c.B, c.A);
            glVertex3d(SphereX(p.Latitude, p.Longitude), SphereY(p.Latitude, p.Longitude),
                       SphereZ(p.Latitude, p.Longitude));
        }
        glEnd();
    }
}

} // namespace

void TBaseWorldMapGL::SetGridLines(const std::vector<TMapGridLines>& AValue)
{
    FGridLines = AValue;
    Repaint();
}

bool TBaseWorldMapGL::GridLinesPresent() const
{
    return !FGridLines.empty() || !FGridLists.empty();
}

void TBaseWorldMapGL::CompileGridLines(int AIndex)
{
    const size_t i = size_t(AIndex);
    const TMapGridLines& set = FGridLines[i];
    if (FGridLists[i] == 0)
        FGridLists[i] = glGenLists(1);
    if (FGridAxisLists[i] == 0)
        FGridAxisLists[i] = glGenLists(1);

    glNewList(FGridLists[i], GL_COMPILE);
    GridLineStyleOn(set);
    EmitGridPolylines(set, GridMainPolylines(set));
    GridLineStyleOff();
    glEndList();

    const std::vector<TGridPolyline> axis = GridAxisPolylines(set);
    glNewList(FGridAxisLists[i], GL_COMPILE);
    if (!axis.empty()) {
        GridLineStyleOn(set);
        EmitGridPolylines(set, axis);
        GridLineStyleOff();
    }
    glEndList();

    FGridListSets[i] = set;
}

void TBaseWorldMapGL::DrawGridLines()
{
    const size_t count = FGridLines.size();
    for (size_t i = count; i < FGridLists.size(); ++i) {
        if (FGridLists[i])
            glDeleteLists(FGridLists[i], 1);
        if (FGridAxisLists[i])
            glDeleteLists(FGridAxisLists[i], 1);
    }
    FGridLists.resize(count, 0);
    FGridAxisLists.resize(count, 0);
    FGridListSets.resize(count);

    for (size_t i = 0; i < count; ++i)
        if (FGridLists[i] == 0 || !SameGridLines(FGridListSets[i], FGridLines[i]))
            CompileGridLines(int(i));

    std::vector<bool> drawn(count, true);
    if (GridLinesDrawn)
        for (size_t i = 0; i < count; ++i)
            drawn[i] = GridLinesDrawn(int(i));
    for (const TGridDrawStep& step : GridDrawPlan(FGridLines, drawn)) {
        glCallList(FGridLists[size_t(step.Index)]);
        if (step.WithAxis)
            glCallList(FGridAxisLists[size_t(step.Index)]);
    }
}

void TBaseWorldMapGL::DeleteGridLists()
{
    for (size_t i = 0; i < FGridLists.size(); ++i) {
        if (FGridLists[i])
            glDeleteLists(FGridLists[i], 1);
        if (FGridAxisLists[i])
            glDeleteLists(FGridAxisLists[i], 1);
    }
    FGridLists.clear();
    FGridAxisLists.clear();
    FGridListSets.clear();
}
