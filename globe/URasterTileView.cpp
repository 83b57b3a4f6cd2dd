/*
 * Picks the raster tiles that cover a globe view, keeps their textures within a fixed budget and
 * places the frame's credits. The camera form of FindTileView collects extra probes at the poles
 * and rim and passes them, with a projection callback, to the general form, which turns the scale
 * into a level and steps down until the tiles are few enough. TileTexture then serves one tile per
 * call, trying the cache before decoding and uploading. Its upload counter is the caller's, so
 * layers share one budget and the caller restarts it for each frame.
 */
#include "globe/URasterTileView.h"

#include "globe/UMapCamera.h"
#include "globe/UOSMTiles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

// A 1024 x 768 client at zoom 1 gives 1024 * pi / 256 = 12.57 tiles round the globe; log2 of that
// is 3.65, so level 4. A very small globe gives a negative level.
bool TileLevelForScale(int AWidth, int AHeight, double AZoomFactor, int& ALevel)
{
    const double pixels = double(std::max(AWidth, AHeight)) * AZoomFactor / 2 * 2 * kPi / 256;
    // The negated test also catches NaN. Zero or infinity would make log2 infinite, and converting
    // that to int is undefined.
    if (!(pixels > 0) || !std::isfinite(pixels))
        return false;
    // The default rounding mode rounds halves to even.
    ALevel = int(std::nearbyint(std::log2(pixels)));
    return true;
}

int TileColumn(double ALon, int ATilesPerSide)
{
    // Longitude 0 with 4 tiles per side gives column 2. Longitude 180 gives 4, one past the end,
    // and the clamp makes it 3.
    const double c = std::floor((ALon + 180) / 360 * ATilesPerSide);
    return int(std::clamp(c, 0.0, double(ATilesPerSide - 1)));
}

int TileRow(double ALat, int ATilesPerSide)
{
    // Tangent and secant grow without bound towards the poles, so the latitude is limited before
    // it is projected.
    const double phi = std::clamp(ALat, -kMaxTileLatitude, kMaxTileLatitude) * kPi / 180;
    const double r = std::floor((1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / kPi) / 2 * ATilesPerSide);
    return int(std::clamp(r, 0.0, double(ATilesPerSide - 1)));
}

double TileColumnLongitude(double AColumn, int ATilesPerSide)
{
    return AColumn / ATilesPerSide * 360 - 180;
}

double TileRowLatitude(double ARow, int ATilesPerSide)
{
    // Inverse of the projection in TileRow: row 0 gives atan(sinh(pi)), about 85.0511 degrees, and
    // the middle row edge gives 0.
    return std::atan(std::sinh((1 - 2 * ARow / ATilesPerSide) * kPi)) * 180 / kPi;
}

void CircularColumnRun(const std::vector<int>& AColumns, int ATilesPerSide, int& AFirst, int& ACount)
{
    std::vector<int> cols = AColumns;
    std::sort(cols.begin(), cols.end());
    cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
    if (cols.empty()) {
        AFirst = ACount = 0;
        return;
    }
    // The run leaves out the widest gap between neighbouring columns. The
    // gap across the antimeridian (from the last column round to the first)
    // is looked at first, so that it wins ties: then the run is plain
    // first..last.
    const int k = int(cols.size());
    // A single distinct column gives a gap of n, the whole circle, and so a count of 1 below.
    int bestGap = cols.front() + ATilesPerSide - cols.back();
    AFirst = cols.front();
    for (int i = 0; i + 1 < k; ++i) {
        const int gap = cols[size_t(i) + 1] - cols[size_t(i)];
        if (gap > bestGap) {
            bestGap = gap;
            AFirst = cols[size_t(i) + 1];
        }
    }
    // A gap of g leaves out g - 1 columns. With n = 8 and columns 0, 1, 7 the widest gap is 6, so
    // the run starts at 7 and holds 8 - 6 + 1 = 3 columns: 7, 0, 1.
    ACount = ATilesPerSide - bestGap + 1;
}

