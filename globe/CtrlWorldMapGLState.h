#pragma once
// The GL state of drawing in client pixels over the finished map (bookmarks,
// fleet units, the north arrow, an editor's overlay): saved on entry and put
// back when the scope ends, also when the drawing raises.
#include <GL/gl.h>

class TClientOverlayState
{
public:
    TClientOverlayState()
    {
        glGetIntegerv(GL_DEPTH_FUNC, &FDepthFunc);
        glGetFloatv(GL_LINE_WIDTH, &FLineWidth);
        glGetFloatv(GL_POINT_SIZE, &FPointSize);
        FCulling = glIsEnabled(GL_CULL_FACE);
        FTexturing = glIsEnabled(GL_TEXTURE_2D);
        FBlending = glIsEnabled(GL_BLEND);
    }
    ~TClientOverlayState()
    {
        glLineWidth(FLineWidth);
        glPointSize(FPointSize);
        glDepthFunc(GLenum(FDepthFunc));
        Restore(GL_CULL_FACE, FCulling);
        Restore(GL_TEXTURE_2D, FTexturing);
        Restore(GL_BLEND, FBlending);
    }
    TClientOverlayState(const TClientOverlayState&) = delete;
    TClientOverlayState& operator=(const TClientOverlayState&) = delete;

    // Flat, blended drawing that the globe's depth does not hide; the caller
    // has set the client-pixel projection.
    static void Enter()
    {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_ALWAYS);
    }

private:
    static void Restore(GLenum ACap, bool AOn)
    {
        if (AOn)
            glEnable(ACap);
        else
            glDisable(ACap);
    }
    GLint FDepthFunc = GL_LESS;
    GLfloat FLineWidth = 1;
    GLfloat FPointSize = 1;
    bool FCulling = false;
    bool FTexturing = false;
    bool FBlending = false;
};
