/*
 * Brings still pictures and GIFs into the movie. A still picture, or a GIF of one image, goes
 * through PlaceOrAddImage and becomes a shape on the timeline or a library item. For a GIF of
 * several images, ComposeGifFrames plays the file onto a canvas and returns the chosen pictures
 * with their durations; ImportGif spreads these over a list of movie frames and fills a scene, a
 * group or a clip from it. Files are read and the dialog is answered before the undo step opens,
 * so a cancelled or unreadable import ends before the timeline is touched.
 */
#include "exchange/import/PictureImport.h"
#include "exchange/import/Import.h"
#include "exchange/import/ImportSupport.h"
#include "images/BitsCore.h"
#include "images/BitsObj.h"
#include "model/DocObj.h"
#include "model/editing/UndoStep.h"
#include "model/structure/ImportedFrame.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SpriteObj.h"
#include "platform/Files.h"
#include "shapes/ShapeCore.h"
#include "swf/reports/ReportText.h"

#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_INSERT_GIF, 0, "Insert animated GIF %1");

constexpr QStringView kGifSection = u"InsertAnimatedGIF";
constexpr int kTwips = 20;
// The delay of a GIF frame is counted in hundredths of a second.
constexpr double kGifDelayUnit = 0.01;
constexpr int kGraphicControlFunction = 0xF9;

// The delay lies in bits 8 to 23 of the packed graphic control value. For 0x05000A09 it is 0x000A,
// or 10 hundredths of a second; the top byte, 5, is the transparent colour index, and the low
// byte, 9, holds the transparency flag in bit 0 and disposal 2 in bits 2 to 4.
int GifDelay(const GifFrameInfo& info)
{
    return int((info.graphicControl >> 8) & 0xFFFF);
}

// The report lines carry their own line breaks, so DescribeGif joins them without separators.
ZANVO_TEXT(IDS_GIF_FRAME_SIZE, 6125, "Global frame size: %1!d! x %2!d! pixels\r\n");
ZANVO_TEXT(IDS_GIF_COLOR_BITS, 6124, "Bits per color for Global Color Map: %1!d! bits\r\n");
ZANVO_TEXT(IDS_GIF_BACKGROUND_INDEX, 6095, "Background color index: %1!d!\r\n");
ZANVO_TEXT(IDS_GIF_HAS_GLOBAL_MAP, 6123, "Has Global Color Map: %1\r\n");
ZANVO_TEXT(IDS_GIF_YES, 6168, "Yes");
ZANVO_TEXT(IDS_GIF_NO, 6138, "No");
ZANVO_TEXT(IDS_GIF_HAS_LOCAL_MAP, 6136, "  + Has Local Color Map: %1\r\n");
ZANVO_TEXT(IDS_GIF_INTERLACED, 6131, "  + Image Interlaced: %1\r\n");
ZANVO_TEXT(IDS_GIF_BLOCK_COUNT, 6108, "  + ExtensionBlock count: %1!d!\r\n");
ZANVO_TEXT(IDS_GIF_BLOCK, 6107, "  * ExtensionBlock %1!d!\r\n");
ZANVO_TEXT(IDS_GIF_FRAME, 6111, "\r\n* Frame %1!d!\r\n");
ZANVO_TEXT(IDS_GIF_IMAGE_POSITION, 6128, "  + Image position: (%1!d!, %2!d!)\r\n");
ZANVO_TEXT(IDS_GIF_IMAGE_SIZE, 6129, "  + Image size: %1!d! x %2!d! pixels\r\n");
ZANVO_TEXT(IDS_GIF_TRANSPARENT, 6165, "    + Transparent color index: %1!d!\r\n");
ZANVO_TEXT(IDS_GIF_DURATION, 6101, "    + Duration: %1 seconds\r\n");
ZANVO_TEXT(IDS_GIF_EFFECT, 6103, "    + Effect: %1\r\n");
ZANVO_TEXT(IDS_GIF_LEAVE, 6132, "Leave image for overwrite");
ZANVO_TEXT(IDS_GIF_RESTORE_BACKGROUND, 6149, "Restore background");
ZANVO_TEXT(IDS_GIF_RESTORE_PREVIOUS, 6150, "Restore previous");