bool FindTileView(int AWidth, int AHeight, double AZoomFactor, const TClientToLatLonFunc& AClientToLatLon,
                  const std::vector<TLatLon>& AExtraProbes, bool APoleInView, int AMinLevel, int AMaxLevel,
                  bool ADrawBelowMin, TRasterTileView& AView)
{
    int level = 0;
    if (!TileLevelForScale(AWidth, AHeight, AZoomFactor, level))
        return false;
    if (level < AMinLevel) {
        if (!ADrawBelowMin)
            return false;
        level = AMinLevel;
    }
    if (level > AMaxLevel)
        level = AMaxLevel;
    // Beyond it the columns and rows no longer fit a tile key.
    level = std::min(level, kMaxTileLevel);

    // The probe points' positions do not depend on the level.
    std::vector<double> lats, lons;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            double lat = 0, lon = 0;
            if (AClientToLatLon((AWidth - 1) * j / 8.0, (AHeight - 1) * i / 8.0, lat, lon)) {
                lats.push_back(lat);
                lons.push_back(lon);
            }
        }
    for (const TLatLon& p : AExtraProbes) {
        lats.push_back(p.Latitude);
        lons.push_back(p.Longitude);
    }
    if (lats.empty())
        return false;

    std::vector<int> columns(lons.size());
    // Each step down halves the grid both ways, so the tile count falls to about a quarter. The
    // test against 0 keeps the shift valid when AMinLevel is negative.
    for (; level >= AMinLevel && level >= 0; --level) {
        const int n = 1 << level;
        TRasterTileView view;
        view.Level = level;
        // The range starts inverted so that the first probe sets both ends.
        view.RowFirst = n - 1;
        view.RowLast = 0;
        for (size_t p = 0; p < lats.size(); ++p) {
            columns[p] = TileColumn(lons[p], n);
            const int row = TileRow(lats[p], n);
            view.RowFirst = std::min(view.RowFirst, row);
            view.RowLast = std::max(view.RowLast, row);
        }
        if (APoleInView) {
            view.ColumnFirst = 0;
            view.ColumnCount = n;
        } else
            CircularColumnRun(columns, n, view.ColumnFirst, view.ColumnCount);
        if (view.TileCount() <= kMaxTilesPerView) {
            // AView is written on success alone; after false it still holds the caller's value.
            AView = view;
            return true;
        }
    }
    return false;
}

bool FindTileView(const TMapCamera& ACamera, int AMinLevel, int AMaxLevel, bool ADrawBelowMin,
                  TRasterTileView& AView)
{
    const int w = ACamera.ClientWidth();
    const int h = ACamera.ClientHeight();
    auto inClient = [w, h](double X, double Y) { return X >= 0 && X <= w - 1 && Y >= 0 && Y <= h - 1; };
    std::vector<TLatLon> extra;
    bool poleInView = false;
    for (const double pole : {90.0, -90.0}) {
        double x = 0, y = 0;
        if (ACamera.LatLonToClient(pole, 0, x, y) && inClient(x, y)) {
            poleInView = true;
            // The longitude is arbitrary, because poleInView makes the general form take every
            // column. The probe matters for its row.
            extra.push_back(TLatLon{pole, 0});
        }
    }
    // The rim, a hair inside the disc, every 5 degrees around it.
    const double radius = ACamera.PixelsPerRadian() * (1 - 1e-9);
    const QPoint centre = ACamera.ClientCenter();
    for (int k = 0; k < 72; ++k) {
        const double a = k * 2 * kPi / 72;
        const double x = centre.x() + radius * std::cos(a), y = centre.y() + radius * std::sin(a);
        double lat = 0, lon = 0;
        if (inClient(x, y) && ACamera.ClientToLatLon(x, y, lat, lon))
            extra.push_back(TLatLon{lat, lon});
    }
    return FindTileView(
        w, h, ACamera.ZoomFactor(),
        [&ACamera](double AX, double AY, double& ALat, double& ALon) {
            return ACamera.ClientToLatLon(AX, AY, ALat, ALon);
        },
        extra, poleInView, AMinLevel, AMaxLevel, ADrawBelowMin, AView);
}

// ---------------------------------------------------------------------------
// Tile textures

TLatLon TilePatchCorner(int AColumn, int ARow, int AA, int AB, int ATilesPerSide)
{
    // Corner AA = 4 of one column and AA = 0 of the next give the same longitude, so adjoining
    // tiles meet without cracks.
    return TLatLon{TileRowLatitude(ARow + double(AB) / kTilePatchSteps, ATilesPerSide),
                   TileColumnLongitude(AColumn + double(AA) / kTilePatchSteps, ATilesPerSide)};
}

quint32 TTileTextureCache::Find(quint64 AKey)
{
    const auto it = FTextures.find(AKey);
    if (it == FTextures.end())
        return 0;
    // Splicing moves the node without invalidating iterators, so the Place held in the hash stays
    // right.
    FOrder.splice(FOrder.end(), FOrder, it->Place);
    return it->Texture;
}

