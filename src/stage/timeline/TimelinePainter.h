#pragma once

#include "stage/timeline/TimelineContent.h"

#include <QColor>
#include <QFont>

class QIcon;
class QPainter;
class QWidget;

namespace zanvo {

struct VolumeRamp;

struct ScriptLabelScan;

// What the timeline shows beside the movie itself.
struct TimelineSwitches {
    bool seconds = false;
    bool waveforms = false;
    bool sceneOverlaps = false;
    bool frameLabels = true;
};

// Paints one timeline once. Only the rows and frames in view are looked at.
class TimelinePainter {
public:
    TimelinePainter(QPainter& painter, const QWidget& control, CSceneObj& timeline, const TimelineGeometry& geometry,
                    const TimelineSummary& summary, const TimelineSwitches& switches);

    // Parts that lie outside the area are skipped.
    void Paint(const QRect& area, int playHeadFrame);

private:
    struct Colors {
        explicit Colors(const QWidget& control);

        QColor face, light, dark, buttonText, grayText;
        QColor window, windowText, highlight, highlightText;
        QColor key, lightKey, emptyCell, waveformBackground, waveformForeground, waveformCurrent;
    };

    // What a row's object is doing in one frame.
    struct CellState {
        bool empty = false;
        bool current = false;
        bool soundRow = false;
        bool inMedia = false;
    };

    // The header (TimelineHeaderPainter.cpp).
    void PaintCorner();
    void PaintCornerButton(const QRect& rect, const QIcon& icon, const QString& text, bool enabled = true);
    void PaintSceneButton(bool next);
    void PaintRuler(int playHeadFrame);
    void PaintRulerTicks(const QRect& ruler);
    void PaintRulerLabels(const QRect& ruler);
    void PaintSceneBar(int index);

    // The rows (TimelinePainter.cpp).
    void PaintNameCell(int row, const CSymbolObj& object);
    void PaintFrameCells(int row, const CSymbolObj& object);
    QColor GetCellColor(int frame, const CellState& cell) const;
    void PaintFrameLines(const QRect& rows);
    void PaintFrameRange(int row);
    void PaintEventMarker(CEventObj& event);
    void PaintEventIcons(const QRect& column, const ScriptLabelScan& scan, bool hasSounds);
    void PaintEffectBars(int row, const CSymbolObj& object);
    void PaintEffectBar(int row, const CEffectObj& effect, int mediaStart, int mediaEnd);
    // The sound of the object between two times of its media, in the pen's colour, scaled by the gains.
    void DrawWaveform(const CSymbolObj& object, const QRect& rect, double startTime, double endTime,
                      const VolumeRamp& volume, const QColor& color);
    void PaintEffectCaption(const QRect& inner, const CEffectObj& effect, const QColor& color);

    bool IsRowSelected(int row) const;
    void DrawFrame(const QRect& rect, const QColor& color);
    void DrawPanel(const QRect& rect);
    // One line, shortened to fit.
    void DrawLabel(const QRect& rect, const QString& text, const QColor& color, Qt::Alignment alignment);

    QPainter& m_painter;
    CSceneObj& m_timeline;
    const TimelineGeometry& m_geometry;
    const TimelineSummary& m_summary;
    const TimelineSwitches& m_switches;
    Colors m_colors;
    QFont m_nameFont;
    QFont m_frameFont;
    double m_frameRate;
    bool m_previewsFrame;
};

} // namespace zanvo