// A disposal of 0 or above 3 gives an empty text, and the report then shows its effect line
// without a value.
QString DescribeDisposal(std::uint32_t graphicControl)
{
    switch ((graphicControl >> 2) & 7) {
    case 1: return IDS_GIF_LEAVE;
    case 2: return IDS_GIF_RESTORE_BACKGROUND;
    case 3: return IDS_GIF_RESTORE_PREVIOUS;
    default: return {};
    }
}

// One frame's picture, at its place on the logical screen, and how many frames of the movie it lasts.
struct GifPicture {
    CSmartHandle<CBitsJPEG> bitmap;
    // Always matches the size of the picture it goes with: the whole screen for a full-size
    // picture, else the frame's own rectangle.
    QRect placement;
    // At least 1, so that a picture without a delay still gets a frame of the movie.
    int frames;
};

// The values of the three-bit disposal field. None and leave both keep the canvas as it is drawn.
enum GifDisposal { kDisposeNone = 0, kDisposeLeave = 1, kDisposeBackground = 2, kDisposePrevious = 3 };

// Plays the GIF onto its logical screen, so that a frame can show what earlier frames left where it is
// transparent, or the whole screen.
std::vector<GifPicture> ComposeGifFrames(CDocObj& movie, const QString& path, const QByteArray& bytes, int count,
                                         const std::vector<int>& selected, MovieImportOptions::GifFrames mode,
                                         double rate)
{
    using GifFrames = MovieImportOptions::GifFrames;
    std::vector<GifPicture> pictures;
    QImage canvas;
    // The selection must be sorted in ascending order, both for this and for the binary search
    // below. An empty one gives -1, and the loop does not run.
    const int last = selected.empty() ? -1 : selected.back();
    // Frames before the last chosen one are decoded even when they are not chosen, because a later
    // picture may show what they left behind. Nothing after the last chosen one is needed.
    for (int index = 0; index < count && index <= last; ++index) {
        CBitsObj frame;
        GifFrameInfo info;
        // An unreadable frame is passed over and leaves the canvas alone, so fewer pictures than
        // chosen frames may come back.
        if (!frame.ReadGifBytes(bytes, index, nullptr, &info))
            continue;
        const QImage own = frame.ToImage();
        if (canvas.isNull()) {
            // The first readable frame sets the canvas size for the whole run, from its own
            // picture when the logical screen has no valid size.
            canvas = QImage(info.screen.isValid() ? info.screen : own.size(), QImage::Format_ARGB32);
            canvas.fill(Qt::transparent);
        }
        // Taken before drawing, for a frame whose disposal asks for the earlier state back.
        const QImage before = canvas.copy();
        {
            // The inner scope ends the painter before the canvas is copied or replaced.
            QPainter painter(&canvas);
            painter.drawImage(info.placement.topLeft(), own);
        }
        if (std::ranges::binary_search(selected, index)) {
            // As imported, the frame's own pixels are used and its transparent parts stay open.
            // With filled transparency the same rectangle is cut from the canvas, where earlier
            // frames show through. Otherwise the whole canvas is taken.
            QImage picture = mode == GifFrames::AsImported        ? own
                             : mode == GifFrames::FillTransparent ? canvas.copy(info.placement)
                                                                  : canvas.copy();
            const QRect placement = mode == GifFrames::FillFullSize ? canvas.rect() : info.placement;
            auto bitmap = std::make_shared<CBitsJPEG>(&movie);
            if (bitmap->GetBitsObjForChange().LoadBitmap(picture, std::nullopt, false)) {
                bitmap->SetSourcePath(path);
                const int delay = GifDelay(info);
                // At 12 frames per second a delay of 25 gives 0.25 * 12 = 3 frames. A delay of 2
                // gives 0.24, which rounds to 0 and is raised to 1.
                const int frames = delay > 0 ? std::max(1, int(std::lround(delay * kGifDelayUnit * rate))) : 1;
                pictures.push_back({bitmap, placement, frames});
            }
        }
        // Disposal follows the capture of the picture, since it affects only what the next frame
        // is drawn onto. It applies to frames that were not chosen as well.
        switch ((info.graphicControl >> 2) & 7) {
        case kDisposeBackground: {
            QPainter painter(&canvas);
            // Source mode overwrites the pixels. With the painter's default mode, filling with a
            // transparent colour would change nothing.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(info.placement, Qt::transparent);
            break;
        }
        case kDisposePrevious: canvas = before; break;
        default: break;
        }
    }
    return pictures;
}

} // namespace

