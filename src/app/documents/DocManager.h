#pragma once

#include "model/document/ZanvoDoc.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace zanvo {

class Workspace;

// What a file dialog is to ask for.
struct FileRequest {
    QString title;
    // A folder, or a proposed file.
    QString start;
    QString filter;
    bool several = false;
    // What the dialog remembers its state by.
    int kind = kDocumentFileKind;

    // Movies, and templates when they are saved.
    static constexpr int kDocumentFileKind = 41022;
    // Templates when a new movie is made from one.
    static constexpr int kTemplateFileKind = 41021;
};

// What the document manager leaves to others. The defaults are the program's.
struct DocumentServices {
    // Both answer nothing when the user cancels.
    std::function<QStringList(const FileRequest&)> chooseFilesToOpen;
    std::function<QString(const FileRequest&)> chooseFileToSave;
    // Inserts files that are no movies and selects what they became. False, after saying why, when none could be read.
    std::function<bool(CZanvoDoc&, const QStringList& paths)> importFiles;

    static DocumentServices Defaults();
};

// Owns the open movies and decides which one the workspace shows. Once started it is never without a document: the
// last one gives way to a new movie, or to the empty one behind the start page.
class CXDocManager : private DocumentObserver {
public:
    enum class Order { Opened, MostRecentlyUsed };

    explicit CXDocManager(Workspace& workspace);
    ~CXDocManager() override;
    Q_DISABLE_COPY_MOVE(CXDocManager)

    DocumentServices services = DocumentServices::Defaults();

    std::vector<CZanvoDoc*> GetDocumentList(Order order = Order::Opened) const;
    // Leaves out the empty document behind the start page.
    std::vector<CZanvoDoc*> GetMovies() const;
    CZanvoDoc* GetActiveDocument() const;
    // With `touch` it becomes the most recently used.
    void ActivateDocument(CZanvoDoc& document, bool touch = true);

    // Opens the first document of a run, unless there is one.
    void EnsureDocument();
    CZanvoDoc* NewDocument();
    void NewFromTemplate();
    // A file that is no movie is inserted into an untitled one. Null when nothing could be opened.
    CZanvoDoc* OpenDocumentFile(const QString& path);
    // The last one that opens becomes active.
    void OpenDocumentFiles(const QStringList& paths);
    void OpenWithDialog();
    // Movies are opened; all other files go into the active movie.
    void DropFiles(const QStringList& paths);
    void Revert(CZanvoDoc& document);

    bool Save(CZanvoDoc& document);
    bool SaveAs(CZanvoDoc& document);
    void SaveAsTemplate(CZanvoDoc& document);
    bool SaveModified(CZanvoDoc& document);
    static bool NeedsSaving(const CZanvoDoc& document);
    void SaveAll();
    // Saves the changed movies that have a file, asking nothing. False, and nothing saved, while the user is in the
    // middle of something.
    bool AutoSave();

    // Each asks about unsaved changes and answers false when the user wants to go on working.
    bool CloseDocument(CZanvoDoc& document);
    bool CloseAllDocuments();
    bool CloseOtherDocuments();
    // Only asks: every movie stays open, and stays modified unless it was saved.
    bool QueryCloseAll();

private:
    std::unique_ptr<CZanvoDoc> CreateUntitled();
    CZanvoDoc* FindDocument(const QString& path) const;
    std::unique_ptr<CZanvoDoc> Load(const QString& path);
    CZanvoDoc* Open(const QString& path, bool activate);
    CZanvoDoc* Add(std::unique_ptr<CZanvoDoc> document, bool replacesUntouched, bool activate = true);
    void AddIdleDocument();
    void Remove(CZanvoDoc& document);
    CZanvoDoc::SavePathChooser SavePathChooser(const CZanvoDoc& document);

    void OnTitleChanged(CZanvoDoc& document) override;
    void OnSaved(CZanvoDoc& document) override;

    Workspace& m_workspace;
    std::vector<std::unique_ptr<CZanvoDoc>> m_documents;
    std::vector<const CZanvoDoc*> m_neverShown;
    int m_untitledCount = 0;
    bool m_autoSaving = false;
};

bool IsMoviePath(const QString& path);
// The title without the movie extension, and with "*" while there are unsaved changes.
QString GetDocumentTabLabel(const CZanvoDoc& document);

} // namespace zanvo
