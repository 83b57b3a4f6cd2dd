#pragma once
// A page device for printing tests: what a painter draws on it (texts with
// their baseline origins, filled rectangles, lines) is recorded with its page
// number instead of being written to a file.
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QTransform>

#include <vector>

// What reached the page: a text item with its baseline origin in page
// pixels, or a filled rectangle or a line.
struct TRecorded
{
    enum TKind { kText, kRect, kLine } Kind = kText;
    int Page = 0;
    QString Text;
    QPointF Origin; // baseline origin of a text, in page pixels
    QTransform Transform; // the text's painter transform
    double Advance = 0; // the text's width in page pixels
    QRectF Clip; // the clip in page pixels (empty without one)
    QRectF Rect; // a filled rectangle in page pixels
    QLineF LineShape;
    QColor Color;
    int PenWidth = 0;
};

class TRecordingEngine : public QPaintEngine
{
public:
    explicit TRecordingEngine(std::vector<TRecorded>& ARecords, const int& APage)
        : QPaintEngine(QPaintEngine::AllFeatures), FRecords(ARecords), FPage(APage)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override
    {
        TRecorded r;
        r.Kind = TRecorded::kText;
        r.Page = FPage;
        r.Text = textItem.text();
        r.Transform = painter()->transform();
        r.Origin = r.Transform.map(p);
        r.Advance = textItem.width();
        if (painter()->hasClipping())
            r.Clip = r.Transform.mapRect(painter()->clipBoundingRect());
        r.Color = painter()->pen().color();
        FRecords.push_back(r);
    }
    void drawRects(const QRectF* rects, int rectCount) override
    {
        for (int i = 0; i < rectCount; ++i) {
            TRecorded r;
            r.Kind = TRecorded::kRect;
            r.Page = FPage;
            r.Rect = painter()->transform().mapRect(rects[i]);
            r.Color = painter()->brush().color();
            FRecords.push_back(r);
        }
    }
    void drawRects(const QRect* rects, int rectCount) override
    {
        for (int i = 0; i < rectCount; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }
    void drawLines(const QLineF* lines, int lineCount) override
    {
        for (int i = 0; i < lineCount; ++i) {
            TRecorded r;
            r.Kind = TRecorded::kLine;
            r.Page = FPage;
            r.LineShape = painter()->transform().map(lines[i]);
            r.Color = painter()->pen().color();
            r.PenWidth = painter()->pen().width();
            FRecords.push_back(r);
        }
    }
    void drawLines(const QLine* lines, int lineCount) override
    {
        for (int i = 0; i < lineCount; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

private:
    std::vector<TRecorded>& FRecords;
    const int& FPage;
};

// A page device (A4 without margins, 600 pixels per inch) that records what
// is painted instead of writing a file.
class TRecordingDevice : public QPdfWriter
{
public:
    TRecordingDevice() : QPdfWriter(QString()), FEngine(Records, FPage)
    {
        setResolution(600);
        setPageSize(QPageSize(QPageSize::A4));
        setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    bool newPage() override
    {
        ++FPage;
        return true;
    }
    QPaintEngine* paintEngine() const override { return const_cast<TRecordingEngine*>(&FEngine); }
    int Pages() const { return FPage + 1; }

    std::vector<TRecorded> Records;

private:
    int FPage = 0;
    TRecordingEngine FEngine;
};

