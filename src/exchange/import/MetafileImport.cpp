/*
 * Reads a metafile drawing and places it in the movie as editable objects. MakeConversion supplies
 * the callbacks with which CSwfFile makes pictures and texts while it reads; BuildMetafileGroup
 * runs the reader, builds objects from the first frame and passes the group to Simplify.
 * ImportMetafile settles the options before it opens the undo step, then sends the drawing to a
 * new scene, the library or the open timeline.
 */
#include "exchange/import/MetafileImport.h"
#include "exchange/import/Import.h"
#include "exchange/import/ImportSupport.h"
#include "exchange/import/SwfObjects.h"
#include "geometry/Numbers.h"
#include "images/BitsCore.h"
#include "images/BitsObj.h"
#include "model/DocObj.h"
#include "model/editing/UndoStep.h"
#include "model/structure/ImportedFrame.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/InstalledFonts.h"
#include "platform/Settings.h"
#include "shapes/metafile/SwfFile.h"
#include "text/TextObj.h"

#include <cmath>

#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_INSERT_EMF, 0, "Insert EMF drawing %1");

constexpr QStringView kSection = u"InsertEMF";

constexpr double kTwips = 20;

// A text of the metafile as a text object whose matrix leads from its own twips to those of the drawing.
std::unique_ptr<CTextObj> MakeMetafileText(CDocObj& movie, const MetafileText& source)
{
    // The length of the em's vertical axis, in twips; the font takes the nearest whole pixel size.
    const double em = std::hypot(source.matrix.C(), source.matrix.D());
    // An em of 250 twips is 12.5 pixels, which rounds to 13. An em under 10 twips would round to
    // 0, so the floor of 1 also keeps the division for toEms valid.
    const int size = std::max(1, int(std::lround(em / kTwips)));
    auto text = std::make_unique<CTextObj>(movie.GetScratchTextObj(), nullptr);
    text->SetText(source.text);
    text->SelectAllText();
    text->SetSelectionFontName(source.faceName);
    text->SetSelectionFontSize(size);
    text->SetSelectionBold(source.bold);
    text->SetSelectionItalic(source.italic);
    text->SetSelectionColor(source.color);
    text->EnsureLayout();
    const QPoint origin = text->GetFirstLetterOrigin();
    // At size 13 an em is 260 twips, so the factor is 1/260 and the em shrinks to one unit. The
    // source matrix then stretches it to its own 250 twips, which cancels the rounding of the
    // size.
    const double toEms = 1.0 / (size * kTwips);
    // The first letter's origin moves to zero before the scaling, so that the source matrix alone
    // decides where the text starts.
    text->SetMatrix(CMatrix3::Translation(CDoublePoint(-origin.x(), -origin.y()))
                        .Concatenated(CMatrix3::Scaling(toEms, toEms))
                        .Concatenated(source.matrix));
    return text;
}

// The texts live as long as the conversion, for the characters that carry them.
struct Conversion {
    MetafileImport import;
    // Shared, because the makeText callback keeps its own copy of the pointer and must fill the
    // same vector after the struct has been returned. The elements are pointers so that a text
    // keeps its address when the vector grows.
    std::shared_ptr<std::vector<std::unique_ptr<CTextObj>>> texts =
        std::make_shared<std::vector<std::unique_ptr<CTextObj>>>();
};

// The callbacks hold the movie by reference, so the conversion must not outlive it.
Conversion MakeConversion(CDocObj& movie, bool textAsShape)
{
    Conversion conversion;
    conversion.import.makeImage = [&movie](const QImage& image,
                                           const std::optional<BitmapClip>& clip) -> CSmartHandle<FillImage> {
        auto bitmap = std::make_shared<CBitsJPEG>(&movie);
        CBitsObj& pixels = bitmap->GetBitsObjForChange();
        if (!pixels.LoadBitmap(image, std::nullopt, false))
            return {};
        if (clip)
            pixels.ClearOutsideRegion(clip->region, clip->toRegion);
        return bitmap;
    };
    if (!textAsShape) {
        conversion.import.makeText =
            [&movie, texts = conversion.texts](const MetafileText& text) -> std::unique_ptr<CCharacter> {
            // Null for an empty text, or for a font that this machine lacks.
            if (text.text.isEmpty() || !IsFontInstalled(text.faceName))
                return nullptr;
            texts->push_back(MakeMetafileText(movie, text));
            return std::make_unique<CDefineSymbol>(texts->back().get());
        };
    }
    return conversion;
}

// One child takes the group's place; else the group merges into one shape when asked.
std::unique_ptr<CSymbolObj> Simplify(std::unique_ptr<CSymbolObj> group, bool mergeAsOneShape)
{
    // Merging comes before the test for a single child, so that a merged shape can take the
    // group's place too.
    if (group->GetChildCount() > 1 && mergeAsOneShape) {
        group->SelectAllChildren();
        if (CGraphicObj* merged = group->GroupAsShape(false))
            merged->SetName(group->GetName());
    }
    if (group->GetChildCount() != 1)
        return group;
    std::unique_ptr<CSymbolObj> only = StaticCast<CSymbolObj>(group->RemoveChildAt(0));
    // The group's matrix is folded into the child, which therefore stays where it was once the
    // group is gone.
    only->SetMatrix(only->GetMatrix().Concatenated(group->GetMatrix()));
    only->SetParent(group->GetParent());
    // Without merging, a child that has a name of its own keeps it.
    if (mergeAsOneShape || only->GetName().isEmpty())
        only->SetName(group->GetName());
    return only;
}

} // namespace

