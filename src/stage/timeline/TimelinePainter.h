#pragma once

#include "geometry/Color.h"
#include "stage/timeline/TimelineContent.h"

#include <QColor>
#include <QFont>

class QIcon;
class QPainter;
class QWidget;

namespace zanvo {

class CZanvoObj;
struct VolumeRamp;

struct ScriptLabelScan;

// The pens of a sound's waveform and the colour of the frames in which it plays.
struct WaveformColors {
    QColor foreground;
    QColor background;
    // On selected bars and in the current frame.
    QColor current;
};

// Cut the square off the start of a rectangle (its top when it is taller than wide, else its left) or off its end,
// and answer it.
QRect TrimLeadingSquare(QRect& rect);
QRect TrimTrailingSquare(QRect& rect);
// These draw into the leading square and leave the rectangle the rest. An object shows its preview when the
// thumbnails are on, else its icon.
void DrawIconInRect(QPainter& painter, const QIcon& icon, QRect& rect, bool disabled = false);
void DrawObjectIcon(QPainter& painter, const CZanvoObj& object, QRect& rect, bool disabled = false);

// The same, as the settings keep them.
struct WaveformColorRefs {
    ColorRef foreground = 0;
    ColorRef background = 0;
    ColorRef current = 0;

    bool operator==(const WaveformColorRefs&) const = default;
};

// The background is a light tint of the window colour, so it follows the system colours until one is stored.
WaveformColors GetDefaultWaveformColors();
WaveformColors GetWaveformColors();
WaveformColorRefs GetWaveformColorRefs();
void SetWaveformColors(ColorRef foreground, ColorRef background, ColorRef current);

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
    TimelinePainter(QPainter& painter, const QWidget& control, const QFont& font, CSceneObj& timeline,
                    const TimelineGeometry& geometry, const TimelineSummary& summary, const TimelineSwitches& switches);

    // Parts that lie outside the area are skipped.
    void Paint(const QRect& area, int playHeadFrame);

private:
    struct Colors {
        explicit Colors(const QWidget& control);

        QColor face, light, dark, buttonText, grayText;
        QColor window, windowText, highlight, highlightText;
        QColor key, lightKey;
        // The two sides of a raised edge.
        QColor bright, shadow;
        WaveformColors waveform;
    };

    // The sides of a rectangle that a raised edge is drawn on.
    enum Side { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kAllSides = 15 };
    static constexpr int kEdgeWidth = 1;

    // The frame number that the ruler shows for a frame; the start position has none of its own.
    static int FrameLabel(int frame) { return frame >= 0 ? frame + 1 : frame; }

    // What a row's object is doing in one frame.
    struct CellState {
        // After the timeline's end, or off stage.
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
    void PaintStartCell(const QRect& ruler);
    void PaintRulerColumns(const QRect& ruler, int playHeadFrame);
    void PaintRulerLabels(const QRect& ruler);
    void PaintSceneBar(int index);

    // The rows (TimelinePainter.cpp).
    void PaintNameCell(int row, const CSymbolObj& object);
    void PaintFrameCells(int row, const CSymbolObj& object);
    QColor GetCellColor(int frame, const CellState& cell) const;
    void PaintFrameLines(const QRect& rows);
    void PaintFrameRange(int row);
    void PaintEventMarker(CEventObj& event);
    void PaintEventIcons(const QRect& cell, int columnTop, bool selected, const ScriptLabelScan& scan, bool hasSounds);
    void PaintEffectBars(int row, const CSymbolObj& object);
    void PaintEffectBar(int row, const CEffectObj& effect, int mediaStart, int mediaEnd);
    // The sound of the object between two times of its media, in the pen's colour, scaled by the gains.
    void DrawWaveform(const CSymbolObj& object, const QRect& rect, double startTime, double endTime,
                      const VolumeRamp& volume, const QColor& color);
    void PaintEffectCaption(const QRect& inner, const CEffectObj& effect, const QColor& color);

    bool IsRowSelected(int row) const;
    void DrawFrame(const QRect& rect, const QColor& color);
    // With `fill`, the middle takes the face colour.
    void DrawRaisedEdge(const QRect& rect, int sides = kAllSides, bool fill = true);
    // One line, shortened to fit.
    void DrawLabel(const QRect& rect, const QString& text, const QColor& color, Qt::Alignment alignment);
    // A triangle as wide as the square or half its height, centred in it.
    void DrawArrowGlyph(const QRect& square, Qt::ArrowType direction, const QColor& color);

    QPainter& m_painter;
    CSceneObj& m_timeline;
    const TimelineGeometry& m_geometry;
    const TimelineSummary& m_summary;
    const TimelineSwitches& m_switches;
    Colors m_colors;
    QFont m_font;
    double m_frameRate;
    bool m_previewsFrame;
};

} // namespace zanvo
