// The bookmark file: any text reads or raises EBookmarkFile; what the store
// writes reads back the same.
#include "FuzzSupport.h"
#include "mapdata/UBookmarks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    TBookmarkArray bookmarks;
    int skipped = 0;
    try {
        bookmarks = ParseBookmarksJSON(FuzzInput(AData, ASize), skipped);
    } catch (const EBookmarkFile&) {
        return 0;
    }
    const QByteArray written = BookmarksToJSON(bookmarks);
    TBookmarkArray back;
    try {
        back = ParseBookmarksJSON(written, skipped);
    } catch (const EBookmarkFile&) {
        FuzzCheck(false, "the written bookmark file does not read");
    }
    FuzzCheck(skipped == 0, "a written bookmark is skipped");
    FuzzCheck(BookmarksToJSON(back) == written, "the written bookmark file reads back otherwise");
    return 0;
}
