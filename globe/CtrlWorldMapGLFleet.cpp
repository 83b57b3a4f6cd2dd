// The fleet units of the map control: small markers in client pixels over
// the finished map, each turned along its heading on the screen, with its
// name beside it when fleet names are shown. Shapes, sizes and the heading
// maths are in UMapFleetUnits.
#include "globe/CtrlWorldMapGL.h"
#include "globe/CtrlWorldMapGLState.h"
#include "globe/UMapFleetUnits.h"

#include <GL/gl.h>
#include <array>
#include <utility>

namespace {

// Reads red from the lowest byte of AColor, then green, then blue. AFactor scales only these three
// channels, so a darker shade keeps the same opacity.
void UnitColor(TColor AColor, double AFactor, double AAlpha)
{
    glColor4d((AColor & 0xFF) / 255.0 * AFactor, ((AColor >> 8) & 0xFF) / 255.0 * AFactor,
              ((AColor >> 16) & 0xFF) / 255.0 * AFactor, AAlpha);
}

} // namespace

void TBaseWorldMapGL::DrawFleetUnits()
{
    if (FFleetUnits.isEmpty() || !PartDrawn(mpFleetUnits))
        return;
    const double s = FleetShapeUnit(FFontsPPI);
    const bool names = PartDrawn(mpFleetNames);

    // The projection matrix is copied before InitClientMode replaces it. Every unit's client
    // position and heading is worked out from this copy while the drawing itself runs in client
    // mode.
    InitProjectionMode();
    std::array<double, 16> projection{};
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    const TClientOverlayState saved;
    InitClientMode(0, 0);
    TClientOverlayState::Enter();
    glListBase(FontList(FFleetNameFont));

    const double w = width(), h = height();
    for (const TMapUnit& unit : std::as_const(FFleetUnits)) {
        double x = 0, y = 0;
        // A unit for which no client position is found is skipped whole, its name included.
        if (!FleetUnitClient(projection, w, h, unit.Lat, unit.Lon, x, y))
            continue;
        const TPlanePoint heading = FleetHeading(projection, unit.Lat, unit.Lon, unit.Course);
        const TFleetShape& shape = FleetUnitShape(unit.Kind, std::isfinite(unit.Course));
        const double alpha = FleetUnitAlpha(unit.Faded);
        const auto vertex = [&](const TPlanePoint& P) {
            const TPlanePoint c = FleetShapePoint(x, y, s, heading, P.X, P.Y);
            glVertex3d(c.X, c.Y, 0.5);
        };

        UnitColor(unit.Color, 1, alpha);
        for (const std::vector<TPlanePoint>& piece : shape.Pieces) {
            // A fan fills correctly only if its first vertex sees the whole piece, so a concave
            // shape has to come as several pieces.
            glBegin(GL_TRIANGLE_FAN);
            for (const TPlanePoint& p : piece)
                vertex(p);
            glEnd();
        }
        glLineWidth(1.5f);
        // The outline is the unit's own colour at 45 percent: a channel of 200 becomes 90.
        UnitColor(unit.Color, 0.45, alpha);
        glBegin(GL_LINE_LOOP);
        for (const TPlanePoint& p : shape.Outline)
            vertex(p);
        glEnd();

        if (names && !unit.Name.isEmpty()) {
            // glRasterPos latches the current colour, so the full colour must be set again before
            // it, or the name would take the outline's dark shade.
            UnitColor(unit.Color, 1, alpha);
            const TPlanePoint at = FleetNamePosition(x, y, FFontsPPI);
            glRasterPos3d(at.X, at.Y, 0.5);
            GLTextOut(unit.Name);
        }
    }

}