// Returns an empty text when the first frame cannot be read. If a later one fails, the report
// stops there, though the frame count in its heading still covers the whole file.
QString DescribeGif(const QString& path, const QByteArray& bytes)
{
    CBitsObj frame;
    int count = 0;
    GifFrameInfo info;
    if (!frame.ReadGifBytes(bytes, 0, &count, &info))
        return {};
    const auto yesNo = [](bool yes) { return yes ? QString(IDS_GIF_YES) : QString(IDS_GIF_NO); };
    QString report = IDS_REPORT_FILENAME(path) + IDS_GIF_FRAME_SIZE(info.screen.width(), info.screen.height()) +
                     IDS_GIF_COLOR_BITS(info.colorResolution) + IDS_GIF_BACKGROUND_INDEX(info.backgroundIndex) +
                     IDS_GIF_HAS_GLOBAL_MAP(yesNo(info.hasGlobalMap)) + IDS_REPORT_FRAME_COUNT(count);
    for (int index = 0; index < count; ++index) {
        // Frame 0 was read above for the heading, and its info is still in place.
        if (index > 0 && !frame.ReadGifBytes(bytes, index, nullptr, &info))
            break;
        report += IDS_GIF_FRAME(index + 1) + IDS_GIF_IMAGE_POSITION(info.placement.x(), info.placement.y()) +
                  IDS_GIF_IMAGE_SIZE(info.placement.width(), info.placement.height()) +
                  IDS_GIF_HAS_LOCAL_MAP(yesNo(info.hasLocalMap)) + IDS_GIF_INTERLACED(yesNo(info.interlaced)) +
                  IDS_GIF_BLOCK_COUNT(int(info.extensionFunctions.size()));
        for (size_t block = 0; block < info.extensionFunctions.size(); ++block) {
            // Blocks are numbered from 0, while frames are numbered from 1.
            report += IDS_GIF_BLOCK(int(block));
            if (info.extensionFunctions[block] != kGraphicControlFunction)
                continue;
            // The top byte is a colour index only when bit 0 is set.
            if (info.graphicControl & 1)
                report += IDS_GIF_TRANSPARENT(int(info.graphicControl >> 24));
            // A delay of 0 gets no duration line; a delay of 10 is written as 0.1 seconds.
            if (const int delay = GifDelay(info))
                report += IDS_GIF_DURATION(QString::number(delay * kGifDelayUnit, 'g'));
            report += IDS_GIF_EFFECT(DescribeDisposal(info.graphicControl));
        }
    }
    return report;
}

// The parent is given to the new shape, but the shape is not inserted into it: the caller receives
// ownership.
std::unique_ptr<CGraphicObj> MakeImageShape(const CSmartHandle<CBitsJPEG>& bitmap, const QString& name,
                                            CZanvoObj* parent)
{
    auto shape = std::make_unique<CGraphicObj>(parent);
    shape->SetName(name);
    shape->GetShapeCore().AddShape().SetBitmapRectangle(bitmap);
    // The rectangle went straight into the shape core, so the old bounds are dropped before the
    // origin is centred. ImportGif relies on the centred origin when it positions pictures.
    shape->InvalidateBounds();
    shape->CenterOrigin();
    return shape;
}

// Returns null when no timeline is open to take the shape.
CGraphicObj* PlaceImageAsShape(CDocObj& movie, const CSmartHandle<CBitsJPEG>& bitmap, const QString& name, bool noUndo)
{
    CSymbolObj* owner = GetTimelineOwner(movie);
    if (!owner)
        return nullptr;
    return static_cast<CGraphicObj*>(owner->InsertChildWithUndo(MakeImageShape(bitmap, name, owner), noUndo));
}

