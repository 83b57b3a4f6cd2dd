// Display-list numbers: the control's pool numbers its lists itself, while
// other lists of the control take theirs from the GL name generator, which
// hands out the number after the highest list in use. Neither may compile
// over a list of the other.
#include "MapWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using testsupport::TMapWindow;

namespace {

class TListMap : public testsupport::TTestMap
{
public:
    using TTestMap::TTestMap;
    using TBaseWorldMapGL::AllocTileList;
    using TBaseWorldMapGL::FreeTileList;
};

// A list that sets the current colour to (AValue / 1000, 0, 0, 1), and what
// a list sets it to.
void CompileMarker(quint32 AList, int AValue)
{
    glNewList(AList, GL_COMPILE);
    glColor4f(float(AValue) / 1000, 0, 0, 1);
    glEndList();
}

int MarkerOf(quint32 AList)
{
    glColor4f(1, 1, 1, 1);
    glCallList(AList);
    GLfloat color[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, color);
    return int(std::lround(color[0] * 1000));
}

} // namespace

TEST(MapDisplayLists, PoolAndGeneratedListsNeverShareANumber)
{
    TMapWindow window(200, 200);
    // The window's control is replaced by one that opens the pool.
    auto* map = new TListMap(&window.Window);
    map->setGeometry(0, 0, 200, 200);
    map->show();
    for (int i = 0; i < 100 && !map->IsOpenGLReady(); ++i)
        QTest::qWait(20);
    ASSERT_TRUE(map->IsOpenGLReady());
    map->makeCurrent();
    while (glGetError() != GL_NO_ERROR) {
    }

    struct TList
    {
        quint32 Number;
        int Marker;
    };
    std::vector<TList> lists;
    int marker = 1;
    auto pool = [&](int ACount) {
        for (int i = 0; i < ACount; ++i) {
            const quint32 n = map->AllocTileList();
            CompileMarker(n, marker);
            lists.push_back({n, marker++});
        }
    };
    auto generated = [&](int ACount) {
        const quint32 first = glGenLists(ACount);
        ASSERT_NE(first, 0u);
        for (int i = 0; i < ACount; ++i) {
            CompileMarker(first + quint32(i), marker);
            lists.push_back({first + quint32(i), marker++});
        }
    };
    // Pool lists, then generated ones (which follow the pool's highest),
    // then more of each; freed pool numbers come back only while no one
    // else took them.
    pool(3);
    generated(2);
    pool(3);
    generated(1);
    quint32 freed = lists[1].Number;
    map->FreeTileList(freed);
    lists.erase(lists.begin() + 1);
    const size_t before = lists.size();
    pool(2);
    EXPECT_EQ(lists[before].Number, 2000001u) << "the freed number comes back first";
    const quint32 taken = lists.back().Number;
    quint32 slot = taken;
    map->FreeTileList(slot);
    EXPECT_EQ(slot, 0u);
    EXPECT_FALSE(glIsList(taken));
    lists.pop_back();
    CompileMarker(taken, 999); // someone else compiles a list of that number
    lists.push_back({taken, 999});
    pool(2);
    generated(2);
    pool(2);

    std::set<quint32> numbers;
    for (const TList& l : lists) {
        EXPECT_TRUE(numbers.insert(l.Number).second) << "list " << l.Number << " handed out twice";
        EXPECT_EQ(MarkerOf(l.Number), l.Marker) << "list " << l.Number << " compiled over";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    map->doneCurrent();
}
