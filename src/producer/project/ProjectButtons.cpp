/*
 * Places a chapter's menu buttons in the captured frame, draws them into a mask picture and finds
 * neighbours for moving between them. GetButtonRect is the base of the other two: it turns
 * percentages of the menu picture into frame pixels, and the mask then scales those to the encoded
 * size. The mask and the neighbour search leave out buttons whose key is below
 * kFirstUserButtonKey. Pattern buttons without a usable picture fall back to the default one in
 * the temporary folder, which has to be there by then.
 */
#include "producer/image/ImageBuffer.h"
#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/DVDButton.h"
#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include "producer/image/ImageFiles.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace zanvo {

namespace {

// Above any distance expected inside a frame; a gap this large or larger is never chosen.
constexpr int kNoGap = 999999;

struct MenuPicture {
    int width = 0;
    int height = 0;
    bool resize = false;
    bool allowResizeUp = false;
};

// Describes the chapter's first item. With no chapter, no item or an item of another kind, the
// size stays 0 and resizing stays off.
MenuPicture MenuPictureOf(const CChapter* chapter)
{
    MenuPicture picture;
    const CChapterItem* item = chapter ? chapter->GetItemAt(0) : nullptr;
    if (const auto* movie = dynamic_cast<const CSwfChapterItem*>(item)) {
        picture = {movie->GetMovieWidth(), movie->GetMovieHeight(), movie->GetResize() == 1,
                   movie->GetAllowResizeUp() == 1};
    } else if (const auto* still = dynamic_cast<const CBitmapChapterItem*>(item)) {
        picture = {still->GetImageWidth(), still->GetImageHeight(), still->GetResize() == 1,
                   still->GetAllowResizeUp() == 1};
    }
    return picture;
}

} // namespace

// Works out the corners in picture pixels, scales them, then adds the centring offset and the
// margin. For a 320 by 240 picture that may grow in a safe area of 540 by 330, the scale is
// min(1.6875, 1.375) = 1.375 and the horizontal offset 50. An X1 of 40 percent is pixel 128,
// scaled to 176, and lands at 256 with a left margin of 30.
void CProducerProject::GetButtonRect(const CChapter* chapter, const CDVDButton* button, int& left, int& top, int& right,
                                     int& bottom) const
{
    const MenuPicture picture = MenuPictureOf(chapter);
    const float w = float(picture.width);
    const float h = float(picture.height);
    left = int(button->GetX1() * w * 0.01f);
    top = int(button->GetY1() * h * 0.01f);
    right = int(button->GetX2() * w * 0.01f);
    bottom = int(button->GetY2() * h * 0.01f);
    const int safeWidth = GetFrameWidth() - m_safetyMarginRight - m_safetyMarginLeft;
    const int safeHeight = GetFrameHeight() - m_safetyMarginBottom - m_safetyMarginTop;
    // The smaller ratio keeps the whole picture inside the safe area with its proportions. An
    // empty picture must not be divided by.
    float scale = w > 0 && h > 0 ? std::min(float(safeWidth) / w, float(safeHeight) / h) : 1.0f;
    // Shrinking needs only the resize setting; enlarging needs the second permission too.
    if (!picture.resize || (!picture.allowResizeUp && scale > 1))
        scale = 1;
    const int offsetX = int((float(safeWidth) - w * scale + 1) * 0.5f);
    const int offsetY = int((float(safeHeight) - h * scale + 1) * 0.5f);
    const auto place = [&](int value, int offset, int margin) {
        return int(float(value) * scale + 0.5f) + offset + margin;
    };
    const int rawRight = right;
    const int rawBottom = bottom;
    left = place(left, offsetX, m_safetyMarginLeft);
    top = place(top, offsetY, m_safetyMarginTop);
    // A pattern keeps its own pixel size whatever the picture's scale, so X2 and Y2 have no effect
    // on it.
    if (button->GetType() == DvdButtonType::Pattern) {
        int patternWidth = button->GetPatternWidth();
        int patternHeight = button->GetPatternHeight();
        // Uses the size of the same default picture that SaveMenuButtonMask draws when the
        // button's file is missing.
        if (patternWidth == 0 || patternHeight == 0) {
            int width = 0;
            int height = 0;
            if (GetImageFileDimensions(m_temporaryPath + kDefaultButtonFile.toString(), width, height)) {
                patternWidth = width;
                patternHeight = height;
            }
        }
        right = left + patternWidth;
        bottom = top + patternHeight;
    } else {
        right = place(rawRight, offsetX, m_safetyMarginLeft);
        bottom = place(rawBottom, offsetY, m_safetyMarginTop);
    }
    // Clamping can leave right below left, or bottom below top, for a button that lies wholly
    // outside the frame.
    left = std::max(0, left);
    top = std::max(0, top);
    right = std::min(GetFrameWidth() - 1, right);
    bottom = std::min(GetFrameHeight() - 1, bottom);
}

