/*
 * Runs a dialog for the size, background, frame rate and end behaviour of a movie and writes the
 * result back to it. A document command opens it, and the constructor binds a form to the movie
 * through Read and Write, with an undo record for the change. While the lock is on, the width and
 * height fields drive each other: the handlers in AddSizeRows pass the edited side to KeepAspect,
 * which works out the other one from the shared ratio m_aspect.
 */
#include "panels/pages/MoviePropertiesDialog.h"

#include "model/editing/LayoutCommands.h"
#include "panels/PanelTexts.h"
#include "panels/color/ColorButton.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MOVIE_PROPERTIES_TITLE, 0, "Movie Properties");
ZANVO_TEXT(IDS_MOVIE_BACKGROUND, 0, "Background Color:");
ZANVO_TEXT(IDS_TIP_MOVIE_BACKGROUND, 1749, "Background color of the movie");
ZANVO_TEXT(IDS_MOVIE_WIDTH, 0, "Width:");
ZANVO_TEXT(IDS_TIP_MOVIE_WIDTH, 1756, "Width of the stage area");
ZANVO_TEXT(IDS_MOVIE_HEIGHT, 0, "Height:");
ZANVO_TEXT(IDS_TIP_MOVIE_HEIGHT, 1752, "Height of the stage area");
ZANVO_TEXT(IDS_MOVIE_FRAME_RATE, 0, "Frame Rate:");
ZANVO_TEXT(IDS_MOVIE_FRAME_RATE_UNIT, 0, "frames/sec");
ZANVO_TEXT(IDS_TIP_MOVIE_FRAME_RATE, 1754, "Frame rate in frames per second");
ZANVO_TEXT(IDS_MOVIE_STOPS_AT_END, 0, "Stop playing at end of movie");
ZANVO_TEXT(IDS_TIP_MOVIE_STOPS_AT_END, 1755, "Stop the movie at the last frame of the last scene");
ZANVO_TEXT(IDS_MOVIE_EXPORT_SETTINGS, 0, "Export Settings for Movie...");
ZANVO_TEXT(IDS_TIP_MOVIE_EXPORT_SETTINGS, 1654, "Modify export settings for the entire movie");
ZANVO_TEXT(IDS_UNDO_MOVIE_SETTINGS, 0, "Change Movie settings");

constexpr double kMaxSide = 3277;
// The arrows of the frame rate go this far; the movie itself keeps its rate within its own limits.
constexpr double kMaxFrameRateStep = 32767;
// Numbers are shown as exactly as a double holds them.
constexpr int kShownDigits = 15;

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    map.Add(ID_MOVIE_PROPERTIES,
            [](CZanvoDoc& document) {
                // This has to come before the dialog is constructed, because the constructor
                // already reads the size of the movie.
                document.CommitPanelEdits();
                MoviePropertiesDialog(*document.GetDocObj()).DoModal();
            })
        .EnabledIf(HasScenes)
        .EnabledIf([](CZanvoDoc& document) { return !IsClipOpenInPlace(document.GetDocObj()->GetCurrentSymbol()); });
});

double AspectOf(double width, double height)
{
    // A height of 0 gives 1 instead of a division by zero; 550 by 400 gives 1.375.
    return height != 0 ? width / height : 1;
}

} // namespace

// The ratio starts from the stored size, so a movie whose lock is already on keeps its proportions
// from the first edit.
MoviePropertiesDialog::MoviePropertiesDialog(CDocObj& movie, QWidget* parent)
    : CXDialog(IDS_MOVIE_PROPERTIES_TITLE, parent), m_aspect(AspectOf(movie.GetMovieSize().x, movie.GetMovieSize().y))
{
    m_form.AddControl(IDS_MOVIE_BACKGROUND, AsColor(&Values::background), new CColorMenuButton)
        .Tip(IDS_TIP_MOVIE_BACKGROUND);
    AddSizeRows();
    m_form.Add(IDS_MOVIE_FRAME_RATE, &Values::frameRate)
        .Range(MovieProperties::kMinFrameRate, kMaxFrameRateStep)
        .Step(1)
        .Unit(IDS_MOVIE_FRAME_RATE_UNIT)
        .Tip(IDS_TIP_MOVIE_FRAME_RATE)
        .Widget()
        ->SetSignificantDigits(kShownDigits);
    m_form.Add(IDS_MOVIE_STOPS_AT_END, &Values::stopAtEnd).Tip(IDS_TIP_MOVIE_STOPS_AT_END);
    m_form.AddButton(IDS_MOVIE_EXPORT_SETTINGS, [] { Commands().Run(ID_EXPORT_SETTINGS); })
        .Tip(IDS_TIP_MOVIE_EXPORT_SETTINGS)
        .EnabledIf([] { return Commands().State(ID_EXPORT_SETTINGS).enabled; });
    // The callbacks hold the movie by reference, so it has to outlive the dialog.
    m_form.Edit<CDocObj>({.objects = [&movie] { return OneOrNone(&movie); },
                          .read = Read,
                          .write = Write,
                          .recordUndo = [&movie](const auto&) { movie.RecordDocumentUndo(IDS_UNDO_MOVIE_SETTINGS); }});
}