MetafileImportOptions LoadMetafileOptions()
{
    return {GetProfileInt(kSection, u"MergeAsOneShape") != 0, GetProfileInt(kSection, u"TextAsShape") != 0,
            GetProfileInt(kSection, u"NewScene") != 0};
}

void SaveMetafileOptions(const MetafileImportOptions& options, bool paste)
{
    WriteProfileInt(kSection, u"MergeAsOneShape", options.mergeAsOneShape);
    WriteProfileInt(kSection, u"TextAsShape", options.textAsShape);
    // A paste leaves the stored choice for new scenes as it was.
    if (!paste)
        WriteProfileInt(kSection, u"NewScene", options.newScene);
}

// The path is read only when data is null. The parent is not changed by an insertion here: the
// caller owns the result and must insert it.
std::unique_ptr<CSymbolObj> BuildMetafileGroup(CDocObj& movie, const QString& path, const QByteArray* data,
                                               CSymbolObj& parent, const MetafileImportOptions& options,
                                               const QString& name)
{
    CSwfFile file(&movie);
    // The drawing is fitted into the movie's frame, which the model holds in twips.
    const CDoublePoint size = movie.GetMovieSize().Scaled(kTwipsPerPixel);
    file.SetFrameRect(parent.HasFrameTimeline() ? IntRect{0, 0, int(std::lround(size.x)), int(std::lround(size.y))}
                                                : IntRect{});
    // Must stay in scope until the builder has made its objects, since the characters point to
    // these texts without owning them.
    const Conversion conversion = MakeConversion(movie, options.textAsShape);
    const MetafileImport& import = conversion.import;
    // A file is tried as an enhanced metafile first and then as a Windows metafile; bytes are
    // tried only as an enhanced one.
    const bool read = data ? file.ReadEnhancedMetafileBytes(*data, import)
                           : file.ReadEnhancedMetafile(path, import) || file.ReadWindowsMetafile(path, import);
    if (!read || file.GetTimeline().GetFrameCount() == 0)
        return nullptr;
    SwfObjectBuilder builder(file.GetCharacterMap(), file.GetVersion(), {false, !options.textAsShape});
    auto group = std::make_unique<CSymbolObj>(&parent);
    group->SetName(name);
    const std::vector<ImportedFrame> frames = builder.MakeFrames(file.GetTimeline(), true);
    if (!group->AddChildrenFromList(frames.front()))
        return nullptr;
    return Simplify(std::move(group), options.mergeAsOneShape);
}

ImportOutcome ImportMetafile(CDocObj& movie, const QString& path, bool toLibrary, const ImportDialogs& dialogs)
{
    // These values hold for the library, where neither the stored options nor the dialog is
    // consulted.
    MetafileImportOptions options{true, true, false};
    if (!toLibrary) {
        options = LoadMetafileOptions();
        if (dialogs.metafileOptions) {
            if (!dialogs.metafileOptions(options, false))
                return ImportOutcome::Cancel();
            SaveMetafileOptions(options, false);
        }
    }
    const QString title = QFileInfo(path).completeBaseName();
    CSymbolObj* owner = GetTimelineOwner(movie);
    // Only placing on the open timeline needs an owner. This test is what allows the last line of
    // the function to dereference it.
    if (!owner && !options.newScene && !toLibrary)
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    const UndoStep step(movie, IDS_UNDO_INSERT_EMF(path));
    if (options.newScene && !toLibrary) {
        auto scene = std::make_unique<CSceneObj>(&movie);
        scene->SetName(title);
        std::unique_ptr<CSymbolObj> drawing = BuildMetafileGroup(movie, path, nullptr, *scene, options, title);
        if (!drawing)
            return ImportOutcome::Failure(GetUnreadableFileMessage());
        CSymbolObj* placed = scene->InsertChildFirst(std::move(drawing));
        // Simplify may have returned a single object that is no group. After ungrouping, placed is
        // not used again.
        if (placed->IsGroupObj())
            placed->Ungroup(scene.get(), 0);
        CSceneObj* added = movie.AppendChild(std::move(scene));
        movie.SelectChildObject(added);
        added->RefreshGraphicShapes(true);
        return ImportOutcome::Made(nullptr);
    }
    // Without an open timeline, a library import borrows the scratch object as parent until the
    // drawing is handed to the movie below.
    CSymbolObj& parent = owner ? *owner : movie.GetScratchGraphicObj();
    std::unique_ptr<CSymbolObj> drawing = BuildMetafileGroup(movie, path, nullptr, parent, options, title);
    if (!drawing)
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    if (toLibrary) {
        drawing->SetParent(&movie);
        return ImportOutcome::Made(movie.AddSymbolToLibrary(std::move(drawing)));
    }
    drawing->SetExpanded(false);
    return ImportOutcome::Made(owner->InsertChildWithUndo(std::move(drawing), true));
}

} // namespace zanvo