// The bitmap must not be null. For photo.png the library item is named photo, while a shape on the
// timeline keeps the full photo.png.
ImportOutcome PlaceOrAddImage(CDocObj& movie, CSmartHandle<CBitsJPEG> bitmap, const QString& path, bool toLibrary)
{
    const QFileInfo info(path);
    bitmap->SetSourcePath(path);
    const UndoStep step(movie, IDS_UNDO_INSERT_OBJECT(info.fileName()));
    if (toLibrary)
        return movie.MakeImageItem(bitmap, info.completeBaseName())
                   ? ImportOutcome::NullOk()
                   : ImportOutcome::Failure(GetUnreadableFileMessage());
    CGraphicObj* shape = PlaceImageAsShape(movie, bitmap, info.fileName(), true);
    return shape ? ImportOutcome::Made(shape) : ImportOutcome::Failure(GetUnreadableFileMessage());
}

ImportOutcome ImportImage(CDocObj& movie, const QString& path, bool toLibrary)
{
    auto bitmap = std::make_shared<CBitsJPEG>(&movie);
    if (!bitmap->LoadFile(path))
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    return PlaceOrAddImage(movie, std::move(bitmap), path, toLibrary);
}

// A GIF of one image is a still picture; one of several an animation, whose frames hold each picture for as many
// frames of the movie as its delay lasts.
ImportOutcome ImportGif(CDocObj& movie, const QString& path, bool toLibrary, const ImportDialogs& dialogs)
{
    QByteArray bytes;
    CBitsObj probe;
    int count = 0;
    GifFrameInfo first;
    // The probe reads the first image and the image count together. The info in first later
    // supplies the screen size and the background colour.
    if (!ReadWholeFile(path, bytes) || !probe.ReadGifBytes(bytes, 0, &count, &first) || count < 1)
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    if (count == 1) {
        auto bitmap = std::make_shared<CBitsJPEG>(&movie);
        if (!bitmap->LoadGifFrame(path, 0, nullptr))
            return ImportOutcome::Failure(GetUnreadableFileMessage());
        return PlaceOrAddImage(movie, std::move(bitmap), path, toLibrary);
    }

    // The stored options are a starting point. The library overrides the way of combining, and the
    // selection is reset to all images, since a stored one need not fit this file's count.
    MovieImportOptions options = LoadMovieImportOptions(kGifSection.toString());
    if (toLibrary)
        options.combine = CombineMode::MovieClip;
    options.selected = AllIndexes(count);
    if (dialogs.movieOptions) {
        MovieImportChoice choice{MovieImportChoice::Kind::Gif, toLibrary, false, {}, count};
        choice.report = DescribeGif(path, bytes);
        if (!dialogs.movieOptions(choice, options))
            return ImportOutcome::Cancel();
        // Stored only after the dialog is confirmed, so cancelling keeps the earlier settings.
        SaveMovieImportOptions(kGifSection.toString(), options, toLibrary);
    }
    // The dialog may leave the indexes in any order, and ComposeGifFrames needs them ascending.
    std::ranges::sort(options.selected);
    if (options.selected.empty())
        return ImportOutcome::Cancel();

    const QSize screen = first.screen.isValid() ? first.screen : first.placement.size();
    // With a rate of 0 or less, the delays would be lost and each picture would last one frame.
    const double rate = movie.GetFrameRate() > 0 ? movie.GetFrameRate() : 12;
    const std::vector<GifPicture> pictures =
        ComposeGifFrames(movie, path, bytes, count, options.selected, options.gifFrames, rate);
    if (pictures.empty())
        return ImportOutcome::Failure(GetUnreadableFileMessage());

    std::vector<ImportedFrame> timeline;
    for (const GifPicture& picture : pictures) {
        // Positions are measured from the middle of the logical screen, which becomes the origin
        // of the container, and are converted to twips.
        const CDoublePoint centre((picture.placement.center().x() + 0.5 - screen.width() / 2.0) * kTwips,
                                  (picture.placement.center().y() + 0.5 - screen.height() / 2.0) * kTwips);
        // The character number is the picture's index plus 1, so repeated frames of one picture
        // share it and the group branch below can tell where a new picture starts. The callback
        // refers to an element of pictures, which must therefore outlive the timeline and not be
        // reallocated.
        ImportedPlacement placed{1,
                                 int(&picture - pictures.data()) + 1,
                                 {CMatrix3::Translation(centre), {}},
                                 [&picture, name = QFileInfo(path).fileName()](CSymbolObj& parent) {
                                     // A call makes a new shape, while the bitmap behind it is
                                     // shared.
                                     return std::unique_ptr<CSymbolObj>(
                                         MakeImageShape(picture.bitmap, name, &parent).release());
                                 }};
        for (int repeat = 0; repeat < picture.frames; ++repeat)
            timeline.push_back({{placed}});
    }

    const QString name = QFileInfo(path).fileName();
    // A screen of 100 by 80 pixels gives -1000, -800 to 1000, 800, around the same origin as the
    // pictures.
    const IntRect screenRect{-screen.width() * kTwips / 2, -screen.height() * kTwips / 2, screen.width() * kTwips / 2,
                             screen.height() * kTwips / 2};
    // Frames are transparent unless the GIF names a background colour and it is wanted.
    const auto addBackground = [&](CSymbolObj& container) {
        if (options.includeBackground && first.background)
            AddBackgroundRect(container, screenRect, CColor::FromArgb(*first.background));
    };
    const UndoStep step(movie, IDS_UNDO_INSERT_GIF(path));
    CSymbolObj* owner = GetTimelineOwner(movie);
    // A new scene needs no open timeline, so this branch comes before the test for an owner.
    if (options.combine == CombineMode::Scene && !toLibrary) {
        auto scene = std::make_unique<CSceneObj>(&movie);
        scene->SetName(name);
        scene->AddFramesFromImport(timeline, false);
        addBackground(*scene);
        CSceneObj* added = movie.AppendChild(std::move(scene));
        movie.SelectChildObject(added);
        return ImportOutcome::Made(nullptr);
    }
    // Past this point the owner can be null only for the library, where the movie serves as parent
    // instead.
    if (!owner && !toLibrary)
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    CZanvoObj* parent = owner ? static_cast<CZanvoObj*>(owner) : &movie;
    std::unique_ptr<CSymbolObj> container;
    if (options.combine == CombineMode::Group && !toLibrary) {
        // One picture for each chosen frame, side by side in time no more; a single one stands alone.
        container = std::make_unique<CSymbolObj>(parent);
        for (size_t index = 0; index < timeline.size(); ++index) {
            // Pictures lasting 2, 1 and 1 frames give the numbers 1, 1, 2, 3, so entries 0, 2 and
            // 3 are added. Testing index 0 first keeps the look back inside the list.
            if (index == 0 ||
                timeline[index].placements.front().characterId != timeline[index - 1].placements.front().characterId)
                container->AddChildrenFromList(timeline[index]);
        }
        // The lone picture takes over the group's matrix and returns early, keeping the file name
        // it got from MakeImageShape. The owner is not null here, because this branch excludes the
        // library.
        if (container->GetChildCount() == 1) {
            std::unique_ptr<CSymbolObj> only = StaticCast<CSymbolObj>(container->RemoveChildAt(0));
            only->SetMatrix(only->GetMatrix().Concatenated(container->GetMatrix()));
            only->SetParent(parent);
            only->DeselectAll();
            return ImportOutcome::Made(owner->InsertChildWithUndo(std::move(only), true));
        }
    } else {
        auto clip = std::make_unique<CSpriteObj>(parent);
        clip->SetShowFirstFrame(true);
        clip->SetMasked(options.masked);
        if (options.masked)
            AddMaskRect(*clip, screenRect);
        clip->AddFramesFromImport(timeline, false);
        addBackground(*clip);
        container = std::move(clip);
    }
    container->SetName(name);
    // Ownership of the container passes on here, and a null result is reported as a failed import.
    CSymbolObj* placed = PlaceImportedContainer(movie, std::move(container), toLibrary);
    return placed ? ImportOutcome::Made(placed) : ImportOutcome::Failure(GetUnreadableFileMessage());
}

} // namespace zanvo