void MoviePropertiesDialog::AddSizeRows()
{
    const auto addSide = [this](const QString& label, double Values::*side, const QString& tip) {
        NumberEdit* edit =
            m_form.Add(label, side).Range(1, kMaxSide).Step(1).Unit(IDS_PANEL_UNIT_PIXELS).Tip(tip).Widget();
        edit->SetSignificantDigits(kShownDigits);
        return edit;
    };
    NumberEdit* width = addSide(IDS_MOVIE_WIDTH, &Values::width, IDS_TIP_MOVIE_WIDTH);
    m_form.Beside();
    // A ratio needs both sides, so the lock is disabled while either of them is 0.
    const CFlatButton* lock = m_form.AddToggle("lock-aspect", IDS_TIP_LOCK_ASPECT, &Values::lockAspect)
                                  .Name("lock")
                                  .EnabledIf([](const Values& v) { return v.width != 0 && v.height != 0; })
                                  .Widget();
    NumberEdit* height = addSide(IDS_MOVIE_HEIGHT, &Values::height, IDS_TIP_MOVIE_HEIGHT);

    // Switching the lock either way takes the proportions that the fields show now.
    connect(lock, &QToolButton::clicked, this, [this] {
        const Values values = m_form.Values();
        // With a height of 0 the earlier ratio stays in force.
        if (values.height != 0)
            m_aspect = values.width / values.height;
    });
    for (NumberEdit* side : {width, height}) {
        // While typing, what is typed so far counts as it stands, and a text that is no number counts as 0. Once
        // the field is left, its value is limited first, so that the other side follows the size actually taken.
        const auto follow = [=, this](bool limited) {
            if (!lock->isChecked())
                return;
            const std::optional<double> typed = side->TypedValue();
            // A field that is left while its text is no number changes neither side.
            if (limited && !typed)
                return;
            const bool widthChanged = side == width;
            Values values = m_form.Values();
            // KeepAspect does nothing unless the values say that the lock is on; the button was
            // found checked above.
            values.lockAspect = true;
            (widthChanged ? values.width : values.height) = limited ? side->Limited(*typed) : typed.value_or(0);
            KeepAspect(values, widthChanged);
            // The edited field is rewritten only when it is left or stepped. During typing it
            // stays alone, so the text is not replaced under the cursor.
            if (limited)
                side->SetValue(widthChanged ? values.width : values.height);
            if (widthChanged)
                height->SetValue(values.height);
            else
                width->SetValue(values.width);
        };
        connect(side, &NumberEdit::TextEdited, this, [=] { follow(false); });
        connect(side, &NumberEdit::Stepped, this, [=] { follow(true); });
        connect(side, &QAbstractSpinBox::editingFinished, this, [=] { follow(true); });
    }
}

void MoviePropertiesDialog::KeepAspect(Values& values, bool widthChanged) const
{
    if (!values.lockAspect)
        return;
    double& computed = widthChanged ? values.height : values.width;
    computed = widthChanged ? values.width / m_aspect : m_aspect * values.height;
    // Adding 0.5 and cutting off the fraction rounds to hundredths. With a ratio of 1.375, a width
    // of 300 gives a height of 218.1818, which becomes 21818.68, then 21818 and at last 218.18.
    computed = static_cast<double>(static_cast<long long>(computed * 100 + 0.5)) * 0.01;
}

MoviePropertiesDialog::Values MoviePropertiesDialog::Read(CDocObj& movie)
{
    // The list fills Values by position, so its order has to match the order of the fields there.
    return {movie.GetBackgroundColor().GetColorRef(),
            movie.GetMovieSize().x,
            movie.GetMovieSize().y,
            movie.IsAspectLocked(),
            movie.GetFrameRate(),
            movie.GetStopAtEnd()};
}

void MoviePropertiesDialog::Write(CDocObj& movie, const Values& values, const Values& before)
{
    const bool colourChanged = values.background != before.background;
    // This update comes while the movie still has its old size and colour; the one after the
    // setters sees the new ones.
    if (colourChanged || values.width != before.width || values.height != before.height)
        movie.UpdateAllViews();
    movie.SetFrameRate(values.frameRate);
    movie.SetMovieSize(values.width, values.height);
    // The form holds the colour without alpha, so full opacity is added here.
    movie.SetBackgroundColor({values.background, 255});
    movie.SetStopAtEnd(values.stopAtEnd);
    movie.SetAspectLocked(values.lockAspect);
    movie.UpdateAllViews();
    // A new background colour shows in every view of the document; anything else needs only a refresh.
    if (colourChanged)
        movie.UpdateDocumentViews();
    else
        movie.RefreshDocument();
}

} // namespace zanvo