bool CProducerProject::SaveMenuButtonMask(const CChapter* chapter, const QString& path) const
{
    CImageBuffer mask;
    mask.Create(GetEncodeWidth(), GetEncodeHeight());
    // White is the background; the buttons are drawn over it in other colours.
    mask.Fill(0xFFFFFF);
    const float scaleX = float(GetEncodeWidth()) / float(std::max(1, GetFrameWidth()));
    // The mask has the encoded picture's rows, which NTSC 4:3 DVD squeezes as it does the frames.
    const float scaleY = GetEncodeScaleY();
    const auto row = [&](int y) { return scaleY != 1.0f ? int(float(y) * scaleY) : y; };
    for (const auto& button : chapter->Buttons()) {
        if (button->GetKeyID() < kFirstUserButtonKey)
            continue;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        GetButtonRect(chapter, button.get(), left, top, right, bottom);
        switch (button->GetType()) {
        case DvdButtonType::Rectangle: {
            left = int(float(left) * scaleX);
            right = int(float(right) * scaleX);
            top = row(top);
            bottom = row(bottom);
            // Limits the line to half of each side plus one: a span of 10 pixels allows at most 6.
            // The absolute values cover edges that clamping has swapped.
            const int thickness =
                std::min({button->GetRectThickness(), std::abs(right - left) / 2 + 1, std::abs(bottom - top) / 2 + 1});
            mask.DrawRectFrame(left, top, right, bottom, 0x000000, thickness);
            break;
        }
        case DvdButtonType::Pattern: {
            left = int(float(left) * scaleX);
            QString patternPath = button->GetPatternPath();
            // Only a missing file is replaced by the default. A file that exists but cannot be
            // loaded ends the method, and no mask is saved.
            if (!FileExists(patternPath))
                patternPath = m_temporaryPath + kDefaultButtonFile.toString();
            CImageBuffer pattern;
            if (!pattern.LoadFromFile(patternPath))
                return false;
            if (scaleX != 1.0f || scaleY != 1.0f)
                pattern.Resize(int(float(pattern.GetWidth()) * scaleX), std::max(1, row(pattern.GetHeight())), true,
                               0x000000, false);
            // Comes after the resize so that it also covers any colours that scaling brought in.
            pattern.KeepWhiteOnly();
            mask.PasteMatching(pattern, left, row(top), 0, 0, 0, 255, 0, 0);
            break;
        }
        // The text is drawn at frame size on a surface of its own, then carried over pixel by
        // pixel to the encoded size.
        case DvdButtonType::Text: {
            // Both edges belong to the rectangle, hence the added one.
            const int width = right - left + 1;
            const int height = bottom - top + 1;
            if (width <= 0 || height <= 0)
                break;
            QImage surface(width, height, QImage::Format_RGB32);
            surface.fill(Qt::white);
            {
                // The inner block ends the painter before the surface's pixels are read.
                QPainter painter(&surface);
                QFont font(button->GetTextFont());
                font.setPixelSize(std::max(1, button->GetTextSize()));
                font.setBold(button->GetTextBold() != 0);
                font.setItalic(button->GetTextItalic() != 0);
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(surface.rect(), Qt::AlignCenter | Qt::TextSingleLine, button->GetText());
            }
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Everything that is not pure white counts as text, including the softened
                    // edges of letters. The mask drops the alpha byte.
                    if ((surface.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                        continue;
                    // Several frame pixels may share one mask pixel: at a scale of 0.5, columns 10
                    // and 11 both go to 5, and either one is enough to mark it.
                    const int maskX = int(float(left + x) * scaleX);
                    const int maskY = row(top + y);
                    // The write below goes straight into the buffer, so a position outside the
                    // mask has to be skipped.
                    if (maskX < 0 || maskX >= mask.GetWidth() || maskY < 0 || maskY >= mask.GetHeight())
                        continue;
                    uint8_t* pixel = mask.GetData() + (size_t(maskY) * mask.GetWidth() + maskX) * 3;
                    pixel[0] = 0;
                    pixel[1] = 0;
                    pixel[2] = 255;
                }
            }
            break;
        }
        }
    }
    return mask.SaveBmp(path);
}

// Measures the distance between the facing edges along the direction only; sideways offset plays
// no part. Going down from a bottom edge at 100, buttons with tops at 120 and 150 have gaps of 20
// and 50, so the first wins.
int CProducerProject::FindAdjacentButton(const CChapter* chapter, const CDVDButton* button, int direction) const
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GetButtonRect(chapter, button, left, top, right, bottom);
    const CDVDButton* best = button;
    int bestGap = kNoGap;
    for (const auto& other : chapter->Buttons()) {
        if (other.get() == button || other->GetKeyID() < kFirstUserButtonKey)
            continue;
        int l = 0;
        int t = 0;
        int r = 0;
        int b = 0;
        GetButtonRect(chapter, other.get(), l, t, r, b);
        // Stays negative for an unknown direction, so no button qualifies and the button's own
        // index is returned.
        int gap = -1;
        switch (direction) {
        case 0: gap = top - b; break;
        case 1: gap = t - bottom; break;
        case 2: gap = left - r; break;
        case 3: gap = l - right; break;
        default: break;
        }
        // A negative gap means that the other button overlaps or lies the other way. On equal gaps
        // the earlier button in the chapter's list stays.
        if (gap >= 0 && gap < bestGap) {
            bestGap = gap;
            best = other.get();
        }
    }
    return chapter->GetUserButtonIndex(best);
}

} // namespace zanvo
