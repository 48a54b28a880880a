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

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    map.Add(ID_MOVIE_PROPERTIES,
            [](CZanvoDoc& document) {
                document.CommitPanelEdits();
                MoviePropertiesDialog(*document.GetDocObj()).DoModal();
            })
        .EnabledIf(HasScenes)
        .EnabledIf([](CZanvoDoc& document) { return !IsClipOpenInPlace(document.GetDocObj()->GetCurrentSymbol()); });
});

double LimitedSide(double pixels)
{
    return std::clamp(std::round(pixels * 100) / 100, 1.0, kMaxSide);
}

} // namespace

MoviePropertiesDialog::MoviePropertiesDialog(CDocObj& movie, QWidget* parent)
    : CXDialog(IDS_MOVIE_PROPERTIES_TITLE, parent),
      m_aspect(LimitedSide(movie.GetMovieSize().x) / LimitedSide(movie.GetMovieSize().y))
{
    m_form.AddControl(IDS_MOVIE_BACKGROUND, AsColor(&Values::background), new CColorMenuButton)
        .Tip(IDS_TIP_MOVIE_BACKGROUND);
    AddSizeRows();
    m_form.Add(IDS_MOVIE_FRAME_RATE, &Values::frameRate)
        .Range(MovieProperties::kMinFrameRate, MovieProperties::kMaxFrameRate)
        .Step(1)
        .Unit(IDS_MOVIE_FRAME_RATE_UNIT)
        .Tip(IDS_TIP_MOVIE_FRAME_RATE);
    m_form.Add(IDS_MOVIE_STOPS_AT_END, &Values::stopAtEnd).Tip(IDS_TIP_MOVIE_STOPS_AT_END);
    m_form.AddButton(IDS_MOVIE_EXPORT_SETTINGS, [] { Commands().Run(ID_EXPORT_SETTINGS); })
        .Tip(IDS_TIP_MOVIE_EXPORT_SETTINGS)
        .EnabledIf([] { return Commands().State(ID_EXPORT_SETTINGS).enabled; });
    m_form.Edit<CDocObj>({.objects = [&movie] { return OneOrNone(&movie); },
                          .read = Read,
                          .write = Write,
                          .recordUndo = [&movie](const auto&) { movie.RecordDocumentUndo(IDS_UNDO_MOVIE_SETTINGS); }});
}

void MoviePropertiesDialog::AddSizeRows()
{
    const auto addSide = [this](const QString& label, double Values::*side, const QString& tip) {
        return m_form.Add(label, side).Range(1, kMaxSide).Step(1).Unit(IDS_PANEL_UNIT_PIXELS).Tip(tip).Widget();
    };
    NumberEdit* width = addSide(IDS_MOVIE_WIDTH, &Values::width, IDS_TIP_MOVIE_WIDTH);
    m_form.Beside();
    const CFlatButton* lock =
        m_form.AddToggle("lock-aspect", IDS_TIP_LOCK_ASPECT, &Values::lockAspect).Name("lock").Widget();
    NumberEdit* height = addSide(IDS_MOVIE_HEIGHT, &Values::height, IDS_TIP_MOVIE_HEIGHT);

    connect(lock, &QToolButton::clicked, this, [this] { m_aspect = m_form.Values().width / m_form.Values().height; });
    for (NumberEdit* side : {width, height}) {
        const auto follow = [=, this] {
            if (!lock->isChecked())
                return;
            const double typed = side->Limited(side->TypedValue().value_or(0));
            if (side == width)
                height->SetValue(LimitedSide(typed / m_aspect));
            else
                width->SetValue(LimitedSide(typed * m_aspect));
        };
        connect(side, &NumberEdit::TextEdited, this, follow);
        connect(side, &NumberEdit::Stepped, this, follow);
    }
}

MoviePropertiesDialog::Values MoviePropertiesDialog::Read(CDocObj& movie)
{
    return {movie.GetBackgroundColor().GetColorRef(),
            movie.GetMovieSize().x,
            movie.GetMovieSize().y,
            movie.IsAspectLocked(),
            movie.GetFrameRate(),
            movie.GetStopAtEnd()};
}

void MoviePropertiesDialog::Write(CDocObj& movie, const Values& values, const Values&)
{
    movie.SetFrameRate(values.frameRate);
    movie.SetMovieSize(values.width, values.height);
    movie.SetBackgroundColor({values.background, 255});
    movie.SetStopAtEnd(values.stopAtEnd);
    movie.SetAspectLocked(values.lockAspect);
    movie.UpdateAllViews();
    movie.RefreshDocument();
}

} // namespace zanvo
