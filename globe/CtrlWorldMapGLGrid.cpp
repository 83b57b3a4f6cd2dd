// The grid lines of the map control: the sets its owner hands in, each
// compiled into a main list and an axis list when it is first drawn, rebuilt
// only when the set's record changes, and drawn last of the map's layers
// (see UMapGridLines for the lines of a set and the order of the lists).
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
    // A line of one colour gets it once, before its glBegin: set outside a
    // strip, the colour goes into the list as a state change and the strip's
    // vertices hold their positions only; a colour set inside the strip
    // would be stored with every vertex. A run of lines of one colour shares
    // one such change. A line whose colour runs with the latitude (the
    // meridians of a set of two colours) keeps a colour per vertex, and so do
    // the lines of a dashed set: Mesa compiles the strips of one run of
    // vertices into separate segments, each starting the stipple pattern
    // afresh, but keeps a strip that stands alone (between two colour
    // changes) whole, its pattern running along it: other dots.
    const bool dashed = ASet.Stipple != 0;
    bool colored = false;
    TColorRGBA last;
    const auto setColor = [&colored, &last](const TColorRGBA& AColor) {
        if (!colored || AColor != last)
            glColor4f(AColor.R, AColor.G, AColor.B, AColor.A);
        colored = true;
        last = AColor;
    };
    for (const TGridPolyline& line : ALines) {
        TColorRGBA one;
        const bool oneColor = !dashed && GridLineOneColor(ASet, line, one);
        if (oneColor)
            setColor(one);
        glBegin(GL_LINE_STRIP);
        for (const TLatLon& p : line) {
            if (!oneColor) {
                const TColorRGBA c = GridVertexColor(ASet, p.Latitude);
                glColor4f(c.R, c.G, c.B, c.A);
                last = c;
            }
            glVertex3d(SphereX(p.Latitude, p.Longitude), SphereY(p.Latitude, p.Longitude),
                       SphereZ(p.Latitude, p.Longitude));
        }
        glEnd();
        // After a strip of vertex colours the current colour is its last
        // vertex's, which the next line compares with.
        colored = colored || !line.empty();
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

    std::vector<bool> drawn(count, true);
    if (GridLinesDrawn)
        for (size_t i = 0; i < count; ++i)
            drawn[i] = GridLinesDrawn(int(i));
    for (const TGridDrawStep& step : GridDrawPlan(FGridLines, drawn)) {
        // A set is compiled when it is first drawn: the fine sets of the
        // deep zooms would hold most of the grid's memory from the start.
        const size_t i = size_t(step.Index);
        if (FGridLists[i] == 0 || !SameGridLines(FGridListSets[i], FGridLines[i]))
            CompileGridLines(step.Index);
        glCallList(FGridLists[i]);
        if (step.WithAxis)
            glCallList(FGridAxisLists[i]);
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
