// What a report's page draws, read back as its reader reads the paper: each run of text the page
// draws (a cell, a line of a wrapped cell, a caption) with the box it stands in, in the order drawn.
// A text cut with "…" reads as cut here, whatever the row's cells hold.
#pragma once

#include "platform/reporting.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QVector>

#include <climits>

namespace support {

// One run of drawn text: its text, and its box on the page in points, from the font's ascent above
// the baseline to its descent below, across its advance.
struct DrawnText {
    QString text;
    QRectF box;
};

namespace drawn_text_detail {

class TextKeepingEngine : public QPaintEngine {
public:
    TextKeepingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QVector<DrawnText> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform) m_transform = state.transform();
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        texts.push_back({item.text(), m_transform.mapRect(box)});
    }
    // Lines, fills and pictures are not read.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}

private:
    QTransform m_transform;
};

// A page-sized device of 72 dots an inch: a point of the page is a unit of the device.
class TextKeepingDevice : public QPaintDevice {
public:
    explicit TextKeepingDevice(const QSize& size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QVector<DrawnText>& texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / 72);
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / 72);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        default: return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_size;
    mutable TextKeepingEngine m_engine;
};

}  // namespace drawn_text_detail

// Page `page` of `report` painted as the viewer, the printer and the PDF paint it; its texts as drawn.
inline QVector<DrawnText> drawnTexts(platform::Report& report, int page) {
    drawn_text_detail::TextKeepingDevice device(report.pageSize().toSize());
    QPainter painter(&device);
    report.paintPage(painter, page);
    painter.end();
    return device.texts();
}

// The drawn texts one after the other without the spaces between or within them: a text broken over
// lines, or cut, reads here as the reader reads it, whatever the breaks.
inline QString drawnRun(const QVector<DrawnText>& texts) {
    QString run;
    for (const DrawnText& t : texts) run += t.text;
    run.remove(QLatin1Char(' '));
    return run;
}

}  // namespace support
