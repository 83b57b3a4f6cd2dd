#pragma once
// Bookmarks: named places that the user keeps on the map, and the store that
// holds them with their file "halvex.bookmarks.json". Besides the user's
// bookmarks the store carries temporary ones: the points of the measurement
// that the map is drawing, shown, hovered and edited like bookmarks but never
// saved. The routines around bookmarks that the main window, the map control
// and the bookmark windows share live here too.
#include "foundation/UExceptions.h"

#include <QList>
#include <QString>
#include <functional>

// A coordinate as the program's files hold it: rounded to 8 decimal places,
// halves to even, on the decimal number (the value's shortest text, the
// number as the user typed and sees it), so 47.123456785 is a half and gives
// 47.12345678, 47.123456787 gives 47.12345679 and 0.000000015 gives 2E-8.
// Values that are not finite come back unchanged.
double RoundTo8Decimals(double V);

// The file name of the store, kept in the folder of the user configuration.
inline constexpr const char16_t* BookmarkFileName = u"halvex.bookmarks.json";
// The store's file beside the user configuration file AConfigFileName.
QString BookmarkStoreFileName(const QString& AConfigFileName);

struct TBookmark
{
    QString Name;
    QString Comment; // may hold line breaks
    double Lat = 0;  // degrees, north positive
    double Lon = 0;  // degrees, east positive
    bool Temporary = false; // a point of the measurement; never written to a file
};
using TBookmarkArray = QList<TBookmark>;

class TBookmarkStore;

// Moving a temporary bookmark: its index among the temporary ones, the new position.
using TBookmarkMoveProc = std::function<void(int AIndex, double ALat, double ALon)>;
// Centring the map on a bookmark (given to the bookmark windows).
using TBookmarkCenterProc = std::function<void(double ALat, double ALon)>;
// A change of the store; the store is the sender.
using TBookmarkNotifyEvent = std::function<void(TBookmarkStore& Sender)>;

// A bookmark file that cannot be read or holds no list of bookmarks.
HALVEX_DECLARE_EXCEPTION(EBookmarkFile, Exception);

// The bookmarks of the program. Indexes run over the user bookmarks first
// (0 .. UserCount-1), then over the temporary ones (UserCount .. Count-1).
// Every change saves the user bookmarks to the store's own file (when it has
// one) and then calls OnChange and OnListChange; BeginUpdate/EndUpdate gather
// the changes of a batch into one save and one notification.
class TBookmarkStore
{
public:
    // Keeps the file name; nothing is read. An empty name never saves.
    explicit TBookmarkStore(QString AFileName);

    // Reads the store's own file. A missing file changes nothing; an
    // unreadable one is logged, copied to the name + ".bad" and the store
    // starts empty. Never saves.
    void LoadDefault();
    // Reads a bookmark file chosen by the user, replacing the user bookmarks
    // or appending to them; saves and notifies. Returns the number read.
    // Raises EBookmarkFile, and the store is then unchanged.
    int LoadFromFile(const QString& AFileName, bool AAdd);
    // Writes the user bookmarks to a file (its folder is made when missing).
    // Raises EInOutError when the file cannot be written; the old file stays.
    void SaveToFile(const QString& AFileName) const;

    TBookmarkArray All() const;
    TBookmarkArray UserBookmarks() const { return FUser; }
    // The bookmark at an index of the joint range; raises
    // EArgumentOutOfRangeException outside 0 .. Count-1.
    TBookmark GetItem(int AIndex) const;

    int Add(const TBookmark& ABookmark);
    void Replace(int AIndex, const TBookmark& ABookmark);
    void Delete(const QList<int>& AIndexes);
    void Clear();
    void ReplaceAll(const TBookmarkArray& ABookmarks);
    void SetTemporary(const TBookmarkArray& APoints);

    void BeginUpdate();
    void EndUpdate();

    const QString& FileName() const { return FFileName; }
    int Count() const { return int(FUser.size() + FTemp.size()); }
    int UserCount() const { return int(FUser.size()); }

    TBookmarkNotifyEvent OnChange;
    TBookmarkNotifyEvent OnListChange;
    TBookmarkMoveProc OnMoveTemporary;
    // Told the message when a change could not be saved to the store's file
    // (after the log line), so that the user can be told.
    std::function<void(const QString& AMessage)> OnSaveFailed;

private:
    void Changed(bool ASave);
    void Notify();

    TBookmarkArray FUser;
    TBookmarkArray FTemp;
    QString FFileName;
    int FUpdating = 0;
    bool FChangedWhileUpdating = false;
    bool FSaveWhileUpdating = false;
};

TBookmark MakeBookmark(const QString& AName, double ALat, double ALon, const QString& AComment);

// "Bookmark N" with N from the list's length + 1 up, the first that no
// bookmark of the list has (ignoring case).
QString NextBookmarkName(const TBookmarkArray& ABookmarks);
// AName, or AName + " (2)", " (3)" ... : the first that no user bookmark of
// the list has (ignoring case).
QString UniqueBookmarkName(const TBookmarkArray& ABookmarks, const QString& AName);
// The index of the bookmark nearest to the position within ARadiusKm, -1 when
// none; on equal distances the later bookmark wins.
int NearestBookmark(const TBookmarkArray& ABookmarks, double ALat, double ALon, double ARadiusKm);
// The haversine distance in kilometres on a sphere of diameter 12742.0176 km:
// the distance model of the hit tests of bookmarks and symbols.
double GreatCircleKm(double ALat1, double ALon1, double ALat2, double ALon2);
// The hover text of a bookmark: its name, its position and its comment.
QString BookmarkHint(const TBookmark& ABookmark);
// Reads a latitude (ALatitude True, limit 90) or longitude (limit 180) typed
// by the user: decimal degrees with a point or a comma, or degrees, minutes
// and seconds with an optional hemisphere letter. AValue holds the value
// read, also when it is refused for its size, and 0 when the text could not
// be read.
bool ParseCoordinateText(const QString& AText, bool ALatitude, double& AValue);

// The bookmark file text (UTF-8 JSON) of the user bookmarks of the list.
QByteArray BookmarksToJSON(const TBookmarkArray& ABookmarks);
// Reads a bookmark file text; ASkipped counts the entries without a valid
// position. Raises EBookmarkFile for a text that is not JSON or holds no list.
TBookmarkArray ParseBookmarksJSON(const QByteArray& AText, int& ASkipped);
