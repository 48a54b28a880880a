#pragma once

#include "producer/image/ImageBuffer.h"

#include "platform/JobFile.h"

#include <QString>

#include <span>

namespace zanvo {

class CArchive;
class CChapter;

enum class DvdButtonType : int { Rectangle = 0, Pattern = 1, Text = 2 };

// A key of a chapter's menu: the chapter it leads to, its place on the menu picture and its look.
class CDVDButton {
public:
    CDVDButton(CChapter* chapter, int keyId, int chapterTargetIndex);
    virtual ~CDVDButton();
    CDVDButton(const CDVDButton&) = delete;
    CDVDButton& operator=(const CDVDButton&) = delete;

    virtual bool SerializeKeyed(CArchive& ar);

    CChapter* GetChapter() const { return m_chapter; }
    int GetKeyID() const { return m_keyId; }
    int GetChapterTargetIndex() const { return m_chapterTargetIndex; }
    DvdButtonType GetType() const { return DvdButtonType(m_type); }
    // Corners in percent of the width and height of the chapter's menu picture.
    float GetX1() const { return m_x1; }
    float GetY1() const { return m_y1; }
    float GetX2() const { return m_x2; }
    float GetY2() const { return m_y2; }
    const QString& GetPatternPath() const { return m_patternPath; }
    int GetRectThickness() const { return m_rectThickness; }
    // Neighbours 0 to 3; stored and read, not interpreted.
    int GetAdjacent(int index) const;
    const QString& GetText() const { return m_text; }
    const QString& GetTextFont() const { return m_textFont; }
    int GetTextSize() const { return m_textSize; }
    int GetTextBold() const { return m_textBold; }
    int GetTextItalic() const { return m_textItalic; }

    // The loaded pattern picture's size; 0 without one.
    int GetPatternWidth() const { return m_pattern.GetWidth(); }
    int GetPatternHeight() const { return m_pattern.GetHeight(); }
    // Loads the pattern picture, reduced to black on white unless it has two colours at most. False when it
    // cannot be read, which leaves the button without one.
    bool LoadPattern(const QString& path, bool& twoColour);

    static std::span<const JobKey<CDVDButton>> JobKeys();

private:
    static const JobKey<CDVDButton> kJobKeys[];

    int m_keyId;
    int m_chapterTargetIndex;
    float m_x1 = 40;
    float m_y1 = 45;
    float m_x2 = 60;
    float m_y2 = 55;
    QString m_patternPath;
    int m_rectThickness = 3;
    int m_type = 0;
    CImageBuffer m_pattern;
    int m_adjacent0 = -1;
    int m_adjacent1 = -1;
    int m_adjacent2 = -1;
    int m_adjacent3 = -1;
    QString m_text = u"Text"_qs;
    QString m_textFont = u"Arial"_qs;
    int m_textSize = 40;
    int m_textBold = 1;
    int m_textItalic = 0;
    CChapter* m_chapter;
};

} // namespace zanvo
