#include "panels/commands/MovieCommands.h"

#include "framework/look/Icons.h"
#include "model/document/ZanvoDoc.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace zanvo {

CommandHandler& AddMovieCommand(CommandMap& map, CommandId id, MovieAction run, MovieTest enabled)
{
    const auto inBatch = [run = std::move(run)](CZanvoDoc& document) {
        const CDocUpdateBatch batch(&document);
        const WaitCursor wait;
        run(*document.GetDocObj());
    };
    return map.Add(id, inBatch).EnabledIf(OfMovie(std::move(enabled)));
}

CommandFunction<bool> OfMovie(MovieTest test)
{
    return [test = std::move(test)](CZanvoDoc& document) {
        return document.GetDocObj()->HasChildren() && test(*document.GetDocObj());
    };
}

void RefreshPanelsKeepFocus(CDocObj& movie, bool propertyList, QWidget* focus)
{
    // A dialog that has just closed may leave no widget with the keyboard until the window is active again.
    const QPointer<QWidget> keep = focus ? focus : QApplication::focusWidget();
    movie.GetDocument()->ShowSelectionPanels(true, propertyList);
    if (keep && keep->isVisible())
        keep->setFocus();
}

} // namespace zanvo
