/*
 * Gives a test a real main window whose file dialogs are replaced by a queue of paths. SetUp calls
 * Start, and a test may call it again to imitate a restart. The static helpers build movie files
 * and name their objects, so that tests can compare plain strings.
 */
#pragma once

#include "app/frame/ZanvoFrame.h"
#include "exchange/PublishOptions.h"
#include "framework/WidgetTesting.h"
#include "framework/commands/CommandRegistry.h"
#include "model/MovieBuilding.h"
#include "panels/publishing/PublishCommands.h"

#include <deque>

namespace zanvo {

// The main window as a first start shows it. File dialogs take their answers from `chosenPaths`, or are cancelled.
class FrameFixture : public testing::Test {
protected:
    void SetUp() override { Start(); }
    // The chooser is shared by the whole program, so the usual one must be put back for the tests
    // that follow.
    ~FrameFixture() override { ExportFileChooser() = m_usualExportChooser; }

    void Start()
    {
        // The old window goes before the new one is made, so the two never exist side by side.
        frame.reset();
        frame = std::make_unique<CZanvoFrame>();
        const auto choose = [this](const FileRequest&) {
            // Each dialog uses up one entry. An empty path, as given once the queue has run out,
            // stands for Cancel.
            const QString path = chosenPaths.empty() ? QString() : chosenPaths.front();
            if (!chosenPaths.empty())
                chosenPaths.pop_front();
            return path;
        };
        Documents().services.chooseFileToSave = choose;
        Documents().services.chooseFilesToOpen = [choose](const FileRequest& request) {
            return choose(request).split(u'|', Qt::SkipEmptyParts);
        };
        ExportFileChooser() = [choose](const ExportFileRequest&) { return choose({}); };
        // Saving asks nothing about exporting as well; the tests of publishing try that.
        kOptionAskAboutExportOnSave.Set(false);
        frame->RestoreWindow();
        Documents().EnsureDocument();
        ShowActive(*frame);
    }

    CXDocManager& Documents() { return frame->Documents(); }
    CZanvoDoc& Active() { return *frame->ActiveDocument(); }

    static void Edit(CZanvoDoc& document, const QString& name = "added")
    {
        CSceneObj& scene = *document.GetDocObj()->GetCurrentScene();
        scene.RecordUndo("Add");
        AddNamed(scene, name);
    }

    static QString ObjectsOf(const CZanvoDoc& document)
    {
        return NamesOf(document.GetDocObj()->GetCurrentScene()->ChildrenOf<CZanvoObj>());
    }

    // The document is a local one without a window, so the file exists but no tab is opened for
    // it.
    static QString MakeMovieFile(const QString& name)
    {
        CZanvoDoc document;
        document.OnNewDocument();
        Edit(document, "saved");
        EXPECT_TRUE(document.OnSaveDocument(TestPath(name)));
        return TestPath(name);
    }

    // The active one is in brackets.
    QString Tabs()
    {
        QStringList labels;
        for (const CZanvoDoc* movie : Documents().GetMovies())
            labels << QString(movie == &Active() ? "[%1]" : "%1").arg(GetDocumentTabLabel(*movie));
        return labels.join(u' ');
    }

    // One entry answers one dialog; several files for the open dialog are parted by bars.
    std::deque<QString> chosenPaths;
    std::unique_ptr<CZanvoFrame> frame;

private:
    // Read while the fixture is constructed, before SetUp puts the replacement in.
    const std::function<QString(const ExportFileRequest&)> m_usualExportChooser = ExportFileChooser();
};

} // namespace zanvo