void TTileTextureCache::Insert(quint64 AKey, quint32 ATexture, std::vector<quint32>& AEvicted)
{
    const auto it = FTextures.find(AKey);
    if (it != FTextures.end()) {
        // A key has one texture: a replaced one goes.
        if (it->Texture != ATexture)
            AEvicted.push_back(it->Texture);
        it->Texture = ATexture;
        FOrder.splice(FOrder.end(), FOrder, it->Place);
        return;
    }
    FOrder.push_back(AKey);
    FTextures.insert(AKey, TEntry{ATexture, std::prev(FOrder.end())});
    while (FOrder.size() > size_t(MaxTextures)) {
        const quint64 oldest = FOrder.front();
        FOrder.pop_front();
        // The hash entry goes together with its list node: both containers must hold the same
        // keys.
        AEvicted.push_back(FTextures.take(oldest).Texture);
    }
}

std::vector<quint32> TTileTextureCache::TakeAll()
{
    std::vector<quint32> textures;
    textures.reserve(size_t(FTextures.size()));
    for (const quint64 key : FOrder)
        textures.push_back(FTextures.value(key).Texture);
    FOrder.clear();
    FTextures.clear();
    return textures;
}

quint32 TileTexture(TTileTextureCache& ACache, const TTileTextureMaker& AMaker, int AZ, int AX, int AY,
                    int& AUploads, bool& ARepaint)
{
    const quint64 key = TOSMTileLoader::Key(AZ, AX, AY);
    if (const quint32 texture = ACache.Find(key))
        return texture;
    if (AUploads >= kMaxTileUploadsPerFrame) {
        ARepaint = true;
        return 0;
    }
    int width = 0, height = 0;
    const QByteArray pixels = AMaker.Pixels ? AMaker.Pixels(AZ, AX, AY, width, height) : QByteArray();
    // Four bytes a pixel: 256 x 256 needs 262144. The product is formed in qsizetype so that large
    // sides do not overflow an int.
    if (pixels.isEmpty() || width <= 0 || height <= 0 || pixels.size() < qsizetype(width) * height * 4)
        return 0;
    // Counted before the result is known, so a failed upload uses up budget too.
    ++AUploads;
    const quint32 texture = AMaker.Upload(pixels, width, height);
    // Zero is Find's answer for a missing key, so it is not cached and a later call tries the tile
    // again.
    if (texture == 0)
        return 0;
    std::vector<quint32> evicted;
    ACache.Insert(key, texture, evicted);
    if (AMaker.Delete)
        for (const quint32 old : evicted)
            AMaker.Delete(old);
    return texture;
}

// ---------------------------------------------------------------------------
// Credits

QString OSMCreditText()
{
    return QStringLiteral("Map data (c) OpenStreetMap contributors");
}

void AddCreditText(QStringList& ACredits, const QString& AText)
{
    if (!AText.isEmpty() && !ACredits.contains(AText, Qt::CaseInsensitive))
        ACredits.append(AText);
}

QStringList CreditLines(const QStringList& AFrameCredits, bool AOSMDrawn)
{
    QStringList lines = AFrameCredits;
    // A base map credit that is already among the lines keeps its place.
    if (AOSMDrawn && !lines.contains(OSMCreditText(), Qt::CaseInsensitive))
        lines.prepend(OSMCreditText());
    return lines;
}

void CreditLinePlace(int AIndex, int AClientWidth, int AClientHeight, int APPI, int ATextWidth, int& ALeft,
                     int& ABaseline)
{
    auto scaled = [APPI](int ALength) { return int(std::nearbyint(ALength * double(APPI) / 96)); };
    ABaseline = AClientHeight - scaled(5) - AIndex * scaled(18);
    // In a client 800 wide at 96 pixels per inch, a text of 100 starts at 500 and one of 350 at
    // 800 - 8 - 350 = 442. The left margin wins when the text is too wide for both.
    ALeft = std::max(std::min(AClientWidth - scaled(300), AClientWidth - scaled(8) - ATextWidth), scaled(8));
}

// ---------------------------------------------------------------------------
// Raster tile layers

TMapTileLayer::TMapTileLayer() = default;
// Defined here because deleting through the unique_ptr needs the complete TOSMTileLoader, which
// the header only declares.
TMapTileLayer::~TMapTileLayer() = default;

double TMapTileLayer::FrameOpacity() const
{
    const double opacity = OpacityOf ? double(OpacityOf()) : double(Opacity);
    if (!(opacity > 0))
        return 0;
    return std::min(opacity, 1.0);
}
